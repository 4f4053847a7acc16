#include "session/register.h"

#include "session/LoginFrm.h"
#include "session/MDIForm1.h"
#include "session/admin_lock.h"
#include "session/frmabout.h"
#include "session/frmFirstManager.h"
#include "session/frmSetPassword.h"
#include "session/frmsecchk.h"
#include "session/users_per_store.h"
#include "session/frmUserRightSetting.h"
#include "session/frmwelcome.h"

#include "platform/ui/Registry.h"

namespace session {

void registerForms()
{
    auto& forms = ui::formRegistry();
    forms.add(QStringLiteral("LoginFrm"), [](QWidget* parent) -> QWidget* { return new LoginFrm(parent); });
    // The main window loads (caption, menu rights, cash-sale switch) as it is made.
    forms.add(QStringLiteral("MDIForm1"), [](QWidget* parent) -> QWidget* {
        auto* w = new MDIForm1(parent);
        w->Form_Load();
        return w;
    });
    forms.add(QStringLiteral("frmwelcome"), [](QWidget* parent) -> QWidget* { return new frmwelcome(parent); });
    forms.add(QStringLiteral("frmabout"), [](QWidget* parent) -> QWidget* { return new frmabout(parent); });
    forms.add(QStringLiteral("FRMCHKRUN"), [](QWidget* parent) -> QWidget* { return new FRMCHKRUN(parent); });
    forms.add(QStringLiteral("frmUserRightSetting"),
              [](QWidget* parent) -> QWidget* { return new frmUserRightSetting(parent); });
    forms.add(QStringLiteral("frmmisc"), [](QWidget* parent) -> QWidget* { return new frmmisc(parent); });
    forms.add(QStringLiteral("frmUserAuth"), [](QWidget* parent) -> QWidget* { return new frmUserAuth(parent); });
    forms.add(QStringLiteral("frmsecchk"), [](QWidget* parent) -> QWidget* { return new frmsecchk(parent); });
    forms.add(QStringLiteral("frmSetPassword"), [](QWidget* parent) -> QWidget* { return new frmSetPassword(parent); });
    forms.add(QStringLiteral("frmFirstManager"), [](QWidget* parent) -> QWidget* { return new frmFirstManager(parent); });
}

} // namespace session
