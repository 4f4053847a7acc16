// The purchase return routines on the database: the stock held per item and
// batch inside the save, numbers under concurrency, a failed save that
// leaves nothing, and delete and renumber touching the return's own rows
// only.
#include "purchasereturn_fixture.h"

#include "common/utility.h"
#include "posting/stockguard.h"

namespace purchasereturntest {
namespace {

TEST_F(PurchaseReturnTest, StockOfEachBatchHeldWithItsLinesTogether)
{
    struct Case {
        const char* name;
        QList<Line> lines;
        bool saved;
    };
    // The fixture holds 10 of B1, 5 of B2 and 8 of N1, which has no batches. The third case is the
    // one a check line by line would miss: each 3 fits into 5, but together they are 6.
    const Case cases[] = {
        {"whole batch", {{"I1", "B1", 10, 20}}, true},
        {"one above the batch", {{"I1", "B1", 11, 20}}, false},
        {"two lines of one batch above it", {{"I1", "B2", 3, 20}, {"I1", "B2", 3, 20}}, false},
        {"two batches, each within", {{"I1", "B1", 6, 20}, {"I1", "B2", 5, 20}}, true},
        {"item without batches within", {{"N1", "", 8, 5}}, true},
        {"item without batches above", {{"N1", "", 9, 5}}, false},
        {"batch nobody received", {{"I1", "B9", 1, 20}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        billing::BillDoc d = returnDoc(c.lines);
        bool refused = false;
        try {
            // The expected result is Saved even in the cases to be refused, because a shortage
            // arrives as an exception and skips the comparison.
            EXPECT_EQ(int(purchasereturn::savePurchaseReturn(d)), int(billing::SaveResult::Saved));
        } catch (const posting::StockRefused&) {
            refused = true;
        }
        EXPECT_EQ(refused, !c.saved);
        // A refused return must leave neither its head nor its voucher. A saved one has one head
        // and two account rows.
        EXPECT_EQ(count("StoreBill", "billno = ? and tc = 'PR'", {d.billno}), c.saved ? 1 : 0);
        EXPECT_EQ(count("accounts", "billno = ? and tc = 'PR'", {d.billno}), c.saved ? 2 : 0);
        // Back to the received stock for the next case.
        vqtest::fixture(conn())->execute("delete from StoreBillTr where tc = 'PR'");
        // Lines, heads and account rows all go, so each case starts from the full receipts and
        // their order does not matter.
        conn().execute("delete from StoreBill where tc = 'PR'");
        conn().execute("delete from accounts");
    }
}

// A supplier takes back only what its own receipts brought in, less what
// earlier returns to it took, whatever the store holds from others.
TEST_F(PurchaseReturnTest, EachBatchGoesBackOnlyToTheSupplierThatBroughtIt)
{
    // The second supplier whose receipts share batch B1 and item N1 with SUPP, so that the store's
    // total and a supplier's share differ.
    conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('SUPP2', 'Other supplier', 'GR', "
                   "'SG', 0)");
    // B1: 10 from SUPP (fixture) and 5 from SUPP2; B7 only from SUPP2.
    receive("GRB0000001", {{"I1", "B1", 5, 20}, {"I1", "B7", 4, 20}, {"N1", "", 2, 5}}, "SUPP2");
    struct Case {
        const char* name;
        const char* supplier;
        QList<Line> lines;
        bool saved;
    };
    // The cases build on each other, with no clean-up between them. B1 starts at 15: SUPP2 may not
    // return 6 of its 5, then returns 5, then not even 1 more although 10 are still in the store.
    // Those 10 go back to SUPP. Reordering the cases changes what they expect.
    const Case cases[] = {
        {"a batch only another supplier delivered", "SUPP", {{"I1", "B7", 1, 20}}, false},
        {"more of a batch than the supplier delivered", "SUPP2", {{"I1", "B1", 6, 20}}, false},
        {"all the supplier delivered of a batch", "SUPP2", {{"I1", "B1", 5, 20}}, true},
        {"earlier returns count", "SUPP2", {{"I1", "B1", 1, 20}}, false},
        {"the other supplier's share stays its own", "SUPP", {{"I1", "B1", 10, 20}}, true},
        {"item without batches above the supplier's share", "SUPP2", {{"N1", "", 3, 5}}, false},
        {"item without batches within the supplier's share", "SUPP2", {{"N1", "", 2, 5}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        billing::BillDoc d = returnDoc(c.lines);
        d.acode = QString::fromLatin1(c.supplier);
        bool refused = false;
        try {
            EXPECT_EQ(int(purchasereturn::savePurchaseReturn(d)), int(billing::SaveResult::Saved));
        } catch (const posting::StockRefused& e) {
            refused = true;
            // The wording separates this refusal from a plain shortage. In the first case the
            // store holds 4 of B7 and only 1 is asked for, so the supplier's share alone stands in
            // the way.
            EXPECT_TRUE(e.description().contains(QStringLiteral("received from the supplier"))) << e.description().toStdString();
        }
        EXPECT_EQ(refused, !c.saved);
        EXPECT_EQ(count("StoreBill", "billno = ? and tc = 'PR'", {d.billno}), c.saved ? 1 : 0);
    }
    // B1: 10 + 5 received - 5 to SUPP2 - 10 to SUPP = 0. B7 keeps its 4, as its only return was
    // refused.
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 0);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B7"), 4);
}

// A returned batch carries the expiry it came in with, an expired one too.
TEST_F(PurchaseReturnTest, ReturnLineStoresTheBatchExpiry)
{
    receive("GRB0000001", {{"I1", "B8", 3, 20}}, QStringLiteral("SUPP"), QDate(2024, 1, 31));
    // No expiry is given to the return, so the date read back below can only have come from the
    // receipt. The line without a batch is there to show that it doesn't disturb the other.
    billing::BillDoc d = returnDoc({{"I1", "B8", 3, 20}, {"N1", "", 1, 5}});
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(d)), int(billing::SaveResult::Saved));
    const QDateTime stored = common::toDate(
        conn().scalar("select expdt from StoreBillTr where billno = ? and tc = 'PR' and codefld1 = 'B8'", {d.billno}),
        common::zeroDate());
    EXPECT_EQ(stored.date(), QDate(2024, 1, 31));
}

TEST_F(PurchaseReturnTest, SavedAgainReplacesItsLinesAndTakesStockOnce)
{
    billing::BillDoc d = returnDoc({{"I1", "B1", 4, 20}});
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(d)), int(billing::SaveResult::Saved));
    // The whole batch: the return's own 4 do not count against it.
    d.lines[0].QTY = 10;
    // The test sets the amounts itself, so they must follow the quantity: 10 x 20 = 200.
    d.lines[0].amt = 200;
    d.gtot = d.amt = d.ramt = 200;
    // Saved under the same number, the document counts as an edit of its own return and not as a
    // clash. If its earlier 4 still counted, only 6 would be free and the 10 would be refused.
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(d)), int(billing::SaveResult::Saved));
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 0);
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PR'", {d.billno}), 1);
    // Both voucher rows carry the new 200, where the first save posted 4 x 20 = 80.
    EXPECT_EQ(count("accounts", "billno = ? and tc = 'PR' and amt = 200", {d.billno}), 2);
}

TEST_F(PurchaseReturnTest, NumberSavedByAnotherDesk)
{
    billing::BillDoc first = returnDoc({{"I1", "B1", 1, 20}});
    billing::BillDoc second = returnDoc({{"I1", "B1", 1, 20}});
    // A precondition: reading the next number does not reserve it, so two documents made before
    // either save share one. Without that the test would prove nothing.
    ASSERT_EQ(first.billno, second.billno);
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(first)), int(billing::SaveResult::Saved));
    // Drawn from the store series: the next free number.
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(second)), int(billing::SaveResult::Saved));
    // The new number is written back into the caller's document, which is how a caller learns
    // under which number its return was saved.
    EXPECT_EQ(second.billno, "PRA0000002");
    // Typed: refused, nothing written.
    billing::BillDoc typed = returnDoc({{"I1", "B1", 1, 20}});
    typed.billno = first.billno;
    typed.numberFromSeries = false;
    // A taken number comes back as a result, not as an exception, unlike a stock refusal.
    EXPECT_EQ(int(purchasereturn::savePurchaseReturn(typed)), int(billing::SaveResult::NumberTaken));
    EXPECT_EQ(count("StoreBill", "tc = 'PR'"), 2);
    // 10 - 1 - 1 = 8: the refused third return took nothing.
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 8);
}

TEST_F(PurchaseReturnTest, FailedVoucherLeavesNothing)
{
    billing::BillDoc d = returnDoc({{"I1", "B1", 2, 20}});
    // The stock is sufficient, so the save gets past that check and fails on the voucher.
    d.saleac.clear();   // a voucher line without its ledger
    EXPECT_THROW(purchasereturn::savePurchaseReturn(d), vb::Error);
    // Head, lines and account rows are each counted, because a save that was only partly undone
    // could leave rows in one table and not in the others.
    EXPECT_EQ(count("StoreBill", "tc = 'PR'"), 0);
    EXPECT_EQ(count("StoreBillTr", "tc = 'PR'"), 0);
    EXPECT_EQ(count("accounts"), 0);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 10);
}

TEST_F(PurchaseReturnTest, DeleteRemovesOwnCashVoucherOnly)
{
    // Names CASH as the cash account. The update further down picks the cash row of the voucher by
    // this code.
    gSettings.add(common::syprop{QStringLiteral("syispaylc"), QStringLiteral("CASH"), QStringLiteral("syispaylc")});
    for (bool foreignEntry : {false, true}) {
        SCOPED_TRACE(foreignEntry ? "code taken by another document" : "own cash voucher");
        billing::BillDoc d = returnDoc({{"I1", "B1", 2, 20}});
        // Together with the cash flag this makes the save write a cash voucher (tc 'CR') beside
        // the return's own voucher, and keep its code in vcodecash of the head.
        d.paymentModeShown = true;
        d.cash = true;
        ASSERT_EQ(int(purchasereturn::savePurchaseReturn(d)), int(billing::SaveResult::Saved));
        const QString cash = value("select vcodecash from StoreBill where billno = ?", {d.billno}).toString().trimmed();
        ASSERT_FALSE(cash.isEmpty());
        EXPECT_EQ(count("accounts", "vcode = ? and tc = 'CR' and billno = ?", {cash, d.billno}), 2);
        // Moves one of the two cash rows to another document while the voucher code stays the
        // same, so the code alone no longer proves that the voucher belongs to this return.
        if (foreignEntry)
            conn().execute("update accounts set billno = 'OTHER' where vcode = ? and acode = 'CASH'", {cash});
        ASSERT_TRUE(purchasereturn::deletePurchaseReturn(d.billno)) << messages().join('|').toStdString();
        // With a foreign row under the code, the delete leaves the whole cash voucher alone: one
        // row still under this return's number and one under OTHER. The return's own voucher goes
        // in both rounds.
        EXPECT_EQ(count("accounts", "billno = ?", {d.billno}), foreignEntry ? 1 : 0);
        EXPECT_EQ(count("accounts", "billno = 'OTHER'"), foreignEntry ? 1 : 0);
        EXPECT_EQ(count("StoreBill", "billno = ?", {d.billno}), 0);
        EXPECT_DOUBLE_EQ(batchStock("I1", "B1"), 10);
        // The second round leaves those two cash rows behind, and they must not be counted again.
        conn().execute("delete from accounts");
    }
}

TEST_F(PurchaseReturnTest, RenumberRefusals)
{
    billing::BillDoc a = returnDoc({{"I1", "B1", 1, 20}});
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(a)), int(billing::SaveResult::Saved));
    // Made only after the first return is saved, so it draws a different number and gives the
    // rename an existing number to run into.
    billing::BillDoc b = returnDoc({{"I1", "B1", 1, 20}});
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(b)), int(billing::SaveResult::Saved));
    QString message;
    EXPECT_FALSE(purchasereturn::renumberPurchaseReturn(a.billno, b.billno, message));
    EXPECT_EQ(message, "Sorry this number already exists");
    // Spaces alone count as no number. The next call names a return that doesn't exist, so there
    // is nothing to rename.
    EXPECT_FALSE(purchasereturn::renumberPurchaseReturn(a.billno, "  ", message));
    EXPECT_FALSE(purchasereturn::renumberPurchaseReturn("NOPE", "X1", message));
    // The same rename to a free number is now refused only because the current store group is not
    // the one the return was saved in.
    gStoreGroup = QStringLiteral("S2");
    EXPECT_FALSE(purchasereturn::renumberPurchaseReturn(a.billno, "X1", message));
    EXPECT_EQ(message, "Store Group mismatch");
    // Both returns still stand under their old numbers after the four refusals.
    EXPECT_EQ(count("StoreBill", "billno in (?, ?)", {a.billno, b.billno}), 2);
}

TEST_F(PurchaseReturnTest, QuoteInTypedNumberIsData)
{
    billing::BillDoc d = returnDoc({{"I1", "B1", 1, 20}});
    d.billno = QStringLiteral("X'; drop table StoreBill; --");
    // Cut to 10 characters, the number is "X'; drop t". The quote survives the cut, and it alone
    // would break a statement that had the number pasted into its text.
    d.billno.truncate(10);
    // Marked as typed, so the save must keep the number exactly as it is and not draw one from the
    // series.
    d.numberFromSeries = false;
    ASSERT_EQ(int(purchasereturn::savePurchaseReturn(d)), int(billing::SaveResult::Saved));
    billing::BillDoc back;
    ASSERT_TRUE(purchasereturn::readPurchaseReturn(d.billno, back));
    EXPECT_EQ(back.lines.size(), 1);
    QString message;
    // The new number holds a quote too, so the rename is tried with one on both sides, and the
    // delete then has to find the return by it.
    EXPECT_TRUE(purchasereturn::renumberPurchaseReturn(d.billno, "Y'1", message)) << message.toStdString();
    EXPECT_TRUE(purchasereturn::deletePurchaseReturn("Y'1"));
    EXPECT_EQ(count("StoreBill", "tc = 'PR'"), 0);
}

} // namespace
} // namespace purchasereturntest
