// The early stock check reads the same figure whether it takes a stock's
// dated lines from the kept balances or sums every line of the ledger.
#include "posting_fixture.h"

#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockcheck.h"
#include "posting/stockguard.h"

using namespace postingtest;

namespace {

class StockCheckTest : public PostingTest {
protected:
    void put(const char* no, const char* tc, const char* ri, const char* store, const char* item, const char* batch,
             double qty, const QVariant& when, const char* cancel = "")
    {
        vqtest::fixture(conn())->execute(
            QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, gcode, storedate, cancel) "
                           "values (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
            {no ? QVariant(QString::fromLatin1(no)) : QVariant(), QString::fromLatin1(tc), QString::fromLatin1(ri),
             QString::fromLatin1(item), QString::fromLatin1(batch), qty, QString::fromLatin1(store), when,
             QString::fromLatin1(cancel)});
    }
    QVariant at(int d, int h = 0, int m = 0, int s = 0)
    {
        return conn().toBindValue(QDateTime(QDate(2024, 4, d), QTime(h, m, s)));
    }
};

TEST_F(StockCheckTest, KeptBalancesGiveTheLedgersFigure)
{
    // I2 by batch: B1 has an undated receipt, lines before and after the
    // check's day, a cancelled issue, a line spelt in lower case with
    // blanks, and the edited document ED1's lines (one undated); a line with
    // no batch of its own. I1 without batches: lines in two batches, one at
    // the day's last second, one after the day, an undated receipt (not
    // counted for an item), a cancelled issue, ED1's lines (one undated), a
    // line without a number of ED1's code (left out with ED1) and one of
    // another store.
    put("U1", "PU", "R", "S1", "I2", "B1", 1, QVariant());
    put("P1", "PU", "R", "S1", "I2", "B1", 10, at(10));
    put("L1", "DI", "I", "s1 ", "i2", "b1 ", 3, at(12, 9));
    put("L2", "DI", "I", "S1", "I2", "B1", 2, at(20));
    put("C1", "DI", "I", "S1", "I2", "B1", 100, at(11), "Y");
    put("ED1", "DI", "I", "S1", "I2", "B1", 4, at(11));
    put("ED1", "DI", "I", "S1", "I2", "B1", 1, QVariant());
    put("P0", "PU", "R", "S1", "I2", "", 8, at(10));
    put("P2", "PU", "R", "S1", "I1", "X", 20, at(10));
    put("P3", "PU", "R", "S1", "i1", "", 5, at(14, 23, 59, 59));
    put("L3", "DI", "I", "S1", "I1", "X", 6, at(15));
    put("U2", "PU", "R", "S1", "I1", "", 50, QVariant());
    put("C2", "DI", "I", "S1", "I1", "", 30, at(12), "Y");
    put("ED1", "dI", "I", "S1", "I1", "X", 2, at(12));
    put("ED1", "DI", "I", "S1", "I1", "", 9, QVariant());
    put(nullptr, "DI", "I", "S1", "I1", "", 3, at(11));
    put("O1", "PU", "R", "S2", "I1", "", 7, at(10));

    struct Case {
        const char* store;
        const char* item;
        const char* batch;
        bool batchWise;
        int day;
        const char* leaveOut;   // ED1's lines left out (code DI)
        double there;
    };
    const Case cases[] = {
        {"S1", "I2", "B1", true, 12, "", 1},
        {" s1", "i2 ", "b1", true, 1, "", 1},
        {"S1", "I2", "B1", true, 12, "ED1", 6},
        {"S1", "I2", "", true, 12, "", 8},
        {"S1", "I2", "B9", true, 12, "", 0},
        {"S1", "I1", "", false, 14, "", 20},
        {"s1", "i1 ", "X", false, 15, "", 14},
        {"S1", "I1", "", false, 14, "ed1", 25},
        {"S1", "I1", "X", false, 15, "ED1", 19},
        {"S1", "I1", "", false, 9, "", 0},
        {"S2", "I1", "", false, 14, "ED1", 7},
        {"S1", "I3", "", false, 14, "", 0},
        {"S1", "I3", "B1", true, 14, "ED1", 0},
    };
    const auto wantOf = [](const Case& k) {
        return posting::StockWant{QString::fromLatin1(k.item), QString::fromLatin1(k.batch), k.batchWise, 0};
    };
    ASSERT_FALSE(posting::keptBalancesServe(conn()));
    for (int kept = 0; kept < 2; ++kept) {
        if (kept) {
            posting::repairStockBalances(conn());
            posting::createStockRuleIndexes(conn());
            ASSERT_TRUE(posting::stockBalancesPresent(conn()));
            // Only once a check has found them right.
            ASSERT_FALSE(posting::keptBalancesServe(conn()));
            ASSERT_TRUE(posting::checkAndRecordBalances(conn()));
            ASSERT_TRUE(posting::keptBalancesServe(conn()));
        }
        for (const Case& k : cases) {
            SCOPED_TRACE(QStringLiteral("%1/%2/%3 on %4/04 leaving out '%5'%6")
                             .arg(k.store, k.item, k.batch)
                             .arg(k.day)
                             .arg(k.leaveOut, kept ? " kept" : "")
                             .toStdString());
            const QDate on(2024, 4, k.day);
            const QString bill = QString::fromLatin1(k.leaveOut);
            const QString tc = bill.isEmpty() ? QString() : QStringLiteral("DI");
            const QString store = QString::fromLatin1(k.store);
            EXPECT_DOUBLE_EQ(posting::availableStock(conn(), store, wantOf(k), on, bill, tc), k.there);
            posting::StockWant more = wantOf(k);
            more.qty = k.there + 1;
            const auto s = posting::findStockShortage(conn(), store, on, {more}, bill, tc);
            ASSERT_TRUE(s);
            EXPECT_DOUBLE_EQ(s->available, k.there);
        }
    }

    // Several stocks in one read, each line's figure its own: a line of
    // each case taking all there is fits; the same plus a thousandth does
    // not, at that line.
    QList<posting::StockWant> all;
    for (const Case& k : cases)
        if (k.store == QLatin1String("S1") && !*k.leaveOut && k.day == 14) {
            posting::StockWant w = wantOf(k);
            w.qty = k.there;
            all << w;
        }
    all << posting::StockWant{QStringLiteral("I2"), QStringLiteral("B1"), true, 1};
    all << posting::StockWant{QStringLiteral("I2"), QStringLiteral(""), true, 8};
    EXPECT_FALSE(posting::findStockShortage(conn(), QStringLiteral("S1"), QDate(2024, 4, 14), all));
    all.last().qty = 8.001;
    const auto s = posting::findStockShortage(conn(), QStringLiteral("S1"), QDate(2024, 4, 14), all);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->line, all.size() - 1);
    EXPECT_DOUBLE_EQ(s->available, 8);
}

} // namespace
