// The main road of a transfer: an issue from S1 to S2 loaded from an indent,
// approved, received in S2; a pending issue cancelled; a second receipt of
// the issue refused; a plain user refused on the approved-issue form.
#include "transfers_fixture.h"

#include "Keyboard.h"
#include "approval/ucApprovalAuthorization.h"
#include "documents/indents/frmMarkPicker.h"
#include "documents/transfers/transferforms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;

namespace {

// The other store typed into its box and left with Tab.
void setStore(QWidget& form, const QString& code)
{
    Keyboard::fill(form.findChild<QLineEdit*>("txtStore"), code);
}

} // namespace

TEST_F(TransferTest, IssueFromIndentApprovedAndReceivedMovesTheStock)
{
    conn().execute("insert into INDENTTR (BillNo, Sno, icode, gcode, acode, qty, rate, amt, RI, tc) values "
                   "('IND1', 1, 'N1', 'S1', 'S2', 5, 0, 0, 'R', 'IR')");

    // S1 issues the indented quantity; the issue waits for approval.
    transfers::frmIssueStoreHost issue(false);
    Keyboard::activate(&issue);
    Keyboard::pressButton(&issue, "CMDADD");
    setStore(issue, "S2");
    const auto pending = transfers::pendingStoreIndents("S2", QString());
    ASSERT_EQ(pending.size(), 1);
    EXPECT_DOUBLE_EQ(pending.at(0).pendingQty, 5);
    // Ctrl+F7 on the grid lists the pending indent lines; the clerk marks the one and takes it.
    Keyboard::answerByKeysOn(script(), "frmPendingIndent", [](QDialog* d) {
        auto* p = static_cast<indents::frmMarkPicker*>(d);
        p->grid()->setRow(1);
        p->CheckKey();
        Keyboard::pressButton(p, "CmdOk");
    });
    ui::FlexGrid* g = issue.control()->grid();
    Keyboard::focusOn(g);
    Keyboard::press(Qt::Key_F7, Qt::ControlModifier);
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cCode), "N1");
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cIndent), "IND1");
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cRate), "2.00");
    Keyboard::pressButton(&issue, "cmdSave");
    ASSERT_TRUE(issue.control()->saveFlag) << messages().join(" | ").toStdString();
    const QString no = issue.control()->number();
    EXPECT_EQ(no, "SIA0000001");
    EXPECT_EQ(text("select status from VQStore_SBillDoc where billno = ?", {no}), "0");
    EXPECT_EQ(text("select IndentCode from VQStore_SbillDoctr where billno = ?", {no}), "IND1");
    EXPECT_TRUE(issue.isBrowsing());
    EXPECT_TRUE(issue.findChild<QPushButton*>("CMDEdit")->isEnabled());
    EXPECT_DOUBLE_EQ(stock("S1", "N1"), 20);
    EXPECT_DOUBLE_EQ(stock("S2", "N1"), 0);
    // The indent is no longer pending, and the pending issue holds its stock.
    EXPECT_TRUE(transfers::pendingStoreIndents("S2", QString()).isEmpty());
    EXPECT_TRUE(transfers::findShortage("SI", QString(), QDate(2024, 4, 10), {line("N1", 16, 2)}).has_value());
    EXPECT_FALSE(transfers::findShortage("SI", QString(), QDate(2024, 4, 10), {line("N1", 15, 2)}).has_value());

    // The approver of S1 approves it: it is posted and S1's stock falls.
    login("S1", "approver", "USER");
    transfers::frmIssueStoreApproval approve;
    approve.tc = "SI";
    Keyboard::activate(&approve);
    EXPECT_EQ(approve.list()->textMatrix(0, 0), "Unapproved Issue to Store");
    ASSERT_EQ(approve.list()->textMatrix(1, 0), no);
    Keyboard::focusOn(approve.list());
    approve.list()->setRowCol(1, 0);
    Keyboard::enter();   // the issue and its steps
    EXPECT_EQ(approve.control()->number(), no);
    EXPECT_FALSE(approve.control()->Approvalstatus());
    auto* ctl = approve.approvalControl();
    Keyboard::focusOn(ctl->grid());
    ctl->grid()->setRowCol(1, ctl->colApproved);
    Keyboard::enter();   // the step marked
    EXPECT_EQ(ctl->grid()->textMatrix(1, ctl->colApproved), "Y");
    Keyboard::pressButton(ctl->approvedButton());
    EXPECT_EQ(text("select status from VQStore_SBillDoc where billno = ?", {no}), "1");
    EXPECT_TRUE(approve.control()->Approvalstatus());
    EXPECT_DOUBLE_EQ(stock("S1", "N1"), 15);
    EXPECT_DOUBLE_EQ(stock("S2", "N1"), 0);

    // S2 receives it; receipts have no approval path and post when saved.
    login("S2", "ward", "MANAGER");
    transfers::frmIssueStoreHost receive(true);
    Keyboard::activate(&receive);
    Keyboard::pressButton(&receive, "CMDADD");
    setStore(receive, "S1");
    EXPECT_EQ(transfers::receivableIssues("S1"), QStringList{no});
    // The issue is chosen from the list of the issues S1 sent and S2 has not received.
    Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::enter(); });
    Keyboard::pressButton(&receive, "cmdselectIssueNo");
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(receive.control()->grid()->textMatrix(1, ucIssueStore::cCode), "N1");
    EXPECT_EQ(receive.control()->grid()->textMatrix(1, ucIssueStore::cIndent), no);
    Keyboard::pressButton(&receive, "cmdSave");
    ASSERT_TRUE(receive.control()->saveFlag) << messages().join(" | ").toStdString();
    const QString rno = receive.control()->number();
    EXPECT_EQ(rno, "RSB0000001");
    EXPECT_TRUE(receive.control()->Approvalstatus());
    EXPECT_FALSE(receive.findChild<QPushButton*>("CMDEdit")->isEnabled());
    EXPECT_EQ(text("select IssueNo from StoreBill where billno = ? and tc = 'RS'", {rno}), no);
    EXPECT_DOUBLE_EQ(stock("S1", "N1"), 15);
    EXPECT_DOUBLE_EQ(stock("S2", "N1"), 5);

    // A second receipt of the same issue is refused, in the form and in the save.
    script().clearRecords();
    Keyboard::pressButton(&receive, "CMDADD");
    setStore(receive, "S1");
    EXPECT_TRUE(transfers::receivableIssues("S1").isEmpty());
    // The list no longer offers it; a number picked on another desk before it was received still is refused.
    receive.control()->pickIssue(no);
    EXPECT_TRUE(messages().contains("This Issue No. allready Issued"));
    EXPECT_TRUE(receive.findChild<QLineEdit*>("txtindent")->text().isEmpty());
    const auto again = transfers::savePendingTransfer(header("RS", "S1", no), {line("N1", 5, 2)}, true);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.message, "This Issue No. allready Issued");
    EXPECT_DOUBLE_EQ(stock("S2", "N1"), 5);
    EXPECT_EQ(count("StoreBill", "tc = 'RS'"), 1);

    // The posted issue can no longer be edited or cancelled in the approved form.
    login("S1", "keeper", "MANAGER");
    script().clearRecords();
    transfers::frmStoreRI posted;
    Keyboard::activate(&posted);
    EXPECT_EQ(posted.control()->number(), no);
    Keyboard::pressButton(&posted, "CMDEdit");
    EXPECT_FALSE(posted.isEntry());
    Keyboard::pressButton(&posted, "cmdCancelBill");
    EXPECT_EQ(messages().value(0), "This issue no has been used in " + rno
                                        + " billno, hence this can't be edit,Please first cancel the received ");
    EXPECT_EQ(messages().value(1), "This issue no has been used in " + rno
                                        + " billno, hence this can't be cancel,Please first cancel the received ");
}

TEST_F(TransferTest, UnapprovedIssueIsCancelledAndLeavesTheStock)
{
    const auto saved = transfers::savePendingTransfer(header("SI", "S2"), {line("N1", 3, 2)}, true);
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    transfers::frmIssueStoreHost form(false);
    Keyboard::activate(&form);
    ASSERT_EQ(form.control()->number(), saved.billNo);
    script().answerMsg(ui::MsgResult::Yes);
    script().onModal([](QDialog* d) {
        d->findChild<QPushButton*>("Command1")->click();
        return d->result();
    });
    Keyboard::pressButton(&form, "cmdDelete");
    EXPECT_EQ(text("select billcancel from VQStore_SBillDoc where billno = ?", {saved.billNo}), "1");
    EXPECT_EQ(text("select status from VQStore_SBillDoc where billno = ?", {saved.billNo}), "0");
    EXPECT_DOUBLE_EQ(number("select qty from VQStore_SbillDoctr where billno = ?", {saved.billNo}), 0);
    EXPECT_DOUBLE_EQ(number("select orgqty from VQStore_SbillDoctr where billno = ?", {saved.billNo}), 3);
    EXPECT_EQ(form.findChild<QLabel*>("lblbillcancel")->text(), "This bill is canceled");
    EXPECT_FALSE(form.control()->Approvalstatus());
    EXPECT_DOUBLE_EQ(stock("S1", "N1"), 20);
    // A cancelled issue holds no stock and is neither editable nor listed for approval.
    EXPECT_FALSE(transfers::findShortage("SI", QString(), QDate(2024, 4, 10), {line("N1", 20, 2)}).has_value());
    script().clearRecords();
    Keyboard::pressButton(&form, "CMDEdit");
    EXPECT_EQ(messages().value(0), "This bill has been canceled, so it can't be edited");
    EXPECT_FALSE(form.findChild<QWidget*>("fraEntry")->isVisible());
    EXPECT_TRUE(transfers::unapprovedNumbers("SI").isEmpty());
    EXPECT_EQ(count("StoreBill"), 0);
}

TEST_F(TransferTest, PlainUserIsRefusedOnTheApprovedIssueForm)
{
    login("S1", "clerk", "USER");
    transfers::frmStoreRI form;
    Keyboard::activate(&form);
    Keyboard::pressButton(&form, "CMDADD");
    EXPECT_FALSE(form.isEntry());
    EXPECT_EQ(messages().value(0), "Only a manager or an approver of Issue to Store can add an approved issue");
    const auto r = transfers::saveApprovedIssue(header("SI", "S2"), {line("N1", 2, 2)}, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_DOUBLE_EQ(stock("S1", "N1"), 20);

    // A member of the issue's approval role may post one straight away.
    login("S1", "approver", "USER");
    script().clearRecords();
    Keyboard::pressButton(&form, "CMDADD");
    ASSERT_TRUE(form.isEntry());
    setStore(form, "S2");
    typeLines(*form.control(), {line("N1", 4, 2)});
    Keyboard::pressButton(&form, "CMDOK");
    EXPECT_FALSE(form.isEntry()) << messages().join(" | ").toStdString();
    EXPECT_EQ(form.control()->number(), "SIA0000001");
    EXPECT_DOUBLE_EQ(stock("S1", "N1"), 16);
    EXPECT_EQ(count("Store_Approval"), 0);
}

// The checks of OK on an issue, in their order, each leaving nothing written.
TEST_F(TransferTest, IssueChecksRefuseBeforeAnythingIsWritten)
{
    conn().execute("insert into INDENTTR (BillNo, Sno, icode, gcode, acode, qty, rate, amt, RI, tc) values "
                   "('IND1', 1, 'N1', 'S1', 'S2', 5, 0, 0, 'R', 'IR')");
    setSetting("sympendind", "Y");
    transfers::frmIssueStoreHost form(false);
    Keyboard::activate(&form);
    struct Case {
        QString store;
        QList<transfers::TransferLine> lines;
        QString indent;
        QString message;
    };
    transfers::TransferLine noBatch = line("I1", 1, 5);
    noBatch.batchWise = true;
    const QList<Case> cases = {
        {"S1", {line("N1", 1, 2)}, {}, " Item can't be issue to same store "},
        {"", {line("N1", 1, 2)}, {}, "Cannot leave Store field blank"},
        {"S2", {}, {}, "Please enter atleast one item"},
        {"S2", {noBatch}, {}, "Item 'I1' requires Batch No"},
        {"S2", {line("N1", 21, 2)}, {}, "Item Code = 'N1' \rmust be less than or equals to the available Quantity \r"
                                        "Available Qty = 20 on " + QDate::currentDate().toString("dd/MM/yyyy")
                                            + "\r(the stock would go below zero on that date)"},
        {"S2", {line("N1", 6, 2)}, "IND1", "Item N1 GAUZE Pending Qty 5 Entered Qty 6\rYou cannot enter Qty greater "
                                           "than Pending Qty."},
    };
    for (const Case& c : cases) {
        script().clearRecords();
        Keyboard::pressButton(&form, "CMDADD");
        setStore(form, c.store);
        typeLines(*form.control(), c.lines);
        if (!c.indent.isEmpty())
            form.control()->grid()->setTextMatrix(1, ucIssueStore::cIndent, c.indent);
        Keyboard::pressButton(&form, "cmdSave");
        EXPECT_FALSE(form.control()->saveFlag) << c.message.toStdString();
        EXPECT_FALSE(form.isBrowsing());
        EXPECT_EQ(messages().value(0), c.message);
        Keyboard::pressButton(&form, "cmdCancel");
    }
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
    // Within the indent's pending quantity the issue is saved.
    script().clearRecords();
    Keyboard::pressButton(&form, "CMDADD");
    setStore(form, "S2");
    typeLines(*form.control(), {line("N1", 5, 2)});
    form.control()->grid()->setTextMatrix(1, ucIssueStore::cIndent, "IND1");
    Keyboard::pressButton(&form, "cmdSave");
    EXPECT_TRUE(form.control()->saveFlag) << messages().join(" | ").toStdString();
    EXPECT_EQ(count("VQStore_SBillDoc"), 1);
}
