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
#include <algorithm>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiSubWindow>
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
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MDIForm1*>(w))
            if (!main->closeOpenWindows())
                return;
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

namespace {

// How many windows stand between w and the top: a window opened from a
// window opened from the main window counts two.
int windowDepth(const QWidget* w)
{
    int depth = 0;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->isWindow())
            ++depth;
    return depth;
}

bool isOpenWindow(const QWidget* w, const QWidget* main)
{
    if (!w || w == main || !w->isVisible())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

void bringToFront(QWidget* w)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
        if (QMdiArea* area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    QWidget* window = w->window();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

} // namespace

bool MDIForm1::closeOpenWindows()
{
    // Windows of their own, those opened from another before it (the
    // innermost one asks first), then the child windows of the frame.
    QList<QWidget*> tops;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isOpenWindow(w, this))
            tops << w;
    std::stable_sort(tops.begin(), tops.end(),
                     [](const QWidget* a, const QWidget* b) { return windowDepth(a) > windowDepth(b); });
    QList<QPointer<QWidget>> order;
    for (QWidget* w : tops)
        order << w;
    if (m_mdi) {
        const QList<QMdiSubWindow*> subs = m_mdi->subWindowList(QMdiArea::StackingOrder);
        for (auto it = subs.crbegin(); it != subs.crend(); ++it)
            order << *it;
    }
    for (const QPointer<QWidget>& w : order) {
        // A window closed with the one before it has nothing left to ask.
        if (!w || !w->isVisible())
            continue;
        if (!w->close()) {
            if (w)
                bringToFront(w);
            return false;
        }
    }
    return true;
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    // An open window that keeps its entry keeps the program open.
    if (!closeOpenWindows()) {
        event->ignore();
        return;
    }
    // The close goes on whatever the logout record says.
    try {
        vqCOMMON::logProgramLogout();
    } catch (...) {
    }
    event->accept();
}
