// Cancellation and deletion of store documents, with stock and vouchers
// read back after each.
#include "approval_fixture.h"

#include "approval/cancellation.h"
#include "posting/approval/cancellation.h"
#include "approval/frmreceiptcancel.h"
#include "posting/vouchers.h"

#include <QLineEdit>
#include <QPushButton>

using namespace approvaltest;

namespace {

// A posted receipt through the automatic approval, which posts its voucher.
void postReceipt(db::Connection& c, const QString& billNo)
{
    // The approval runs inside a transaction opened here, and its rows are kept by the commit
    // below. ASSERT_TRUE needs a void function and on failure leaves this helper alone, before the
    // commit, while the calling test goes on.
    db::Transaction tx(c);
    ASSERT_TRUE(first::approveAutomaticallyIfNoPath("PU", billNo));
    tx.commit();
}

} // namespace

// Follows one receipt of 8 at 10 from posting to cancellation. Cancelling keeps the rows but moves
// their figures into the org columns and sets the live ones to 0, which is what takes the quantity
// out of stock.
TEST_F(ApprovalTest, CancellingPostedReceiptKeepsValuesDropsStockAndRefusesSecondTime)
{
    pendingDoc("GRN1", "PU", {{"I1", "B1", 8}});
    postReceipt(conn(), "GRN1");
    // The approval has no head rows to carry over, since pendingDoc writes none, so one is added
    // straight to the posted table to show that it is zeroed too.
    conn().execute("insert into StoreBillHd (billno, tc, hcode, amtval) values ('GRN1', 'PU', 'H1', 5)");
    ASSERT_DOUBLE_EQ(stock("I1"), 8);
    // The voucher has two rows of 80, one for each side. A credit lowers a ledger's balance, so
    // the supplier stands at -80.
    EXPECT_EQ(count("accounts", "billno = 'GRN1' and amt = 80"), 2);
    EXPECT_EQ(count("CLIENT", "code = 'SUPP' and balance = -80"), 1);

    ASSERT_TRUE(vqCOMMON::cancelStoreBill("GRN1", "PU", "wrong supplier", true));
    EXPECT_DOUBLE_EQ(stock("I1"), 0);
    EXPECT_EQ(count("StoreBill", "billno = 'GRN1' and billcancel = 1 and amt = 0 and orgamt = 80 and orgramt = 80 and "
                                 "canceluser = 'clerk' and cancelreason = 'wrong supplier' and canceldate is not null"),
              1);
    // With qty at 0 the line adds nothing to the stock sum, yet the 8 received can still be read
    // from orgqty.
    EXPECT_EQ(count("StoreBillTr", "billno = 'GRN1' and qty = 0 and orgqty = 8 and orgamt = 80"), 1);
    EXPECT_EQ(count("StoreBillHd", "billno = 'GRN1' and amtval = 0 and orgamtval = 5"), 1);
    // The pending twin is marked cancelled as well, but its status stays 1 because it had been
    // approved; a receipt cancelled before approval ends at 2 instead.
    EXPECT_EQ(count("VQStore_SBillDoc", "billno = 'GRN1' and billcancel = 1 and status = 1 and orgamt = 80"), 1);
    // The receipt's voucher goes with it and the balances are as before it.
    EXPECT_EQ(count("accounts", "billno = 'GRN1'"), 0);
    EXPECT_EQ(count("CLIENT", "balance <> 0"), 0);

    // A second cancellation is refused and the kept values stay.
    script().clearRecords();
    // The refusal matters for the data: running the move again would copy the zeros over the kept
    // figures and replace the first reason with "again".
    EXPECT_FALSE(vqCOMMON::cancelStoreBill("GRN1", "PU", "again", true));
    EXPECT_EQ(script().lastMessage().text, "This document is already canceled");
    EXPECT_EQ(count("StoreBill", "billno = 'GRN1' and orgamt = 80 and cancelreason = 'wrong supplier'"), 1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'GRN1' and orgqty = 8"), 1);
}

// Runs four kinds of document through their own cancel functions. Each must set its own state
// fields, keep the old figures and refuse a second call with false.
TEST_F(ApprovalTest, CancellationOfEachFamilySetsItsStateOnce)
{
    pendingDoc("GRN2", "PU", {{"I1", "B1", 3}});
    ASSERT_TRUE(first::cancelUnapprovedReceipt("GRN2", "PU", "", true));
    // The receipt was never approved, so only the pending tables are involved: 3 * 10 = 30 moves
    // to orgamt and status goes from 0 to 2. An empty reason is accepted and stored as empty text.
    EXPECT_EQ(count("VQStore_SBillDoc", "billno = 'GRN2' and status = 2 and billcancel = 1 and orgamt = 30 and "
                                        "amt = 0 and cancelreason = ''"),
              1);
    EXPECT_EQ(count("VQStore_SbillDoctr", "billno = 'GRN2' and qty = 0 and orgqty = 3"), 1);
    EXPECT_FALSE(first::cancelUnapprovedReceipt("GRN2", "PU", "again", true));

    pendingDoc("SI1", "SI", {{"I1", "B1", 2}});
    ASSERT_TRUE(first::cancelStoreIssue("SI1", "SI", "not needed", true));
    // A store issue keeps status 0 when cancelled, so billcancel is what tells it from a pending
    // one, not the status as for a receipt.
    EXPECT_EQ(count("VQStore_SBillDoc", "billno = 'SI1' and status = 0 and billcancel = 1"), 1);
    EXPECT_FALSE(first::cancelStoreIssue("SI1", "SI", "again", true));

    // The amounts 50, 55, 5 and 2 all differ, so a figure kept in the wrong org column would fail
    // the check below.
    conn().execute("insert into DocOrder (billno, tc, acode, amt, ramt, staxamt, cartage, gcode, poStatus) values "
                   "('PO1', 'PE', 'SUPP', 50, 55, 5, 2, 'S1', 0)");
    conn().execute("insert into DocOrdertr (billno, tc, Icode, QTY, Rate, amt) values ('PO1', 'PE', 'I1', 5, 10, 50)");
    ASSERT_TRUE(first::cancelPurchaseOrder("PO1", "PE", "late", true));
    EXPECT_EQ(count("DocOrder", "billno = 'PO1' and poStatus = 2 and amt = 0 and orgamt = 50 and orgramt = 55 and "
                                "staxamt = 0 and orgstaxamt = 5 and orgcartage = 2"),
              1);
    // Order lines lose their rate as well as their quantity, and both are kept: 5 in orgqty and 10
    // in orgrate.
    EXPECT_EQ(count("DocOrdertr", "billno = 'PO1' and qty = 0 and rate = 0 and orgqty = 5 and orgrate = 10"), 1);
    EXPECT_FALSE(first::cancelPurchaseOrder("PO1", "PE", "again", true));

    // The same indent is put in both tables under one number and type, because one call has to
    // cancel the pair.
    conn().execute("insert into INDENTM_DOCUMENT (BillNo, tc, IndTo, gcode, userid, ramt, indentStatus) values "
                   "('IND1', 'II', 'S9', 'S1', 'clerk', 40, 1)");
    conn().execute("insert into INDENTM (BillNo, tc, IndTo, gcode, userid, ramt, indentStatus) values "
                   "('IND1', 'II', 'S9', 'S1', 'clerk', 40, 1)");
    // True here means that the call was not refused, not that a row was changed; the count on the
    // next line is what shows that nothing was cancelled.
    EXPECT_TRUE(first::cancelIndent("IND1", "XX", "no pair", true));   // matches no row
    EXPECT_EQ(count("INDENTM", "billcancel = 1"), 0);
    // The right number and type reach both tables. indentStatus moves from 1 to 2, and the 40 in
    // ramt is kept in orgramt.
    ASSERT_TRUE(first::cancelIndent("IND1", "II", "dup", true));
    EXPECT_EQ(count("INDENTM", "billcancel = 1 and indentStatus = 2 and orgramt = 40 and ramt = 0"), 1);
    EXPECT_EQ(count("INDENTM_DOCUMENT", "billcancel = 1 and indentStatus = 2"), 1);
    EXPECT_FALSE(first::cancelIndent("IND1", "II", "again", true));
}

TEST_F(ApprovalTest, CashSaleCancellationKeepsEveryTotalAndRemovesVoucher)
{
    // Each total has a value of its own, including the negative roundup of -2, so the checks after
    // the cancellation tell every column from the others and show that the sign survives.
    conn().execute("insert into StoreBill (billno, tc, gcode, amt, ramt, gtot, staxamt, billgrossamt, billdiscount, "
                   "roundup) values ('SA1', 'SA', 'S1', 100, 98, 105, 5, 110, 10, -2)");
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, qty, amt, amtaftertax) values "
                   "('SA1', 'SA', 'I', 'I1', 'S1', 4, 100, 105)");
    VoucherLines v;
    // One debit and one credit of 98 make a balanced voucher, the figure being the bill's ramt.
    // The debit raises CASH from 0 to 98.
    for (const auto& [drcr, acode] : {std::pair{"D", "CASH"}, std::pair{"C", "SALES"}}) {
        voucher l;
        l.vcode = "SA1";
        l.drcr = QString::fromLatin1(drcr);
        l.acode = QString::fromLatin1(acode);
        l.amt = 98;
        l.billno = "SA1";
        l.tc = "SA";
        l.vdate = "02/04/2024";
        v << l;
    }
    // The voucher is saved under the same number and type as the bill, which ties the two together
    // when the sale is cancelled. The balance of 98 is checked first, so that the 0 found later
    // proves a reversal.
    ASSERT_TRUE(common::saveVouchers(v, {}, "SA1", "SA"));
    ASSERT_DOUBLE_EQ(number("select balance from CLIENT where code = 'CASH'"), 98);

    ASSERT_TRUE(first::cancelSaleReceipt("SA1", "SA", "returned", true)) << messages().join("\n").toStdString();
    EXPECT_EQ(count("StoreBill", "billno = 'SA1' and gtot = 0 and orggtot = 105 and orgstaxamt = 5 and "
                                 "orgbillgrossamt = 110 and orgbilldiscount = 10 and orgroundup = -2 and orgamt = 100"),
              1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'SA1' and amtaftertax = 0 and orgamtaftertax = 105"), 1);
    EXPECT_EQ(count("accounts", "billno = 'SA1'"), 0);
    EXPECT_DOUBLE_EQ(number("select balance from CLIENT where code = 'CASH'"), 0);
    EXPECT_DOUBLE_EQ(stock("I1"), 0);
}

// Checks that a cancellation is all or nothing, by letting a trigger break it on the lines of the
// pending twin after the receipt has been posted.
TEST_F(ApprovalTest, FailedCancellationChangesNothingAndRaises)
{
    pendingDoc("GRN1", "PU", {{"I1", "B1", 8}});
    postReceipt(conn(), "GRN1");
    // The pending twin's update fails half-way: everything before it is undone.
    if (vqtest::onPostgres()) {
        // PostgreSQL needs the function first and "for each row" spelled out, since its default is
        // once per statement. The other branch can leave it out, as SQLite triggers always run per
        // row. Both are created after posting, so only updates from here on fail.
        conn().execute("create or replace function vq_fail_upd() returns trigger language plpgsql as "
                       "$$ begin raise exception 'forced failure'; end $$");
        conn().execute("create trigger vq_fail_upd before update on VQStore_SbillDoctr for each row execute function "
                       "vq_fail_upd()");
    } else {
        conn().execute("create trigger vq_fail_upd before update on VQStore_SbillDoctr begin select raise(abort, "
                       "'forced failure'); end");
    }
    try {
        vqCOMMON::cancelStoreBill("GRN1", "PU", "x", true);
        // Reached only when the call returns normally, which must count as a failure. The try
        // block is used because the number and text of the error are checked too; an exception of
        // another type is not caught here and fails the test.
        ADD_FAILURE() << "no error raised";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 1122);
        EXPECT_EQ(e.description(), "Error in Saving Transaction");
    }
    EXPECT_EQ(count("StoreBill", "billcancel = 1"), 0);
    EXPECT_DOUBLE_EQ(stock("I1"), 8);
    // Level 0 shows that the failed call left no transaction open, which would otherwise swallow
    // the statements that come after it.
    EXPECT_EQ(conn().transactionLevel(), 0);
}

// Deletion differs from cancellation: the posted rows themselves go, with no org figures left
// behind, and the voucher's effect on both ledgers is taken back.
TEST_F(ApprovalTest, DeletingStoreBillRemovesVoucherStockAndHeads)
{
    pendingDoc("GRN1", "PU", {{"I1", "B1", 8}});
    postReceipt(conn(), "GRN1");
    conn().execute("insert into StoreBillHd (billno, tc, hcode, amtval) values ('GRN1', 'PU', 'H1', 5)");
    // Confirms the starting point of -80, so the zero balances below cannot pass merely because no
    // voucher was ever posted.
    ASSERT_DOUBLE_EQ(number("select balance from CLIENT where code = 'SUPP'"), -80);

    ASSERT_TRUE(first::deleteStoreBill("GRN1", "PU", ""));
    EXPECT_EQ(count("StoreBill", "billno = 'GRN1'"), 0);
    EXPECT_EQ(count("StoreBillTr", "billno = 'GRN1'"), 0);
    EXPECT_EQ(count("StoreBillHd", "billno = 'GRN1'"), 0);
    EXPECT_EQ(count("accounts", "billno = 'GRN1'"), 0);
    EXPECT_DOUBLE_EQ(number("select balance from CLIENT where code = 'SUPP'"), 0);
    EXPECT_DOUBLE_EQ(number("select balance from CLIENT where code = 'PURCH'"), 0);
    EXPECT_DOUBLE_EQ(stock("I1"), 0);
    // The pending twin and the approval rows stay.
    EXPECT_EQ(count("VQStore_SBillDoc", "billno = 'GRN1'"), 1);
    // The one row was written by the automatic approval in postReceipt; the test adds none itself.
    EXPECT_EQ(count("Store_Approval", "Refno = 'GRN1'"), 1);
}

TEST_F(ApprovalTest, ConfirmationAsksThenReasonDialogCancels)
{
    pendingDoc("GRN5", "PU", {{"I1", "B1", 2}});
    // The answer is queued before the call, because the question is asked and answered inside it.
    // With No the reason dialog is not scripted, and the receipt must stay at status 0.
    script().answerMsg(ui::MsgResult::No);
    EXPECT_FALSE(first::confirmCancelGrn("GRN5", "PU"));
    EXPECT_EQ(script().lastMessage().text, "Are you sure you want to cancel the Bill GRN5");
    EXPECT_EQ(status("GRN5", "PU"), 0);

    script().answerMsg(ui::MsgResult::Yes);
    // The handler plays the user while the dialog is open, finding its widgets by object name, so
    // renaming one of them breaks this test. The reason typed here must reach cancelreason.
    script().onModal("frmUnApprovedReciptCancel", [](QDialog* d) {
        d->findChild<QLineEdit*>("txtreasion")->setText("damaged");
        d->findChild<QPushButton*>("Command1")->click();
        return 1;
    });
    EXPECT_TRUE(first::confirmCancelGrn("GRN5", "PU"));
    EXPECT_EQ(script().lastMessage().text, "Bill is canceled successfully");
    EXPECT_EQ(count("VQStore_SBillDoc", "billno = 'GRN5' and status = 2 and cancelreason = 'damaged'"), 1);

    // Exit in the dialog cancels nothing.
    pendingDoc("GRN6", "PU", {{"I1", "B1", 2}});
    script().answerMsg(ui::MsgResult::Yes);
    script().onModal("frmUnApprovedReciptCancel", [](QDialog* d) {
        d->findChild<QPushButton*>("Command2")->click();
        return 0;
    });
    // Yes to the question is not enough: leaving the dialog through Command2 makes the whole call
    // return false and the receipt stays pending.
    EXPECT_FALSE(first::confirmCancelGrn("GRN6", "PU"));
    EXPECT_EQ(status("GRN6", "PU"), 0);

    // A second cancellation through the dialog is refused and reported.
    script().answerMsg(ui::MsgResult::Yes);
    script().onModal("frmUnApprovedReciptCancel", [](QDialog* d) {
        d->findChild<QPushButton*>("Command1")->click();
        return 1;
    });
    // GRN5 already has status 2 from the first part. The answers are the same Yes and Command1 as
    // before, so the false result comes from the state of the document alone.
    EXPECT_FALSE(first::confirmCancelGrn("GRN5", "PU"));
    EXPECT_EQ(script().lastMessage().text, "Unable to cancel the Bill");
}
