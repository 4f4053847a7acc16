#include "startup/upgrade_progress.h"

#include "startup/schema_version.h"

#include "platform/db/Connection.h"

#include <QApplication>
#include <QProgressDialog>
#include <QWindow>

#include <cstdio>

namespace first {

namespace {

// A store with at least this many ledger lines shows its upgrade's steps.
constexpr int kLargeLedger = 100000;

QString gLastTimeSaid;
bool gOnOutput = false;

bool largeLedger(db::Connection& c)
{
    if (!c.tableExists(QStringLiteral("StoreBillTr")))
        return false;
    // Counted no further than the mark: a few milliseconds on any store.
    return c.scalar(QStringLiteral("select count(*) from (select 1 from StoreBillTr limit %1) t").arg(kLargeLedger))
               .toLongLong()
           >= kLargeLedger;
}

QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000, 'f', 1) + QStringLiteral(" s");
}

} // namespace

UpgradeProgress::UpgradeProgress(db::Connection& c, int from, int steps)
    : m_conn(c)
    , m_from(from)
    , m_steps(steps)
    , m_savedTimeout(c.commandTimeout())
{
    m_clock.start();
    gLastTimeSaid.clear();
    if (from < 1)
        return;
    m_large = largeLedger(c);
    // The server's statement limit only: SQLite's is how long a writer
    // waits for another, which the upgrade's write lock already settled.
    m_lifted = m_large && c.engine() == db::Engine::Postgres;
    if (m_lifted)
        m_conn.setCommandTimeout(0);
}

UpgradeProgress::~UpgradeProgress()
{
    m_window.reset();
    try {
        if (m_lifted && m_conn.isOpen() && m_conn.commandTimeout() != m_savedTimeout)
            m_conn.setCommandTimeout(m_savedTimeout);
    } catch (...) {
    }
}

void UpgradeProgress::show(const QString& what)
{
    // A current store lacking a piece (the balances' triggers dropped, say)
    // is mended by the same steps.
    const QString title = m_from < kSchemaVersion ? QStringLiteral("Bringing the database forward from schema version %1 to %2")
                                                        .arg(m_from)
                                                        .arg(kSchemaVersion)
                                                  : QStringLiteral("Completing the database");
    if (gOnOutput) {
        std::printf("VQ Store: %s: %s (%s)\n", title.toLocal8Bit().constData(), what.toLocal8Bit().constData(),
                    seconds(m_clock.elapsed()).toLocal8Bit().constData());
        std::fflush(stdout);
        return;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!m_window) {
        m_window = std::make_unique<QProgressDialog>();
        m_window->setObjectName(QStringLiteral("frmUpgradeProgress"));
        m_window->setWindowTitle(QStringLiteral("VQ Store"));
        // A half-done upgrade cannot be left: it is one transaction.
        m_window->setCancelButton(nullptr);
        m_window->setRange(0, m_steps);
        m_window->setMinimumDuration(0);
        m_window->setWindowModality(Qt::ApplicationModal);
    }
    m_window->setLabelText(QStringLiteral("%1.\n%2 ... (%3 so far)").arg(title, what, seconds(m_clock.elapsed())));
    m_window->setValue(m_done);
    if (!m_window->isVisible()) {
        m_window->show();
        // The step that follows holds the program: the window is let
        // appear on the screen first (a moment at most).
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 500 && !(m_window->windowHandle() && m_window->windowHandle()->isExposed()))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    m_window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UpgradeProgress::step(const QString& what)
{
    if (m_large)
        show(what);
    ++m_done;
}

void UpgradeProgress::finish()
{
    m_window.reset();
    if (!m_large)
        return;
    gLastTimeSaid = QStringLiteral(" It took %1.").arg(seconds(m_clock.elapsed()));
    if (gOnOutput && m_from < kSchemaVersion) {
        std::printf("VQ Store: the database was brought forward from schema version %d to %d in %s.\n", m_from,
                    kSchemaVersion, seconds(m_clock.elapsed()).toLocal8Bit().constData());
        std::fflush(stdout);
    }
}

QString lastUpgradeTimeSaid()
{
    return gLastTimeSaid;
}

void setUpgradeProgressOnOutput(bool on)
{
    gOnOutput = on;
}

} // namespace first
