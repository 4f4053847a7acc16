/*
 * Applies a user's stored menu rights to a window whose menu bar is already built. Database rows
 * hide entries first, the manager exception then shows four again, and shortcuts are recomputed
 * last from the resulting visibility. Entries the rows don't name keep their state, so a second
 * call on the same window doesn't bring back what an earlier one hid, those four aside.
 */
#include "session/menu_rights.h"

#include "session/menus.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"

#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QMainWindow>

namespace first {

namespace {

QWidget* openMainWindow()
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (qobject_cast<QMainWindow*>(w) && w->objectName() == QLatin1String("MDIForm1"))
            return w;
    return nullptr;
}

} // namespace

void applyMenuRights(QWidget* window)
{
    if (!window)
        window = openMainWindow();
    if (!window)
        return;
    try {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select * from StoremenuItem where code ='")
                                      + common::sqlEscape(gUserName) + QLatin1Char('\''));
        for (; !rs.eof(); rs.moveNext()) {
            const QString name = common::toText(rs.value(QStringLiteral("name")), QString()).trimmed();
            if (!session::setMenuEntryVisible(window, name, false))
                common::writeErrorLog(nullptr, 1, QStringLiteral("Menu item ") + name + QStringLiteral(" not found "),
                                      false);
        }
        rs.close();
    } catch (const vb::Error&) {
        // The open has logged its failure; the layout's menus stay and the
        // next login tries again.
    }
    // The test is case-sensitive. Each level is listed because showing an entry doesn't show its
    // parents: mnuUPermission sits in mnusecuritySetting, which sits in MNUUTIL.
    if (gUserRole == QLatin1String("MANAGER")) {
        for (const char* name : {"mnusecuritySetting", "mnuUPermission", "mnuUserRightSetting", "MNUUTIL"})
            session::setMenuEntryVisible(window, QString::fromLatin1(name), true);
    }
    session::refreshShortcutReach(window);
}

} // namespace first
