// Every statement that the posting core's saves send to the ledgers (stock
// lines, bill lines, item balances) finds its rows through an index on both
// engines: recorded while the saves run, then explained with their values;
// and so does the stock movement's read of one store's lines.
#include "posting_fixture.h"

#include "posting/balancetrust.h"
#include "posting/billlines.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"
#include "posting/stockcheck.h"
#include "posting/storestock.h"
#include "posting/vouchers.h"
#include "common/tablebuilder.h"
#include "common/vouchercode.h"
#include "reports/stock/StockMovement.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

#include "StatementPlans.h"

#include <QRegularExpression>

#include <memory>

namespace {

using postingtest::PostingTest;

// Run on a store never analysed (as one filled by saves alone is, on SQLite)
// and on one with the statistics of a large store.
class SavePlansTest : public PostingTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (!GetParam() && vqtest::onPostgres())
            GTEST_SKIP() << "the server analyses its tables itself";
        first::createStockIndexes();
        m_log = std::make_unique<vqtest::StatementLog>(conn());
    }
    void TearDown() override
    {
        m_log.reset();
        PostingTest::TearDown();
    }

    // Explains every recorded statement that filters one of the ledgers and
    // reports those that read a ledger whole.
    // A store document's save reads stock sums and its issued batches' expiries.
    // sumsByStockIndex: every stock sum reads a stock index alone (the
    // server, planning a sum per key of a table of keys whose values it
    // does not know, may take another index of the few test rows).
    void expectIndexed(const char* what, bool storeDocument = false, const QStringList& more = {},
                       bool sumsByStockIndex = true)
    {
        m_log->pause();
        const QStringList ledgers = QStringList{"storebilltr", "billtr", "item", "accounts"} + more;
        // A stock sum of an item (or one of its batches) in a store reads a
        // stock index alone, not the ledger's rows: every read of the ledger
        // in the statement, the stock rule's and the early check's reads of
        // several stocks at once included.
        static const QRegularExpression stockSum(
            QStringLiteral(R"(^\s*(with|select)\b[^;]*?\bsum\((storebilltr\.)?qty\b.*\bfrom\s+storebilltr\s+where\b(?=.*\bgcode(::text\))?\s*=)(?=.*\bicode(::text\))?\s*=))"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression indexOnly(
            QStringLiteral(R"(\b(Index Only Scan using|USING COVERING INDEX) storebilltr_(stocksum|itembatch|stockkey)\b)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression documentLines(
            QStringLiteral(R"(\b(Index Scan using|Bitmap Index Scan on|USING INDEX) storebilltr_billno(key)?_tc(key)?\b)"),
            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression ledgerRead(
            QStringLiteral(R"(\b(Seq Scan|Bitmap Heap Scan|Index Scan using \w+|Index Only Scan using \w+) on storebilltr\b|\b(SCAN|SEARCH) storebilltr\b)"),
            QRegularExpression::CaseInsensitiveOption);
        const auto count = [](const QRegularExpression& re, const QString& text) {
            int n = 0;
            for (auto it = re.globalMatch(text); it.hasNext(); it.next())
                ++n;
            return n;
        };
        settle();
        // A batch's expiry is read from the item and batch index alone.
        static const QRegularExpression expiryRead(QStringLiteral(R"(^\s*select\s+((t\.)?icode,\s*(t\.)?codefld1|b\.i,\s*b\.c),\s*min\((t\.)?expdt\))"),
                                                   QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression expiryIndexOnly(
            QStringLiteral(R"(\b(Index Only Scan using|USING COVERING INDEX) storebilltr_(itembatch(_cover)?|batchreceipts)\b)"),
            QRegularExpression::CaseInsensitiveOption);
        const auto planned = vqtest::planFilteredStatements(conn(), m_log->sent(), ledgers);
        int sums = 0;
        int expiries = 0;
        for (const vqtest::PlannedStatement& p : planned) {
            EXPECT_FALSE(vqtest::readsWhole(p.plan, ledgers)) << what << ": " << p.sql.toStdString() << "\n"
                                                              << p.plan.toStdString();
            if (expiryRead.match(p.sql).hasMatch()) {
                ++expiries;
                EXPECT_TRUE(expiryIndexOnly.match(p.plan).hasMatch()) << what << ": " << p.sql.toStdString() << "\n"
                                                                      << p.plan.toStdString();
            }
            if (stockSum.match(p.sql).hasMatch()) {
                ++sums;
                if (!sumsByStockIndex)
                    continue;
                // The lines of a document left out are read by its number.
                const int reads = count(ledgerRead, p.plan);
                const int leftOut = p.sql.contains(QLatin1String("StoreBillTr.billno = ")) ? count(documentLines, p.plan) : 0;
                EXPECT_TRUE(reads > 0 && count(indexOnly, p.plan) + leftOut == reads)
                    << what << ": " << p.sql.toStdString() << "\n"
                    << p.plan.toStdString();
                // On the case-blind text a sum over a stock's lines goes by
                // their lower-case keys, which compare as plain text.
                if (vqtest::onPostgres() && !conn().pgTextKeyed())
                    EXPECT_TRUE(p.plan.contains(QLatin1String("storebilltr_stockkey")))
                        << what << ": " << p.sql.toStdString() << "\n"
                        << p.plan.toStdString();
            }
        }
        EXPECT_GT(planned.size(), 0u) << what;
        if (storeDocument) {
            EXPECT_GT(sums, 0) << what;
            EXPECT_GT(expiries, 0) << what;
        }
        m_log->clear();
        m_log->resume();
    }

    // The ledger's statistics as the run asks (on the server always: as a
    // settled table is).
    void settle()
    {
        if (vqtest::onPostgres())
            conn().execute(QStringLiteral("vacuum analyze StoreBillTr"));
        else if (GetParam())
            vqtest::giveLargeStoreStatistics(conn());
    }

    std::unique_ptr<vqtest::StatementLog> m_log;
};

TEST_P(SavePlansTest, SavesFindTheirRowsByIndex)
{
    // A receipt, then an issue of the same items saved twice (the second
    // save replaces the first one's lines).
    ItemLines grn{line("GRN0000001", "PU", "R", "I1", 50), line("GRN0000001", "PU", "R", "I2", 40)};
    for (itemtr& l : grn) {
        l.gcode = QStringLiteral("S1");
        l.codefld1 = QStringLiteral("B1");
    }
    QString tc;
    ASSERT_TRUE(vqCOMMON::postItemVoucher(grn, tc));
    ItemLines issue{line("DI0000001", "DI", "I", "I1", 5), line("DI0000001", "DI", "I", "I2", 4)};
    for (itemtr& l : issue) {
        l.gcode = QStringLiteral("S1");
        l.codefld1 = QStringLiteral("B1");
    }
    ASSERT_TRUE(vqCOMMON::postItemVoucher(issue, tc));
    ASSERT_TRUE(vqCOMMON::postItemVoucher(issue, tc));
    first::getItemStock(QStringLiteral("I1"), QStringLiteral("S1"), QDateTime(QDate(2030, 1, 1), QTime()), false);
    // A window's early check of a batch and of an item kept without batches.
    EXPECT_FALSE(posting::findStockShortage(conn(), QStringLiteral("S1"), QDate(2030, 1, 1),
                                            {posting::StockWant{QStringLiteral("I1"), QStringLiteral("B1"), true, 1},
                                             posting::StockWant{QStringLiteral("I2"), QString(), false, 1}}));
    expectIndexed("store document", true);

    // The same where the ledger keeps its balances: the rule and the early
    // check read many stocks as a table of keys, each stock's kept rows by
    // their key index and its lines by a stock index (the issue taking more
    // than before, the check leaving the issue's own lines out).
    posting::repairStockBalances(conn());
    posting::createStockRuleIndexes(conn());
    ASSERT_TRUE(posting::checkAndRecordBalances(conn()));
    ASSERT_TRUE(posting::keptBalancesServe(conn()));
    m_log->clear();
    for (itemtr& l : issue)
        l.QTY += 1;
    ASSERT_TRUE(vqCOMMON::postItemVoucher(issue, tc));
    EXPECT_FALSE(posting::findStockShortage(conn(), QStringLiteral("S1"), QDate(2030, 1, 1),
                                            {posting::StockWant{QStringLiteral("I1"), QStringLiteral("B1"), true, 1},
                                             posting::StockWant{QStringLiteral("I2"), QString(), false, 1}},
                                            QStringLiteral("DI0000001"), QStringLiteral("DI")));
    expectIndexed("store document, balances kept", true, {QStringLiteral("stockbalance")}, !vqtest::onPostgres());

    // A purchase bill, a sale linked to it, the purchase saved again, the
    // sale deleted.
    ItemLines purchase{line("PB1", "PU", "R", "I1", 10), line("PB1", "PU", "R", "I3", 10)};
    ASSERT_TRUE(common::saveBillLines(purchase, {}, tc));
    ItemLines sale{line("SB1", "SA", "I", "I1", 2)};
    sale[0].prvbillno = QStringLiteral("PB1");
    ASSERT_TRUE(common::saveBillLines(sale, {}, tc));
    ASSERT_TRUE(common::saveBillLines(purchase, {}, tc));
    common::deleteBillLines(QStringLiteral("SB1"), QStringLiteral("SA"), QString());
    expectIndexed("bill");

    // A bill's voucher numbered, saved, saved again and removed; a voucher
    // by its code saved and removed; the voucher lines of every statement
    // are found through the bootstrap's indexes of accounts.
    for (int i = 0; i < 300; ++i)
        conn().execute(QStringLiteral("insert into accounts (vcode, billno, tc, acode, drcr, amt, vdate, active) values "
                                      "(?, ?, ?, ?, ?, 1, ?, 'Y')"),
                       {QStringLiteral("JV%1").arg(i), QStringLiteral("B%1").arg(i), i % 3 ? "JV" : "SA",
                        i % 2 ? "CASH" : "SALES", i % 2 ? "D" : "C", QDateTime(QDate(2024, 3, 1 + i % 28), QTime())});
    if (vqtest::onPostgres())
        conn().execute(QStringLiteral("vacuum analyze accounts"));
    const QString code = cmnform::getVoucherCode(QStringLiteral("SA"), QStringLiteral("SB9"), QDate(2024, 4, 2));
    for (int twice = 0; twice < 2; ++twice) {
        VoucherLines v{vline(code, "D", "PARTY", 10, "SB9", "SA"), vline(code, "C", "SALES", 10, "SB9", "SA")};
        ASSERT_TRUE(common::saveVouchers(v, {}, QStringLiteral("SB9"), QStringLiteral("SA")));
    }
    ASSERT_TRUE(common::deleteVoucher(code, QStringLiteral("SA"), QStringLiteral("SB9")));
    VoucherLines cash{vline("CA000009", "D", "CASH", 5, QString(), "CR"), vline("CA000009", "C", "PARTY", 5, QString(), "CR")};
    ASSERT_TRUE(common::saveVouchers(cash, {}, QString(), QString()));
    ASSERT_TRUE(common::deleteVoucher(QStringLiteral("CA000009"), QString(), QString()));
    expectIndexed("voucher");
}


// The stock movement finds the store's lines through an index on both
// engines (the lines of one store, not the whole ledger), and so do its last
// purchase rates, in every mode. On PostgreSQL's case-blind text the sums
// may instead scan the ledger meeting the store by its spellings as plain
// text, which the server shares among its workers.
TEST_P(SavePlansTest, StockMovementReadsTheStoreByIndex)
{
    using namespace first::schema;
    // The cancelled documents, which the last purchase rates leave out.
    common::createOrAlterTable(columns_StoreBill_1(), QStringLiteral("StoreBill"));
    common::createOrAlterTable(columns_StoreBill_2(), QStringLiteral("StoreBill"));
    common::createOrAlterTable(columns_StoreBill_3(), QStringLiteral("StoreBill"));
    first::createStockIndexes();
    for (const char* store : {"S1", "S2"}) {
        ItemLines grn{line("GRN0000001", "PU", "R", "I1", 50), line("GRN0000001", "PU", "R", "I2", 40)};
        for (itemtr& l : grn) {
            l.billno = QStringLiteral("GRN%1").arg(QLatin1String(store));
            l.gcode = QString::fromLatin1(store);
            l.codefld1 = QStringLiteral("B1");
        }
        QString tc;
        ASSERT_TRUE(vqCOMMON::postItemVoucher(grn, tc));
    }
    settle();
    m_log->clear();
    for (const stockrep::SummMode mode : {stockrep::SummMode::ItemWise, stockrep::SummMode::BatchWise,
                                          stockrep::SummMode::GroupWise}) {
        stockrep::SummParams p;
        p.store = QStringLiteral("S1");
        p.from = QDate(2020, 4, 1);
        p.to = QDate(2030, 3, 31);
        p.mode = mode;
        EXPECT_FALSE(stockrep::runStockMovement(p).rows.isEmpty());
    }
    m_log->pause();
    const QStringList ledger{"storebilltr"};
    const auto planned = vqtest::planFilteredStatements(conn(), m_log->sent(), ledger);
    EXPECT_FALSE(planned.empty());
    // Every read of the ledger seeks the store in an index: PostgreSQL's
    // scan node (or the bitmap under it) has the store in its index
    // condition, not in a filter over a whole index; SQLite searches by it.
    static const QRegularExpression ledgerRead(
        QStringLiteral(R"(\b(Seq Scan|Bitmap Heap Scan|Index Scan using \w+|Index Only Scan using \w+) on storebilltr\b|\b(SCAN|SEARCH) storebilltr\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression storeSought(QStringLiteral(R"(Index Cond: .*\bgcode\b|\(gcode=)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression storeSpelt(QStringLiteral(R"(Filter: .*\(gcode\)::text = ANY \('\{)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const bool spelt = vqtest::onPostgres() && !conn().pgTextKeyed() && conn().trimsTrailingBlanks();
    const auto indent = [](const QString& l) { return int(l.size() - QString(l).remove(QRegularExpression(QStringLiteral("^[ ->|`]+"))).size()); };
    for (const vqtest::PlannedStatement& p : planned) {
        const QStringList steps = p.plan.split(QLatin1Char('\n'));
        bool scanned = false;
        for (int i = 0; i < steps.size(); ++i) {
            if (!ledgerRead.match(steps[i]).hasMatch())
                continue;
            bool sought = storeSought.match(steps[i]).hasMatch();
            bool met = false;
            for (int j = i + 1; !sought && !met && j < steps.size() && indent(steps[j]) > indent(steps[i]); ++j) {
                const bool own = !ledgerRead.match(steps[j]).hasMatch();
                sought = storeSought.match(steps[j]).hasMatch() && own;
                met = spelt && storeSpelt.match(steps[j]).hasMatch() && own;
            }
            scanned = scanned || met;
            EXPECT_TRUE(sought || met) << steps[i].toStdString() << "\n" << p.sql.toStdString() << "\n" << p.plan.toStdString();
        }
        if (!scanned)
            EXPECT_FALSE(vqtest::readsWhole(p.plan, ledger)) << p.sql.toStdString() << "\n" << p.plan.toStdString();
    }
    m_log->resume();
}

INSTANTIATE_TEST_SUITE_P(Statistics, SavePlansTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Analysed" : "NeverAnalysed"; });

} // namespace
