// The reading of a long report in parts: the first screen at once, the
// rest on later turns of the event loop, one statement of it on a link and
// a thread of its own. Then the pieces some windows add: staying on close,
// the store box and the F5 width panel.
#include "reports/ReportWindow.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "platform/vb/VbError.h"
#include "reports/LongReport.h"
#include "reports/WindowParts.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <climits>
#include <exception>
#include <sqlite3.h>
#include <thread>

namespace reports {

namespace {

// How often a turn looks whether the rest has come.
constexpr int kRestPollMs = 50;
// Lines read a turn once the first screen shows: the window stays with the clerk.
constexpr int kLinesPerTurn = 1000;

}  // namespace

// The rest of a report read on a link of its own, on a thread of its own:
// the window stays with the clerk while the statement runs.
struct ReportWindow::RestFetch {
    std::thread worker;
    std::atomic<bool> done{false};
    std::atomic<bool> dropped{false};
    std::atomic<long long> serverPid{0};
    std::atomic<sqlite3*> sqliteHandle{nullptr};
    QString error;   // written before done

    explicit RestFetch(std::function<void(db::Connection&)> read)
    {
        worker = std::thread([this, read = std::move(read), params = gDbConnection->params(),
                              limit = gDbConnection->answerLimit()] {
            try {
                db::Connection link;
                link.setAnswerLimit(limit);
                link.open(params);
                // The handle is given up before the link closes.
                struct Unwatch {
                    std::atomic<sqlite3*>& h;
                    ~Unwatch() { h = nullptr; }
                } unwatch{sqliteHandle};
                if (params.engine == db::Engine::Postgres)
                    serverPid = link.scalar(QStringLiteral("select pg_backend_pid()")).toLongLong();
                else if (params.engine == db::Engine::Sqlite)
                    sqliteHandle = link.sqliteHandle();
                db::Connection::LongRun longRun(link);
                if (!dropped)
                    read(link);
            } catch (const vb::Error& e) {
                error = e.description();
            } catch (const std::exception& e) {
                error = QString::fromLocal8Bit(e.what());
            }
            done = true;
        });
    }

    // A window that goes stops the statement and waits for its thread.
    ~RestFetch()
    {
        dropped = true;
        while (!done) {
            if (sqlite3* h = sqliteHandle)
                sqlite3_interrupt(h);
            else if (const long long pid = serverPid; pid > 0 && gDbConnection) {
                try {
                    gDbConnection->scalar(QStringLiteral("select pg_cancel_backend(?)"), {pid});
                } catch (const vb::Error&) {
                    // The statement ends with its link then.
                }
            }
            for (int i = 0; i < 20 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        worker.join();
    }
};

bool ReportWindow::readFirstPart(const QString& caption, const std::function<void(db::Connection&)>& first)
{
    m_caption = caption;
    return reports::runReportAside(caption, first);
}

void ReportWindow::showFirstPart()
{
    showPart();
    if (pending())
        m_reader.start();
    else
        showTotals();
}

bool ReportWindow::restFetched()
{
    if (!m_fetch)
        return true;
    while (!m_fetch->done)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const QString error = m_fetch->error;
    m_fetch.reset();
    if (error.isEmpty())
        return true;
    ui::dialogs().msgBox(error);
    return false;
}

bool ReportWindow::readTurn()
{
    if (!pending())
        return false;
    if (m_fetch && !m_fetch->done) {
        m_reader.start(kRestPollMs);
        return true;
    }
    if (!restFetched())
        return false;
    if (auto read = restRead()) {
        m_fetch = std::make_shared<RestFetch>(std::move(read));
        m_reader.start(kRestPollMs);
        return true;
    }
    // A thousand lines or so a turn: the window stays with the clerk.
    partRead()(*gDbConnection, m_linesPerTurn > 0 ? m_linesPerTurn : kLinesPerTurn);
    showPart();
    if (pending())
        return true;
    showTotals();
    return false;
}

bool ReportWindow::readRest()
{
    if (!pending())
        return true;
    m_reader.stop();
    if (!restFetched())
        return false;
    const bool ended = reports::runReportAside(m_caption, [read = partRead()](db::Connection& link) { read(link, INT_MAX); });
    showPart();
    if (ended && !pending())
        showTotals();
    else
        m_reader.start(0);
    return ended;
}

void ReportWindow::stopReading()
{
    m_reader.stop();
    m_fetch.reset();
}

// ---------------------------------------------------------------- dialogs, store box, width panel

void ReportWindow::setDeleteOnClose(bool on)
{
    setAttribute(Qt::WA_DeleteOnClose, on);
}

ReportWindow::StoreField ReportWindow::addStore(const char* codeName, const char* nameName, const QString& caption,
                                                const QString& listCaption, bool holdWhenBlank)
{
    StoreField f;
    f.code = addCode(codeName, QString());
    f.name = ui::named(new QLabel(paramStrip()), nameName);
    auto* row = new QHBoxLayout;
    row->addWidget(f.code);
    row->addWidget(f.name, 1);
    stripForm()->addRow(caption, row);
    onValidate(f.code, [f, listCaption, holdWhenBlank](bool& cancel) {
        const QString code = parts::lookupStore(f.code->text(), listCaption);
        f.code->setText(code);
        f.name->setText(parts::storeName(code));
        if (holdWhenBlank)
            cancel = code.isEmpty();
    });
    return f;
}

QGroupBox* ReportWindow::addWidthPanel(const char* objectName, const QString& caption,
                                       std::initializer_list<WidthPanelBox> boxes, const QString& hint, int decimals)
{
    if (!m_widthPanel) {
        m_widthPanel = ui::named(new QGroupBox(caption, this), objectName);
        m_widthForm = new QFormLayout(m_widthPanel);
        m_widthPanel->hide();
        if (!hint.isEmpty())
            footRow()->addWidget(new QLabel(hint, this));
    }
    for (const WidthPanelBox& b : boxes) {
        controls::zuTextBox* box = parts::widthField(m_widthPanel, m_widthForm, b.name, QString::fromLatin1(b.caption),
                                                     b.value ? QString::fromLatin1(b.value) : QString(), decimals);
        if (b.box)
            *b.box = box;
    }
    return m_widthPanel;
}

QVBoxLayout* ReportWindow::widthPanelLayout()
{
    const bool placed = m_layout != nullptr;
    QVBoxLayout* layout = reportLayout();
    if (placed || !m_widthPanel)
        return layout;
    const int grid = m_grid ? layout->indexOf(m_grid) : -1;
    layout->insertWidget(grid >= 0 ? grid + 1 : layout->count(), m_widthPanel);
    parts::holdSpareHeight(layout);
    return layout;
}

bool ReportWindow::widthPanelKey(QKeyEvent* event)
{
    if (!m_widthPanel || event->key() != Qt::Key_F5 || event->modifiers() != Qt::NoModifier)
        return false;
    parts::togglePanel(m_widthPanel);
    return true;
}

// --- a strip row for any widget, and the strip's own date format

void ReportWindow::addFieldRow(QWidget* widget, const QString& caption)
{
    widget->setParent(paramStrip());
    if (caption.isEmpty())
        stripForm()->addRow(widget);
    else
        stripForm()->addRow(caption, widget);
}

void ReportWindow::setDateFormat(const QString& format)
{
    for (QDateEdit* d : paramStrip()->findChildren<QDateEdit*>())
        d->setDisplayFormat(format);
}

}  // namespace reports
