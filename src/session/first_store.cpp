/*
 * Takes a manager from a database without stores to a session with one. MDIForm1::Form_Load asks
 * needsFirstStore and queues leadToFirstStore, which opens the store master and starts a new entry
 * in it. chooseStore then sets the session's store group and runs Form_Load again, which no longer
 * leads here because the group is filled.
 */
#include "session/first_store.h"

#include "session/MDIForm1.h"
#include "session/frmwelcome.h"
#include "session/launchers.h"
#include "session/menus.h"

#include "common/globals.h"
#include "common/managercheck.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace session {

// The group is empty after a login whose store box had no entries. A count that fails gives false,
// so a database error does not send the manager to make a store.
bool needsFirstStore()
{
    if (!gDbConnection || !gStoreGroup.trimmed().isEmpty() || !common::isManagerUser(false))
        return false;
    try {
        return gDbConnection->scalar(QStringLiteral("select count(*) from VqStore")).toInt() == 0;
    } catch (const vb::Error&) {
        return false;
    }
}

void leadToFirstStore()
{
    ui::dialogs().msgBox(QStringLiteral("No store exists yet. Make the first store in the Store Group master: "
                                        "it is chosen for this session as soon as it is saved."),
                         ui::MsgButtons::OK, ui::MsgIcon::Information);
    runMenuCommand(QStringLiteral("mnuStoreGroup"));
    // The master opens in browse mode: start the new entry for the manager.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("frmStoreMast") && w->isVisible())
            if (auto* add = w->findChild<QPushButton*>(QStringLiteral("cmdAdd")); add && add->isEnabled()) {
                // The click may create or delete widgets while the loop walks a list taken
                // earlier, so the loop must end after this match.
                add->click();
                // In front of the welcome screen, which maximises itself once
                // shown, with the focus in its first box.
                QPointer<QWidget> form = w;
                QTimer::singleShot(0, w, [form] {
                    if (!form)
                        return;
                    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()); sub && sub->mdiArea())
                        sub->mdiArea()->setActiveSubWindow(sub);
                    form->window()->raise();
                    form->window()->activateWindow();
                    if (auto* code = form->findChild<QWidget*>(QStringLiteral("txtCode")))
                        code->setFocus();
                });
                break;
            }
}

void chooseStore(const QString& code)
{
    // Set before the reload, since Form_Load reads it for the caption and the cash-sale menus.
    gStoreGroup = code.trimmed();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MDIForm1*>(w)) {
            main->Form_Load();
            for (frmwelcome* welcome : main->findChildren<frmwelcome*>())
                welcome->showStore();
        }
}

} // namespace session
