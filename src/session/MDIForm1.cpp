#include "session/MDIForm1.h"

#include "session/first_store.h"
#include "session/login_record.h"
#include "session/menu_rights.h"
#include "session/menus.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"

#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QPointer>
#include <QTimer>

namespace session {

namespace {

std::function<void()>& exitHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void exitProgram()
{
    if (exitHandler()) {
        exitHandler()();
        return;
    }
    QCoreApplication::exit(0);
}

void setExitHandler(std::function<void()> handler)
{
    exitHandler() = std::move(handler);
}

} // namespace session

MDIForm1::MDIForm1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(designCaption());
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    session::buildMenuBar(this);
    resize(1024, 740);
    setWindowState(windowState() | Qt::WindowMaximized);
}

QString MDIForm1::designCaption()
{
    return QStringLiteral("VQ STORE");
}

void MDIForm1::Form_Load()
{
    QString storeName = gStoreGroup;
    try {
        storeName = common::getFieldByCode(gStoreGroup, QStringLiteral("VqStore"));
    } catch (const vb::Error&) {
        // The store master cannot be read: the caption shows the code.
    }
    setWindowTitle(designCaption() + QStringLiteral("( ") + storeName.trimmed().toUpper() + QStringLiteral(" )"));
    first::applyMenuRights(this);
    hideCashSaleWithoutSale();
    // A manager on a database without any store makes the first one now,
    // once the window is up.
    if (session::needsFirstStore() && !m_ledToFirstStore) {
        m_ledToFirstStore = true;
        QTimer::singleShot(0, this, [] { session::leadToFirstStore(); });
    }
}

void MDIForm1::hideCashSaleWithoutSale()
{
    try {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select ShowCashSale from vqstore where code = '")
                                      + common::sqlEscape(gStoreGroup) + QLatin1Char('\''));
        // Only a store set not to sell hides the sale: a store whose setting
        // was never made (null) shows what it can use.
        const QVariant show = rs.eof() ? QVariant() : rs.value(QStringLiteral("ShowCashSale"));
        const bool noSale = !rs.eof() && !show.isNull() && common::toDouble(show) == 0;
        rs.close();
        if (noSale) {
            for (const char* name : {"mnucashsaleItem", "mnuReturnCashSale", "mnusalereg"})
                session::setMenuEntryVisible(this, QString::fromLatin1(name), false);
        }
    } catch (const vb::Error&) {
        // Logged by the open; the menus stay as they are.
    }
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    // The close goes on whatever the logout record says.
    try {
        vqCOMMON::logProgramLogout();
    } catch (...) {
    }
    if (m_mdi)
        m_mdi->closeAllSubWindows();
    event->accept();
}
