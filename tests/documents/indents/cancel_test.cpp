// Cancelling purchase orders and indents from their forms: a manager only,
// never an order that goods were received against.
#include "indents_fixture.h"

#include "Keyboard.h"

#include "posting/approval/cancellation.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace indentstest;
using vqtest::Keyboard;

namespace {

// Lines up the answers ahead of the press that needs them: Yes to the question, then the dialog
// named by form, where a reason is typed and Command1 pressed. Call it before pressing the cancel
// button, as both answers are used up while that press runs.
void answerReason(ui::ScriptedDialogs& s, const char* form)
{
    s.answerMsg(ui::MsgResult::Yes);
    Keyboard::answerByKeysOn(s, QString::fromLatin1(form), [](QDialog* d) {
        Keyboard::focusOn(d->findChild<QLineEdit*>("txtreasion"));
        Keyboard::type("wrong supplier");
        Keyboard::pressButton(d->findChild<QPushButton*>("Command1"));
    });
}

} // namespace

TEST_F(IndentsTest, OrderCancelNeedsAManagerAndNoReceipt)
{
    indents::OrderDoc d = order();
    ASSERT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
    indents::frmPurchaseOrder form;
    Keyboard::activate(&form);
    indents::ucPurchaseOrder* uc = form.control();
    // The form was given no number, yet it stands on the order just saved, so the presses below
    // act on that order.
    ASSERT_EQ(uc->orderNo(), d.billNo);

    // The role is a global changed between presses on the same open form. No answer is queued for
    // this press or the next, as both are expected to end in a message alone.
    gUserRole = "USER";
    Keyboard::pressButton(&form, "cmdDelete");
    EXPECT_EQ(script().lastMessage().text, "You need Manager password to access this option");

    gUserRole = "MANAGER";
    // The row is tied to the order by orderno alone; no StoreBill header is added.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, acode, qty, orderno) values "
                   "('G1', 'PU', 'R', 'I1', 'S1', 'SUPP', 1, ?)",
                   {d.billNo});
    Keyboard::pressButton(&form, "cmdDelete");
    EXPECT_EQ(script().lastMessage().text, "Goods have been received against this order, so it can't be cancelled");
    // The refused press leaves poStatus at 1; the accepted one below turns it to 2.
    EXPECT_EQ(count("DocOrder", "poStatus = 1"), 1);

    // With the receipt line gone the same order can be cancelled, which shows that the line alone
    // held it.
    vqtest::fixture(conn())->execute("delete from StoreBillTr");
    answerReason(script(), "frmPurchaseOrderCancel");
    Keyboard::pressButton(&form, "cmdDelete");
    EXPECT_EQ(uc->status(), "Canceled");
    EXPECT_EQ(count("DocOrder", "poStatus = 2"), 1);
    // Edit is off on a cancelled order: Alt+E opens nothing.
    EXPECT_FALSE(form.findChild<QPushButton*>("CMDEdit")->isEnabled());
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(form.findChild<QWidget*>("entryBar")->isVisible());
    EXPECT_EQ(uc->status(), "Canceled");
    EXPECT_EQ(count("DocOrder", "poStatus = 2"), 1);
}

TEST_F(IndentsTest, DepartmentIndentCancelledFromItsFormCannotBeEdited)
{
    indents::IndentDoc d = storeIndent("D1");
    d.tc = "ID";
    ASSERT_EQ(indents::saveIndent(d, true).result, indents::SaveResult::Saved);
    indents::frmIndent form(nullptr, "ID");
    // The indent is named before the form is activated, and its tc matches the "ID" the form is
    // opened with.
    form.billno = d.billNo;
    gUserRole = "MANAGER";
    Keyboard::activate(&form);
    answerReason(script(), "frmcancelindent");
    Keyboard::pressButton(&form, "cmdCancelBill");
    // This indent has two rows in INDENTM and both must carry status 2; a count of 1 would mean it
    // was cancelled only in part.
    EXPECT_EQ(count("INDENTM", "BillNo = ? and indentStatus = 2", {d.billNo}), 2);
    script().clearRecords();
    // Edit is off on a cancelled indent: Alt+E opens nothing.
    EXPECT_FALSE(form.findChild<QPushButton*>("cmdEdit")->isEnabled());
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(form.entering());
    // The save routine refuses it as well.
    EXPECT_EQ(indents::saveIndent(d, false).result, indents::SaveResult::Refused);
}

// An issue against an indent holds the indent; cancelling the issue frees it
// for editing again.
TEST_F(IndentsTest, CancelledIssueNoLongerHoldsItsIndent)
{
    indents::IndentDoc d = storeIndent("D1");
    d.tc = "ID";
    ASSERT_EQ(indents::saveIndent(d, true).result, indents::SaveResult::Saved);
    conn().execute("insert into StoreBill (billno, tc, RI, gcode, acode, amt, ramt) values ('DI1', 'DI', 'I', 'S1', "
                   "'D1', 12, 12)");
    // IndentCode on the issue's line is what links it to the indent; the header above doesn't name
    // it.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, gcode, acode, qty, amt, IndentCode) values "
                   "('DI1', 'DI', 'I', 1, 'I1', 'S1', 'D1', 2, 12, ?)",
                   {d.billNo});
    // Checked before the cancel as well, so that the false answer after it comes from the cancel
    // and not from a link that was never found.
    EXPECT_TRUE(indents::isIndentIssued(d.billNo));
    ASSERT_TRUE(vqCOMMON::cancelStoreBill("DI1", "DI", "wrong ward", true));
    EXPECT_FALSE(indents::isIndentIssued(d.billNo));
    d.narration = "corrected";
    // The same call is refused for a cancelled indent in the test above; here only the issue was
    // cancelled, so the changed narration is saved.
    EXPECT_EQ(indents::saveIndent(d, false).result, indents::SaveResult::Saved);
}
