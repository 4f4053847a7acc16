// The manager's approval set-up on a new store, from the keyboard in the
// real main window on a database the program made itself: an approval type
// in the Store Approval Master, then the goods receipt's approval path with
// a role the new database's Role Master does not hold yet, made on the way.
#include "road_fixture.h"

#include "posting/approval/approval.h"

using roadtest::Road;
using vqtest::Keyboard;

TEST_F(Road, TheApprovalPathIsMadeWithANewRoleByKeys)
{
    ASSERT_NO_FATAL_FAILURE(openFirstStore());
    EXPECT_TRUE(rows(QStringLiteral("select code from RoleMaster")).isEmpty());
    addMaster({QStringLiteral("Master"), QStringLiteral("Store Approval Master")},
              {QStringLiteral("CHECK"), QStringLiteral("Checked")});

    ASSERT_NO_FATAL_FAILURE(command({QStringLiteral("Master"), QStringLiteral("Approval Definition")}));
    QWidget* def = Keyboard::focused() ? Keyboard::focused()->window() : nullptr;
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->windowTitle(), QStringLiteral("Approval Define"));
    // GRN is the first entry: Tab to Show and press it; the keyboard is then
    // on the first line's approval type.
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmAppDefine/CmdShow"));
    Keyboard::press(Qt::Key_Space);
    ASSERT_TRUE(Keyboard::focusPath().startsWith(QStringLiteral("frmAppDefine/fg1")))
        << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter(QStringLiteral("CHECK"));
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::typeEnter(QStringLiteral("STOREKEEP"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "The role STOREKEEP is not in the Role Master. Make it now, with you (boss) as its member?")});
    Keyboard::tab();
    Keyboard::type(QStringLiteral("Receipts"));
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmAppDefine/cmdSave"));
    script().clearRecords();
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});

    EXPECT_EQ(rows(QStringLiteral("select code, name from RoleMaster")), QStringList{QStringLiteral("STOREKEEP|STOREKEEP")});
    EXPECT_TRUE(first::isUserInRole(QStringLiteral("boss"), QStringLiteral("STOREKEEP")));
    EXPECT_EQ(rows(QStringLiteral("select Appcode, Role, Apptype from Store_Appdeptr")),
              QStringList{QStringLiteral("PU|STOREKEEP|CHECK")});
    EXPECT_EQ(rows(QStringLiteral("select code, description from Store_Appdefinition")),
              QStringList{QStringLiteral("PU|Receipts")});
}
