// The early stock check reads the same figure whether it takes a stock's
// dated lines from the kept balances or sums every line of the ledger.
#include "posting_fixture.h"

#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockcheck.h"
#include "posting/stockguard.h"
#include "posting/stockwriter.h"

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


// More stocks than one read of the kept balances takes, of both kinds, some
// with lines after the date, undated lines and the edited document's lines:
// each line's figure is the ledger's (every line taking all there is fits;
// a thousandth more does not, at that line, in either read).
TEST_F(StockCheckTest, ManyStocksInSeveralReadsGiveEachTheLedgersFigure)
{
    const int n = posting::kStocksPerKeyRead + 30;
    {
        db::Transaction tx(conn());
        for (int i = 0; i < n; ++i) {
            const QByteArray itemText = QStringLiteral("M%1").arg(i).toLatin1();
            const QByteArray batchText = i % 2 ? QStringLiteral("B%1").arg(i % 3).toLatin1() : QByteArray();
            const char* item = itemText.constData();
            const char* batch = batchText.constData();
            put("R1", "PU", "R", "S1", item, batch, 10 + i % 7, at(10));
            put("ED1", "DI", "I", "S1", item, batch, 1 + i % 2, at(11));
            if (i % 3 == 0)
                put("U1", "PU", "R", "S1", item, batch, 4, QVariant());
            if (i % 5 == 0)
                put("L1", "DI", "I", "S1", item, batch, 3, at(20));
            if (i % 7 == 0)
                put(nullptr, "DI", "I", "S1", item, batch, 1, at(12));
        }
        tx.commit();
    }
    conn().execute(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                                  "insert into MediMast (code, name, igrp, unit, mrp, rate, prate, isbatch) "
                                  "select 'M' || i, 'Item M' || i, 'G1', 'TAB', 0, 0, 0, i % 2 from n")
                       .arg(n - 1));
    QList<posting::StockWant> wants;
    for (int i = 0; i < n; ++i)
        wants << posting::StockWant{QStringLiteral("M%1").arg(i), i % 2 ? QStringLiteral("B%1").arg(i % 3) : QString(),
                                    i % 2 == 1, 0};
    const QDate on(2024, 4, 14);
    // The stock rule over every stock at once: an issue of one of each, on
    // the 14th or back-dated to the 11th, and the same with one stock taking
    // more than it holds on that day or after it: the same refusals, word
    // for word, whichever way the rule reads.
    const auto refusals = [&] {
        QStringList out;
        const std::pair<int, int> cases[] = {{-1, 14}, {-1, 11}, {0, 14}, {7, 11}, {posting::kStocksPerKeyRead + 1, 11}};
        for (const auto& [over, dated] : cases) {
            {
                posting::StockDocument d;
                d.billNo = QStringLiteral("NEW1");
                d.tc = QStringLiteral("DI");
                for (int i = 0; i < n; ++i) {
                    itemtr l = line(d.billNo, "DI", "I", wants.at(i).code, i == over ? 14 + i % 7 : 1);
                    l.gcode = QStringLiteral("S1");
                    l.codefld1 = wants.at(i).batch;
                    l.idate = QDateTime(QDate(2024, 4, dated), QTime(9, 0));
                    d.lines << l;
                }
                db::Transaction tx(conn());
                try {
                    posting::writeStockDocument(conn(), d);
                    out << QString();
                } catch (const posting::StockRefused& e) {
                    out << e.description();
                }
            }
        }
        return out;
    };
    ASSERT_FALSE(posting::keptBalancesServe(conn()));
    const QStringList byLedger = refusals();
    EXPECT_TRUE(byLedger.at(0).isEmpty() && byLedger.at(1).isEmpty()) << byLedger.join(QLatin1Char('\n')).toStdString();
    for (int i = 2; i < byLedger.size(); ++i)
        EXPECT_TRUE(byLedger.at(i).contains(QLatin1String("Available Qty"))) << i;
    for (posting::StockWant& w : wants) {
        w.qty = posting::availableStock(conn(), QStringLiteral("S1"), w, on, QStringLiteral("ED1"), QStringLiteral("DI"));
        ASSERT_GT(w.qty, 0);
    }
    posting::repairStockBalances(conn());
    posting::createStockRuleIndexes(conn());
    ASSERT_TRUE(posting::checkAndRecordBalances(conn()));
    ASSERT_TRUE(posting::keptBalancesServe(conn()));
    EXPECT_EQ(refusals(), byLedger);
    EXPECT_FALSE(posting::findStockShortage(conn(), QStringLiteral("S1"), on, wants, QStringLiteral("ED1"), QStringLiteral("DI")));
    for (const int pos : {0, 1, posting::kStocksPerKeyRead - 1, posting::kStocksPerKeyRead, n - 1}) {
        SCOPED_TRACE(pos);
        QList<posting::StockWant> more = wants;
        more[pos].qty += 0.001;
        const auto s = posting::findStockShortage(conn(), QStringLiteral("S1"), on, more, QStringLiteral("ED1"), QStringLiteral("DI"));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->line, pos);
        EXPECT_DOUBLE_EQ(s->available, wants.at(pos).qty);
    }
}

} // namespace
