// Numbering, rounding, stock and receipt rules of the transfer saves.
#include "transfers_fixture.h"

#include "posting/approval/approval.h"

using namespace transfertest;

// Numbers continue one series over the posted and the pending documents,
// in both saves.
TEST_F(TransferTest, NumbersCountPostedAndPendingTransfers)
{
    conn().execute("insert into StoreBill (billno, tc, gcode) values ('SIA0000005', 'SI', 'S1')");
    conn().execute("insert into VQStore_SBillDoc (billno, tc, gcode, status, billcancel) values "
                   "('SIA0000007', 'SI', 'S1', 0, 0)");
    const auto pending = transfers::savePendingTransfer(header("SI", "S2"), {line("N1", 1, 2)}, true);
    ASSERT_TRUE(pending.ok) << pending.message.toStdString();
    EXPECT_EQ(pending.billNo, "SIA0000008");
    const auto posted = transfers::saveApprovedIssue(header("SI", "S2"), {line("N1", 1, 2)}, true);
    ASSERT_TRUE(posted.ok) << posted.message.toStdString();
    EXPECT_EQ(posted.billNo, "SIA0000009");

    // A store without a prefix for the code saves nothing.
    conn().execute("update VqStore set SI = '' where code = 'S1'");
    const auto none = transfers::savePendingTransfer(header("SI", "S2"), {line("N1", 1, 2)}, true);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.message, "Transaction No cannot be left blank");
    EXPECT_EQ(count("VQStore_SBillDoc"), 2);
}

// Quantities keep the setting's places (one here; more are refused, see the
// stock guard tests) and the amount, rounded to the currency's two places,
// follows the quantity, in the lines and in the header.
TEST_F(TransferTest, AmountsFollowTheQuantity)
{
    setSetting("syimdecimal", "1");
    struct Case {
        bool posted;
        double qty;
        double rate;
        double savedQty;
        double savedAmt;
    };
    for (const Case& c : {Case{false, 2.4, 2.5, 2.4, 6}, Case{true, 2.6, 1.25, 2.6, 3.25}, Case{true, 1, 0.333, 1, 0.33}}) {
        const auto r = c.posted ? transfers::saveApprovedIssue(header("SI", "S2"), {line("N1", c.qty, c.rate)}, true)
                                : transfers::savePendingTransfer(header("SI", "S2"), {line("N1", c.qty, c.rate)}, true);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        const QString lines = c.posted ? "StoreBillTr" : "VQStore_SbillDoctr";
        const QString heads = c.posted ? "StoreBill" : "VQStore_SBillDoc";
        EXPECT_DOUBLE_EQ(number("select qty from " + lines + " where billno = ?", {r.billNo}), c.savedQty);
        EXPECT_DOUBLE_EQ(number("select amt from " + lines + " where billno = ?", {r.billNo}), c.savedAmt);
        EXPECT_DOUBLE_EQ(number("select amt from " + heads + " where billno = ?", {r.billNo}), c.savedAmt);
    }
}

// The stock check of an issue counts what pending issues hold, for batches
// and for items, and leaves the document's own lines out on an edit.
TEST_F(TransferTest, PendingIssuesCountInTheStockCheck)
{
    const auto first = transfers::savePendingTransfer(header("SI", "S2"), {line("I1", 6, 5, "B1")}, true);
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    const auto second = transfers::savePendingTransfer(header("SI", "S2"), {line("I1", 5, 5, "B1")}, true);
    EXPECT_FALSE(second.ok);
    ASSERT_TRUE(second.shortage.has_value());
    EXPECT_DOUBLE_EQ(second.shortage->available, 4);
    EXPECT_EQ(count("VQStore_SBillDoc"), 1);
    // Editing the first may keep all it holds.
    auto edit = header("SI", "S2");
    edit.billNo = first.billNo;
    EXPECT_TRUE(transfers::savePendingTransfer(edit, {line("I1", 10, 5, "B1")}, false).ok);
    // The approved-issue form sees the pending hold too.
    const auto posted = transfers::saveApprovedIssue(header("SI", "S2"), {line("I1", 1, 5, "B1")}, true);
    EXPECT_FALSE(posted.ok);
    EXPECT_EQ(count("StoreBill"), 0);
}

// With an approval path on receipts two pending receipts of one issue may
// wait side by side, but only the first approval posts one.
TEST_F(TransferTest, OnlyOneReceiptOfAnIssueIsApproved)
{
    const auto issue = transfers::saveApprovedIssue(header("SI", "S2"), {line("N1", 4, 2)}, true);
    ASSERT_TRUE(issue.ok) << issue.message.toStdString();
    conn().execute("insert into Store_Appdeptr (Appcode, Role, Apptype) values ('RS', 'STORE', 'CHECK')");
    login("S2", "approver", "USER");
    const auto a = transfers::savePendingTransfer(header("RS", "S1", issue.billNo), {line("N1", 4, 2)}, true);
    ASSERT_TRUE(a.ok);
    // A second receipt of what the first already holds is refused when saved.
    const auto refused = transfers::savePendingTransfer(header("RS", "S1", issue.billNo), {line("N1", 4, 2)}, true);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains("cannot be received more")) << refused.message.toStdString();
    EXPECT_FALSE(a.approved);
    auto approveDoc = [](const QString& number) {
        QList<approval::Step> steps = approval::loadSteps("RS", number);
        for (auto& s : steps)
            s.approved = true;
        return approval::saveApprovals("RS", number, 0, steps);
    };
    EXPECT_EQ(approveDoc(a.billNo), approval::SaveOutcome::Saved);
    // A second receipt that got into the pending table anyway is refused when approved.
    conn().execute("insert into VQStore_SBillDoc (billno, gcode, IssueNo, acode, storedate, tc, status, billcancel, RI) "
                   "values ('RSB0000099', 'S2', ?, 'S1', ?, 'RS', 0, 0, 'R')",
                   {issue.billNo, conn().toBindValue(QDateTime(QDate(2024, 4, 10), QTime(0, 0)))});
    conn().execute("insert into VQStore_SbillDoctr (billno, sno, tc, RI, icode, qty, rate, amt, gcode, storedate) "
                   "values ('RSB0000099', 1, 'RS', 'R', 'N1', 4, 2, 8, 'S2', ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 10), QTime(0, 0)))});
    transfers::SaveResult b;
    b.billNo = QStringLiteral("RSB0000099");
    EXPECT_EQ(approveDoc(b.billNo), approval::SaveOutcome::Failed);
    EXPECT_EQ(count("StoreBill", "tc = 'RS'"), 1);
    EXPECT_DOUBLE_EQ(stock("S2", "N1"), 4);
    EXPECT_EQ(text("select status from VQStore_SBillDoc where billno = ?", {b.billNo}), "0");
}

// Edits of pending transfers: an approved or cancelled one is refused, the
// header and lines of a pending one are replaced.
TEST_F(TransferTest, OnlyPendingTransfersAreWrittenBack)
{
    const auto r = transfers::savePendingTransfer(header("SI", "S2"), {line("N1", 2, 2), line("N1", 1, 2)}, true);
    ASSERT_TRUE(r.ok);
    auto h = header("SI", "S2");
    h.billNo = r.billNo;
    ASSERT_TRUE(transfers::savePendingTransfer(h, {line("", 0, 0), line("N1", 3, 2)}, false).ok);
    EXPECT_EQ(count("VQStore_SbillDoctr", "billno = ?", {r.billNo}), 1);
    EXPECT_EQ(text("select sno from VQStore_SbillDoctr where billno = ?", {r.billNo}), "1");
    conn().execute("update VQStore_SBillDoc set status = 1 where billno = ?", {r.billNo});
    const auto refused = transfers::savePendingTransfer(h, {line("N1", 1, 2)}, false);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "This document is already approved");
    EXPECT_DOUBLE_EQ(number("select qty from VQStore_SbillDoctr where billno = ?", {r.billNo}), 3);
}

// Text typed by users reaches the database as data.
TEST_F(TransferTest, QuotesInTypedTextAreData)
{
    auto h = header("SI", "S'2;--", "IND'1");
    const auto r = transfers::savePendingTransfer(h, {line("N1", 1, 2)}, true);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(text("select pbillno from VQStore_SBillDoc where billno = ?", {r.billNo}), "IND'1");
    EXPECT_TRUE(transfers::receivableIssues("S1'; drop table StoreBill; --").isEmpty());
    EXPECT_EQ(count("StoreBill"), 0);
}
