// A failure anywhere in a document's save leaves the database exactly as it
// was: the writers run in the caller's transaction, or in their own.
#include "posting_fixture.h"

#include "platform/db/Cursor.h"
#include "platform/vb/VbError.h"
#include "posting/billlines.h"
#include "posting/vouchers.h"

#include <QtGlobal>

#include <functional>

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

// The messages Qt's drivers write while it lives.
class DriverWords {
public:
    DriverWords() : m_before(qInstallMessageHandler(&DriverWords::take)) { words().clear(); }
    ~DriverWords() { qInstallMessageHandler(m_before); }
    static QStringList& words()
    {
        static QStringList w;
        return w;
    }

private:
    static void take(QtMsgType, const QMessageLogContext&, const QString& m) { words() << m; }
    QtMessageHandler m_before;
};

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

// A save the server refuses part-way (its transaction spoilt until rolled
// back) frees its statements after the rollback, not before: the driver
// writes no "Unable to free statement" and the connection saves again,
// its kept statements still sound.
TEST_F(PostingTest, ARefusedSaveFreesItsStatementsAfterTheRollback)
{
    // The site layout's guard takes no check of anyone's own on the ledger.
    if (!vqtest::onSiteLayout())
        forceFailureOn("StoreBillTr");
    forceFailureOn("billtr");
    giveStock({"I1", "I2", "I3"});
    const QString insert = QStringLiteral("insert into billtr (billno, tc, icode, qty) values (?, 'SI', ?, 1)");
    const struct {
        const char* name;
        std::function<void()> save;
    } saves[] = {
        {"a document refused at its 26th line, of the ledger or else of the bill",
         [&] {
             db::Transaction tx(conn());
             QString tc;
             ItemLines doc = fiftyLines("SI0000003", "BOOM");
             vqCOMMON::postItemVoucher(doc, tc);
             common::saveBillLines(doc, {}, tc);
             tx.commit();
         }},
        {"a bound statement refused in a save without statement fences",
         [&] {
             db::Transaction tx(conn());
             db::StatementFenceOff off(conn());
             conn().execute(insert, {QStringLiteral("R1"), QStringLiteral("I1")});
             conn().execute(insert, {QStringLiteral("R2"), QStringLiteral("BOOM")});
             tx.commit();
         }},
        {"the same with a bound cursor open beside it",
         [&] {
             db::Transaction tx(conn());
             db::StatementFenceOff off(conn());
             db::Cursor open(conn(), QStringLiteral("select icode from StoreBillTr where billno = ?"), {QStringLiteral("OPENING")});
             conn().execute(insert, {QStringLiteral("R3"), QStringLiteral("BOOM")});
             tx.commit();
         }},
    };
    const QStringList before = snapshotAll();
    for (const auto& k : saves) {
        SCOPED_TRACE(k.name);
        {
            DriverWords words;
            EXPECT_THROW(k.save(), vb::Error);
            EXPECT_EQ(conn().transactionLevel(), 0);
            EXPECT_EQ(DriverWords::words().filter(QStringLiteral("free statement")).join(QLatin1Char('\n')).toStdString(), "");
        }
        EXPECT_EQ(snapshotAll(), before);
    }
    // The kept statement runs again.
    DriverWords words;
    conn().execute(insert, {QStringLiteral("R4"), QStringLiteral("I1")});
    EXPECT_EQ(count("billtr", "billno = 'R4'"), 1);
    EXPECT_EQ(DriverWords::words().join(QLatin1Char('\n')).toStdString(), "");
}
