// The approval path's role typed from the keyboard when the Role Master does
// not hold it: the clerk is asked to make it, and a role not made is never
// dropped from the step in silence.
#include "approval_fixture.h"

#include "posting/approval/approval.h"
#include "approval/frmAppDefine.h"
#include "platform/ui/FlexGrid.h"
#include "Keyboard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace approvaltest;
using vqtest::Keyboard;

namespace {

struct PathWindow {
    approval::frmAppDefine def;
    ui::FlexGrid* grid = nullptr;

    // Shows the GRN's path and puts the cursor on the first line's role.
    void open()
    {
        Keyboard::activate(&def);
        def.findChild<QPushButton*>("CmdShow")->setFocus();
        Keyboard::enter();
        grid = def.findChild<ui::FlexGrid*>("fg1");
        // Show leaves the keyboard on the first line's approval type.
        ASSERT_TRUE(grid->isAncestorOf(Keyboard::focused()) || Keyboard::focused() == grid)
            << Keyboard::focusPath().toStdString();
        ASSERT_EQ(grid->row(), 1);
        ASSERT_EQ(grid->col(), 0);
        Keyboard::typeEnter("CHECK");
    }
};

} // namespace

TEST_F(ApprovalTest, RoleMissingFromTheRoleMasterIsOfferedAndNeverDroppedInSilence)
{
    conn().execute("delete from RoleMaster");
    gUserName = "anita";
    gUserRole = "MANAGER";
    const struct {
        const char* typed;
        const char* role;   // the role asked about
    } cases[] = {{"CHECKER", "CHECKER"}, {"", "MANAGER"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        conn().execute("delete from RoleMaster");
        conn().execute("delete from UserInRole");
        PathWindow w;
        ASSERT_NO_FATAL_FAILURE(w.open());
        ASSERT_EQ(w.grid->col(), 2);
        const QString question = QStringLiteral("The role ") + c.role
                                 + " is not in the Role Master. Make it now, with you (anita) as its member?";

        // No: told where roles are made; the editor stays with what was typed.
        script().clearRecords();
        script().answerMsg(ui::MsgResult::No);
        if (*c.typed == 0)
            Keyboard::enter();   // Enter on an empty cell opens its editor
        Keyboard::typeEnter(c.typed);
        ASSERT_EQ(messages().value(0), question) << messages().join('|').toStdString();
        EXPECT_TRUE(messages().value(1).contains("Role Master")) << messages().join('|').toStdString();
        EXPECT_EQ(w.grid->row(), 1);
        EXPECT_EQ(w.grid->col(), 2);
        EXPECT_TRUE(w.grid->textMatrix(1, 2).isEmpty());
        EXPECT_EQ(count("RoleMaster", "1 = 1"), 0);

        // Yes: the role is made with the manager as its member, and the step holds it.
        script().clearRecords();
        script().answerMsg(ui::MsgResult::Yes);
        Keyboard::enter();
        EXPECT_EQ(messages(), QStringList{question});
        EXPECT_EQ(w.grid->textMatrix(1, 2), c.role);
        EXPECT_EQ(w.grid->row(), 2);
        EXPECT_EQ(count("RoleMaster", QStringLiteral("code = '%1'").arg(c.role)), 1);
        EXPECT_TRUE(first::isUserInRole("anita", c.role));
        w.def.findChild<QPushButton*>("cmdSave")->setFocus();
        Keyboard::enter();
        EXPECT_EQ(count("Store_Appdeptr", QStringLiteral("Appcode = 'PU' and Role = '%1'").arg(c.role)), 1)
            << messages().join('|').toStdString();
        conn().execute("delete from Store_Appdeptr");
        conn().execute("delete from Store_Appdefinition");
    }
}

// A role code longer than the Role Master takes is never offered: the clerk
// is asked for a shorter one, and the editor keeps what was typed.
TEST_F(ApprovalTest, RoleCodeTooLongForTheRoleMasterAsksForAShorterOne)
{
    conn().execute("delete from RoleMaster");
    gUserName = "anita";
    gUserRole = "MANAGER";
    PathWindow w;
    ASSERT_NO_FATAL_FAILURE(w.open());
    script().clearRecords();
    Keyboard::typeEnter("STOREKEEPER");
    EXPECT_EQ(messages(), QStringList{"The role STOREKEEPER is not in the Role Master, and a role code has 1 to 10 "
                                      "characters: type a shorter code, or one of the list"});
    EXPECT_EQ(w.grid->col(), 2);
    auto* editor = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(editor, nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(editor->text(), "STOREKEEPER");
    EXPECT_EQ(count("RoleMaster", "1 = 1"), 0);
    // A shorter code is offered and made.
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    editor->selectAll();
    Keyboard::typeEnter("STOREKEEP");
    EXPECT_EQ(w.grid->textMatrix(1, 2), "STOREKEEP") << messages().join('|').toStdString();
    EXPECT_EQ(count("RoleMaster", "code = 'STOREKEEP'"), 1);
}
