// A failure anywhere in a document's save leaves the database exactly as it
// was: the writers run in the caller's transaction, or in their own.
#include "posting_fixture.h"

#include "platform/vb/VbError.h"
#include "posting/billlines.h"
#include "posting/vouchers.h"

using namespace postingtest;

namespace {

ItemLines fiftyLines(const QString& billNo, const QString& broken = QString())
{
    ItemLines doc;
    for (int i = 0; i < 50; ++i) {
        itemtr l;
        l.billno = billNo;
        l.tc = "SI";
        l.ri = "I";
        l.Icode = i == 25 && !broken.isEmpty() ? broken : QStringLiteral("I%1").arg(1 + i % 3);
        l.QTY = 1 + i;
        l.Rate = 2;
        l.amt = 2 * (1 + i);
        l.idate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
        doc << l;
    }
    return doc;
}

} // namespace

// The stock writer alone: the old document stays whole when the new one fails
// at line 26, and the caller is told with error 1122.
TEST_F(PostingTest, FailedStockSaveLeavesLedgerAsBefore)
{
    QString tc;
    giveStock({"I1", "I2", "I3"});
    ItemLines doc = fiftyLines("SI0000001");
    ASSERT_TRUE(vqCOMMON::postItemVoucher(doc, tc));
    forceFailureOn("StoreBillTr");
    const QStringList before = snapshotAll();
    script().clearRecords();
    try {
        vqCOMMON::postItemVoucher(fiftyLines("SI0000001", "BOOM"), tc);
        ADD_FAILURE() << "the failing save reported success";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 1122);
        EXPECT_TRUE(e.description().startsWith("Error in Saving Store Entry"));
        // The failing statement is for the error log, not for the clerk.
        EXPECT_FALSE(e.description().contains("insert into", Qt::CaseInsensitive));
    }
    EXPECT_EQ(snapshotAll(), before);
    EXPECT_TRUE(script().records().empty());
}

// A whole document (ledger rows, bill lines with item balances, voucher) in
// the caller's transaction: a failure in any writer rolls all of it back,
// and the connection can save again afterwards.
TEST_F(PostingTest, FailedDocumentSaveInCallersTransactionLeavesNothing)
{
    forceFailureOn("billtr");
    giveStock({"I1", "I2", "I3"});
    auto saveDocument = [&](const QString& broken, double creditAmount) {
        db::Transaction tx(conn());
        QString tc;
        ItemLines doc = fiftyLines("SI0000002", broken);
        vqCOMMON::postItemVoucher(doc, tc);
        common::saveBillLines(doc, {}, tc);
        VoucherLines v{vline("SI001", "D", "PARTY", 2550, "SI0000002", "SI"),
                       vline("SI001", "C", "SALES", creditAmount, "SI0000002", "SI")};
        common::saveVouchers(v, {}, "SI0000002", "SI");
        tx.commit();
    };
    const QStringList before = snapshotAll();
    EXPECT_THROW(saveDocument("BOOM", 2550), vb::Error);      // bill line 26 fails
    EXPECT_EQ(snapshotAll(), before);
    EXPECT_THROW(saveDocument(QString(), 2549.99), vb::Error);  // voucher refused after the lines
    EXPECT_EQ(snapshotAll(), before);
    EXPECT_EQ(conn().transactionLevel(), 0);

    ASSERT_NO_THROW(saveDocument(QString(), 2550));
    EXPECT_EQ(count("StoreBillTr", "billno <> 'OPENING'"), 50);
    EXPECT_EQ(count("billtr"), 50);
    EXPECT_EQ(count("accounts"), 2);
    EXPECT_DOUBLE_EQ(stock("I1") + stock("I2") + stock("I3"), -1275);
    EXPECT_DOUBLE_EQ(itemBalance("I1") + itemBalance("I2") + itemBalance("I3"), -1275);
    EXPECT_DOUBLE_EQ(ledgerBalance("PARTY"), 2550);
}
