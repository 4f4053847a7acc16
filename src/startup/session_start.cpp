#include "startup/session_start.h"

#include "startup/first.h"

#include "common/globals.h"
#include "common/secrets.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"

#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

// The session forms live above this folder and are reached by name:
//   "LoginFrm"  a QDialog shown modally; properties "quit" (bool) and
//               "gcode" (the chosen store), user-name box QLineEdit "Text1".
//   "MDIForm1"  the main window (a QMainWindow holding a QMdiArea).
//   "frmwelcome" the welcome screen, a child window of the MDI area.
// While no login form is registered the start opens a plain main window.

namespace first {

namespace {

QPointer<QMainWindow> g_mainWindow;

// Steps 12 to 15: they run after the main window is shown and before it
// takes input, on the same thread.
bool afterMainWindow()
{
    try {
        setPrimaryKeys();
        applyLockDates();
        // The common routines read the logged-in user from the globals.
        registerDefaultLayouts();
        // Receipts and sales saved before they posted vouchers get them now
        // (the posting routines live above this folder).
        if (const auto post = ui::callbackRegistry().find(QStringLiteral("posting.postMissingStoreVouchers")))
            (*post)({});
        return true;
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("VQ Store cannot start: ") + common::scrubSecrets(e.description()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
    } catch (const std::exception& e) {
        ui::dialogs().msgBox(QStringLiteral("VQ Store cannot start: ")
                                 + common::scrubSecrets(QString::fromLocal8Bit(e.what())),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
    return false;
}

// Steps 8 to 10. False unless the login was accepted.
bool login()
{
    std::unique_ptr<QWidget> form(ui::createForm(QStringLiteral("LoginFrm")));
    auto* dialog = qobject_cast<QDialog*>(form.get());
    if (!dialog)
        return true;
    // Only a login the form itself accepted opens the program: a form that
    // was not shown modally, closed some other way or returned any other
    // code is a quit.
    const int result = ui::dialogs().showModal(dialog);
    if (result != QDialog::Accepted || dialog->property("quit").toBool())
        return false;
    if (auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("Text1")))
        gUserName = user->text();
    gStoreGroup = dialog->property("gcode").toString();
    return true;
}

QMainWindow* openMainWindow()
{
    if (ui::formRegistry().contains(QStringLiteral("LoginFrm"))) {
        if (auto* w = qobject_cast<QMainWindow*>(ui::createForm(QStringLiteral("MDIForm1")))) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            g_mainWindow = w;
            w->show();
            if (auto* mdi = w->findChild<QMdiArea*>()) {
                if (QWidget* welcome = ui::createForm(QStringLiteral("frmwelcome"), mdi)) {
                    welcome->setAttribute(Qt::WA_DeleteOnClose);
                    mdi->addSubWindow(welcome)->show();
                }
            }
            return w;
        }
    }
    return openPlainMainWindow();
}

} // namespace

QMainWindow* mainWindow()
{
    return g_mainWindow.data();
}

QMainWindow* openPlainMainWindow()
{
    if (!g_mainWindow) {
        auto* w = new QMainWindow;
        w->setObjectName(QStringLiteral("MDIForm1"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        auto* mdi = new QMdiArea(w);
        mdi->setObjectName(QStringLiteral("mdiArea"));
        w->setCentralWidget(mdi);
        w->resize(1024, 700);
        g_mainWindow = w;
    }
    g_mainWindow->setWindowTitle(gAppTitle);
    g_mainWindow->show();
    return g_mainWindow.data();
}

bool startSession()
{
    if (!login())
        return false;
    QMainWindow* w = openMainWindow();
    if (!afterMainWindow()) {
        w->close();
        return false;
    }
    return true;
}

} // namespace first
