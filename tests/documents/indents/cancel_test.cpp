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

void answerReason(ui::ScriptedDialogs& s, const char* form)
{
    s.answerMsg(ui::MsgResult::Yes);
    s.onModal(QString::fromLatin1(form), [](QDialog* d) {
        d->findChild<QLineEdit*>("txtreasion")->setText("wrong supplier");
        d->findChild<QPushButton*>("Command1")->click();
        return 1;
    });
}

} // namespace

TEST_F(IndentsTest, OrderCancelNeedsAManagerAndNoReceipt)
{
    indents::OrderDoc d = order();
    ASSERT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
    indents::frmPurchaseOrder form;
    form.show();
    indents::ucPurchaseOrder* uc = form.control();
    ASSERT_EQ(uc->orderNo(), d.billNo);

    gUserRole = "USER";
    uc->CancelPurchaseOrder();
    EXPECT_EQ(script().lastMessage().text, "You need Manager password to access this option");

    gUserRole = "MANAGER";
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, acode, qty, orderno) values "
                   "('G1', 'PU', 'R', 'I1', 'S1', 'SUPP', 1, ?)",
                   {d.billNo});
    uc->CancelPurchaseOrder();
    EXPECT_EQ(script().lastMessage().text, "Goods have been received against this order, so it can't be cancelled");
    EXPECT_EQ(count("DocOrder", "poStatus = 1"), 1);

    vqtest::fixture(conn())->execute("delete from StoreBillTr");
    answerReason(script(), "frmPurchaseOrderCancel");
    uc->CancelPurchaseOrder();
    EXPECT_EQ(uc->status(), "Canceled");
    EXPECT_EQ(count("DocOrder", "poStatus = 2"), 1);
    script().clearRecords();
    EXPECT_FALSE(uc->cmdEdit());
    EXPECT_EQ(script().lastMessage().text, "This bill has been canceled, so it can't be edited");
}

TEST_F(IndentsTest, DepartmentIndentCancelledFromItsFormCannotBeEdited)
{
    indents::IndentDoc d = storeIndent("D1");
    d.tc = "ID";
    ASSERT_EQ(indents::saveIndent(d, true).result, indents::SaveResult::Saved);
    indents::frmIndent form(nullptr, "ID");
    form.billno = d.billNo;
    gUserRole = "MANAGER";
    Keyboard::activate(&form);
    answerReason(script(), "frmcancelindent");
    Keyboard::pressButton(&form, "cmdCancelBill");
    EXPECT_EQ(count("INDENTM", "BillNo = ? and indentStatus = 2", {d.billNo}), 2);
    script().clearRecords();
    // Edit is off on a cancelled indent: Alt+E opens nothing.
    EXPECT_FALSE(form.findChild<QPushButton*>("cmdEdit")->isEnabled());
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    EXPECT_FALSE(form.entering());
    // Its check says why, should the command be reached another way.
    EXPECT_FALSE(form.cmdEdit_Click());
    EXPECT_EQ(script().lastMessage().text, "This Indent has been canceled, so it can't be edit");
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
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, gcode, acode, qty, amt, IndentCode) values "
                   "('DI1', 'DI', 'I', 1, 'I1', 'S1', 'D1', 2, 12, ?)",
                   {d.billNo});
    EXPECT_TRUE(indents::isIndentIssued(d.billNo));
    ASSERT_TRUE(vqCOMMON::cancelStoreBill("DI1", "DI", "wrong ward", true));
    EXPECT_FALSE(indents::isIndentIssued(d.billNo));
    d.narration = "corrected";
    EXPECT_EQ(indents::saveIndent(d, false).result, indents::SaveResult::Saved);
}
