// Roles, members and paths as the forms save them; the stock check of a
// purchase return.
#include "Keyboard.h"
#include "approval_fixture.h"

#include "approval/frmRoleDetail.h"
#include "posting/approval/posting.h"
#include "approval/roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace approvaltest;

// saveRoleMembers takes the complete list of a role's users and puts it in place of the stored
// one. A refused list must therefore leave the stored members as they were.
TEST_F(ApprovalTest, RoleMembersAreReplacedWholeWithClearRefusals)
{
    conn().execute("insert into RoleMaster (code, name) values ('SYSTEM', 'System')");
    addMember("SYSTEM", "admin");
    // Names are compared trimmed and without regard to case: "KEEPER " is a second "keeper", and a
    // list of "" and " " counts as no users at all, which SYSTEM does not accept.
    struct Case {
        const char* role;
        QStringList users;
        const char* message;
    } refused[] = {
        {"SYSTEM", {"", " "}, "All users cannot be deleted from the role System"},
        {"STORE", {"keeper", "KEEPER "}, "The user KEEPER is listed twice in the role; remove one with F6"},
        {"", {"keeper"}, " First select Role Code and Role Name"},
        {"NOPE", {"keeper"}, "The role NOPE does not exist"},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(approval::saveRoleMembers(QString::fromLatin1(c.role), c.users)) << c.role;
        EXPECT_EQ(script().lastMessage().text, QString::fromLatin1(c.message));
    }
    // The one row is admin, added above, so none of the four refusals deleted or wrote a member.
    EXPECT_EQ(count("UserInRole"), 1);

    // A role code with a quote is data like any other.
    ASSERT_TRUE(approval::saveRole("O'NEIL", "Night shift", false, QString(), true));
    ASSERT_TRUE(approval::saveRoleMembers("O'NEIL", {"keeper", "clerk"}));
    EXPECT_EQ(count("UserInRole", "Rolecode = ?", {"O'NEIL"}), 2);
    EXPECT_TRUE(first::isUserInRole("clerk", "O'NEIL"));
    // Saving the shorter list is what takes keeper out; there is no separate call to remove a
    // member.
    ASSERT_TRUE(approval::saveRoleMembers("O'NEIL", {"clerk"}));
    EXPECT_FALSE(first::isUserInRole("keeper", "O'NEIL"));
    // A duplicate role code is refused before the insert.
    EXPECT_FALSE(approval::saveRole("o'neil", "Again", false, QString(), true));
    // "o'neil" differs from the stored code in case only and still counts as the same role, whose
    // name stays as first saved.
    EXPECT_EQ(count("RoleMaster", "name = 'Night shift'"), 1);
}

// The same form serves both entry and change: left without a code it makes a new role, and with a
// code set it loads that role and saves over it.
TEST_F(ApprovalTest, RoleEntryFormSavesDepartmentsAndRenamesKeepingMembers)
{
    {
        approval::frmAddNewRole form;
        vqtest::Keyboard::activate(&form);
        vqtest::Keyboard::fill(form.findChild<QLineEdit*>("txtCode"), "WARD");
        vqtest::Keyboard::fill(form.findChild<QLineEdit*>("txtname"), "Ward sisters");
        // Putting the focus on the radio button is not relied on to choose it; the Space that
        // follows does.
        vqtest::Keyboard::focusOn(form.findChild<QRadioButton*>("optselected"));
        vqtest::Keyboard::press(Qt::Key_Space);
        // The list is stored as it stands, D2 before D1, as the count below shows.
        form.findChild<QLineEdit*>("Txtdept")->setText("{D2}{D1}");
        vqtest::Keyboard::pressButton(form.findChild<QPushButton*>("Cmdsave"));
        ASSERT_EQ(form.result(), QDialog::Accepted) << script().messages().join("\n").toStdString();
    }
    EXPECT_EQ(count("RoleMaster", "code = 'WARD' and isseldept = 1 and Rdptbill = '{D2}{D1}'"), 1);
    // The member is added between the two saves so that the change of name has something it could
    // lose.
    addMember("WARD", "keeper");
    {
        approval::frmAddNewRole form;
        // The code has to be set before the form is activated, because the role is loaded when the
        // form is shown.
        form.code = "WARD";
        vqtest::Keyboard::activate(&form);   // shown, it loads the role
        // Members are tied to the role through Rolecode, so a code that could be edited here would
        // part them from it.
        EXPECT_FALSE(form.findChild<QLineEdit*>("txtCode")->isEnabled());
        EXPECT_TRUE(form.findChild<QRadioButton*>("optselected")->isChecked());
        vqtest::Keyboard::fill(form.findChild<QLineEdit*>("txtname"), "Ward in-charge");
        vqtest::Keyboard::focusOn(form.findChild<QRadioButton*>("optalldept"));
        vqtest::Keyboard::press(Qt::Key_Space);
        vqtest::Keyboard::pressButton(form.findChild<QPushButton*>("Cmdsave"));
        ASSERT_EQ(form.result(), QDialog::Accepted) << script().messages().join("\n").toStdString();
    }
    // Going back to all departments must also empty Rdptbill, not just reset isseldept; otherwise
    // the old {D2}{D1} would stay behind the new choice.
    EXPECT_EQ(count("RoleMaster", "code = 'WARD' and name = 'Ward in-charge' and isseldept = 0 and Rdptbill = ''"), 1);
    EXPECT_EQ(count("UserInRole", "Rolecode = 'WARD'"), 1);
}

TEST_F(ApprovalTest, PathSaveRefusesStepWithoutRoleAndUnknownCodes)
{
    using approval::PathStep;
    // A step is written as type, then role. The third case shows that "check " repeats CHECK
    // although its role differs: types are compared trimmed and without regard to case, and the
    // message quotes the trimmed text as typed.
    struct Case {
        QList<PathStep> steps;
        const char* message;
    } refused[] = {
        {{{"CHECK", ""}}, "Please choose the Role that gives the CHECK approval"},
        // A line with a role and no type is refused, not dropped with "Saved successfully".
        {{{"CHECK", "STORE"}, {"", "ACCOUNTS"}}, "Please choose the Approval Type of the line with Role ACCOUNTS"},
        {{{"CHECK", "STORE"}, {"check ", "ACCOUNTS"}}, "This (check) Approval Type allready exist"},
        {{{"CHECK", "GHOST"}}, "Role GHOST does not exist"},
        {{{"NOTYPE", "STORE"}}, "Approval Type NOTYPE does not exist"},
    };
    // This stored step is the witness: a save that cleared the old path before checking the new
    // one would lose it.
    addStep("PU", "OLD", "STORE");
    for (const Case& c : refused) {
        EXPECT_FALSE(approval::saveApprovalPath("PU", "desc", c.steps));
        EXPECT_EQ(script().lastMessage().text, QString::fromLatin1(c.message));
        EXPECT_EQ(count("Store_Appdeptr", "Appcode = 'PU' and Apptype = 'OLD'"), 1);   // nothing replaced
    }
    // All steps removed: the definition stays, the code has no path.
    ASSERT_TRUE(approval::saveApprovalPath("PU", "kept", {{"", ""}}));
    // The one line passed is blank in both type and role, so it is skipped, unlike the half-filled
    // lines above that are refused.
    EXPECT_EQ(count("Store_Appdefinition", "code = 'PU' and description = 'kept'"), 1);
    // The OLD step is gone too, since an accepted save replaces the whole path.
    EXPECT_FALSE(common::hasApprovalSetup("PU"));
}

// The check works line by line against the stock of the document's own store on its date. The 50
// of B1 lie in S2 and do not count, and neither do the 10 of N1 that come in on 10/04, so 5 of N1
// are stopped with 4 available.
TEST_F(ApprovalTest, PurchaseReturnStockCheckPerLine)
{
    // Stock of S1: I1 batch B1 5, batch B2 9; N1 4 dated 02/04, 10 more on 10/04.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, codefld1, gcode, qty, storedate) values "
                   "('G1', 'PU', 'R', 'I1', 'B1', 'S1', 5, ?), ('G1', 'PU', 'R', 'I1', 'B2', 'S1', 9, ?), "
                   "('G1', 'PU', 'R', 'N1', '', 'S1', 4, ?), ('G2', 'PU', 'R', 'N1', '', 'S1', 10, ?), "
                   "('G3', 'PU', 'R', 'I1', 'B1', 'S2', 50, ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0))),
                    conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0))),
                    conn().toBindValue(QDateTime(QDate(2024, 4, 2), QTime(9, 0))),
                    conn().toBindValue(QDateTime(QDate(2024, 4, 10), QTime(9, 0))),
                    conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0)))});
    // In the fifth case the first line takes 3 of the 5 in B1, the B2 line takes from its own 9,
    // and the last line wants 3 where 2 are left, hence "Available Qty = 2". The last case uses up
    // exactly the 4 of N1 and passes. Lines of zero or negative quantity do not stop the return.
    struct Case {
        QList<Line> lines;
        bool stops;
        const char* message;
    } cases[] = {
        {{{"I1", "B1", 5}}, false, ""},
        {{{"I1", "B1", 6}}, true, "Item Code = 'I1' \rBatch No = 'B1'\rmust be less than or equals to the available "
                                  "Quantity \rAvailable Qty = 5 on 02/04/2024\r(the stock would go below zero on that date)"},
        {{{"I1", "B1", 0}, {"I1", "B1", -3}}, false, ""},
        {{{"N1", "", 5}}, true, "Item Code = 'N1' \rmust be less than or equals to the available Quantity "
                                "\rAvailable Qty = 4 on 02/04/2024\r(the stock would go below zero on that date)"},
        // Lines of one batch draw on the same stock; other batches do not.
        {{{"I1", "B1", 3}, {"I1", "B2", 9}, {"I1", "B1", 3}}, true,
         "Item Code = 'I1' \rBatch No = 'B1'\rmust be less than or equals to the available Quantity "
         "\rAvailable Qty = 2 on 02/04/2024\r(the stock would go below zero on that date)"},
        {{{"N1", "", 2}, {"N1", "", 2}}, false, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString bill = QStringLiteral("PR%1").arg(++n);
        // The documents of earlier cases stay pending and take nothing from the stock: after PR1
        // asks for 5 of B1, PR2 is still told that 5 are available.
        pendingDoc(bill, "PR", c.lines);
        script().clearRecords();
        // True means that the approval must stop, not that the stock is sufficient.
        EXPECT_EQ(first::checkApprovalStock(bill, "PR"), c.stops) << bill.toStdString();
        if (c.stops)
            EXPECT_EQ(script().lastMessage().text, QString::fromLatin1(c.message));
        else
            EXPECT_TRUE(messages().isEmpty());
    }
    EXPECT_FALSE(first::checkApprovalStock("PR2", "PU"));   // other codes pass at once
}

// The "i" of the role window shows what the roles are for; Hide puts it away.
TEST_F(ApprovalTest, RoleDefineHelpShownAndHiddenByKeys)
{
    approval::frmRoleDetail roles;
    vqtest::Keyboard::activate(&roles);
    auto* frame = roles.findChild<QWidget*>("frmhelp");
    auto* mark = roles.findChild<QPushButton*>("Labhelp");
    ASSERT_TRUE(frame && mark);
    // The caption may carry an ampersand that marks its Alt letter, so it is removed before
    // comparing.
    EXPECT_EQ(mark->text().remove(QLatin1Char('&')), "i");
    EXPECT_FALSE(frame->isVisible());
    vqtest::Keyboard::pressButton(mark);
    // Hide can take the focus only while the frame is showing, so the test ends here if it did not
    // open.
    ASSERT_TRUE(frame->isVisible());
    auto* text = roles.findChild<QLabel*>("Lblhelp");
    EXPECT_EQ(text->text(), "You can create different user group and select under these group");
    EXPECT_TRUE(text->wordWrap());
    // The focus is on Hide: Space hides the frame and gives the focus back to the mark.
    EXPECT_EQ(vqtest::Keyboard::focusPath().section('/', -1), "cmdhelp");
    vqtest::Keyboard::press(Qt::Key_Space);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(vqtest::Keyboard::focused(), mark);
    EXPECT_TRUE(messages().isEmpty());
}
