// The stock writer holds every rule for every transaction code that moves
// stock: a bad line of any kind is refused with its message and leaves the
// ledger as it was.
#include "posting_fixture.h"

#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"
#include "posting/stockwriter.h"

#include <cmath>
#include <limits>

using namespace postingtest;

namespace {

// Every code the core moves stock with, and the way each moves it.
struct StockCode {
    const char* tc;
    const char* ri;
};
const StockCode kStockCodes[] = {
    {"PU", "R"}, {"PR", "I"}, {"SA", "I"}, {"SR", "S"}, {"CS", "I"}, {"CG", "R"}, {"SI", "I"},
    {"RS", "R"}, {"DI", "I"}, {"DR", "R"}, {"IP", "I"}, {"RR", "R"}, {"FI", "I"}, {"JR", "R"},
    {"FR", "R"}, {"IA", "I"}, {"OI", "R"}, {"IO", "R"}, {"CO", "R"},
};

enum class Bad { Negative, Zero, SevenDecimals, Tiny, NotANumber, ExpiredBatch, PastBelowZero };
struct BadCase {
    Bad bad;
    const char* name;
    const char* message;   // a part of the refusal
};
const BadCase kBadCases[] = {
    {Bad::Negative, "negative", "must be greater than zero"},
    {Bad::Zero, "zero", "must be greater than zero"},
    {Bad::SevenDecimals, "7 decimals", "must be a whole number"},
    {Bad::Tiny, "1e-9", "must be greater than zero"},
    {Bad::NotANumber, "NaN", "is not a number"},
    {Bad::ExpiredBatch, "expired batch", "Expiry date of item 'I2' must be greater than or equals to specified date"},
    {Bad::PastBelowZero, "past balance", "must be less than or equals to the available Quantity"},
};

QDateTime day(int d, int m = 4)
{
    return QDateTime(QDate(2024, m, d), QTime(0, 0));
}

bool byItem(const QString& tc)
{
    return tc == QLatin1String("IO") || tc == QLatin1String("CO") || tc == QLatin1String("OI");
}

class StockRulesTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        conn().execute("update MediMast set isbatch = 1 where code = 'I2'");
        // I1: 20 from 10 April. I2: batch B1 received in January, expired
        // on 1 March; batch B2 good until 2030.
        receive("REC1", "I1", "", 20, day(10), QDateTime());
        receive("REC2", "I2", "B1", 20, day(2, 1), day(1, 3));
        receive("REC3", "I2", "B2", 20, day(2, 1), QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    }

    void receive(const QString& no, const QString& item, const QString& batch, double qty, const QDateTime& on,
                 const QDateTime& expiry)
    {
        itemtr l = line(no, "PU", "R", item, qty);
        l.codefld1 = batch;
        l.idate = on;
        if (expiry.isValid())
            l.ExpiryDt = expiry;
        write(l);
    }

    static posting::StockDocument documentOf(const itemtr& l)
    {
        posting::StockDocument d;
        d.tc = l.tc;
        d.billNo = l.billno;
        if (byItem(l.tc)) {
            d.itemCode = l.Icode;
            d.store = gStoreGroup;
        }
        d.lines = {l};
        return d;
    }
    void write(const itemtr& l)
    {
        posting::StockDocument d = documentOf(l);
        posting::writeStockDocument(conn(), d);
    }
};

} // namespace

TEST_F(StockRulesTest, EveryStockCodeRefusesEveryBadLineAndWritesNothing)
{
    int refusals = 0;
    for (const StockCode& code : kStockCodes) {
        const QString tc = QString::fromLatin1(code.tc);
        const bool issue = QLatin1String(code.ri) == QLatin1String("I");
        for (const BadCase& c : kBadCases) {
            SCOPED_TRACE(std::string(code.tc) + " " + c.name);
            itemtr l = line("DOC" + tc, tc, QString::fromLatin1(code.ri), "I1", 5);
            l.idate = day(12);
            switch (c.bad) {
            case Bad::Negative: l.QTY = -5; break;
            case Bad::Zero: l.QTY = 0; break;
            case Bad::SevenDecimals: l.QTY = 1.1234567; break;
            case Bad::Tiny: l.QTY = 1e-9; break;
            case Bad::NotANumber: l.QTY = std::numeric_limits<double>::quiet_NaN(); break;
            case Bad::ExpiredBatch:
                // Only a line that takes stock out can take an expired batch.
                if (!issue)
                    continue;
                l.Icode = "I2";
                l.codefld1 = "B1";
                l.ExpiryDt = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
                break;
            case Bad::PastBelowZero:
                if (issue) {
                    // Back-dated before the stock came in on 10 April.
                    l.idate = day(5);
                } else {
                    // A receipt that an issue drew on, moved past that issue.
                    l.idate = day(1);
                    write(l);
                    itemtr take = line("TAKE" + tc, "DI", "I", "I1", 25);
                    take.idate = day(12);
                    write(take);
                    l.idate = day(15);
                }
                break;
            }
            l.amt = std::isfinite(l.QTY) ? l.QTY * l.Rate : 0;
            const QStringList before = snapshot("StoreBillTr");
            if (c.bad == Bad::ExpiredBatch && !posting::stockRuleException(posting::StockRule::UnexpiredIssue, tc).isEmpty()) {
                // The named exception: a purchase return sends an expired batch back.
                EXPECT_NO_THROW(write(l));
                vqtest::fixture(conn())->execute("delete from StoreBillTr where billno = ?", {l.billno});
                continue;
            }
            try {
                write(l);
                ADD_FAILURE() << "saved";
            } catch (const posting::StockRefused& e) {
                EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.message))) << e.description().toStdString();
                ++refusals;
            }
            EXPECT_EQ(snapshot("StoreBillTr"), before);
            vqtest::fixture(conn())->execute("delete from StoreBillTr where billno in (?, ?)", {l.billno, "TAKE" + tc});
        }
    }
    EXPECT_GT(refusals, int(std::size(kStockCodes)) * 6);
}

// A kind is spared a rule only by a named exception, and the only one is
// the purchase return's expired batch; every code else holds both rules.
TEST_F(StockRulesTest, OnlyNamedExceptionsSpareARule)
{
    for (const StockCode& code : kStockCodes) {
        const QString tc = QString::fromLatin1(code.tc);
        EXPECT_TRUE(posting::stockRuleException(posting::StockRule::PositiveQuantity, tc).isEmpty()) << code.tc;
        EXPECT_EQ(posting::stockRuleException(posting::StockRule::UnexpiredIssue, tc).isEmpty(),
                  tc != QLatin1String("PR"))
            << code.tc;
    }
}

// A good issue of the expired batch's neighbour is stored with the expiry
// its receipt gave it, not the one the line carried.
TEST_F(StockRulesTest, IssuedBatchTakesItsReceiptsExpiry)
{
    itemtr l = line("JW1", "FI", "I", "I2", 5);
    l.codefld1 = "B2";
    l.ExpiryDt = QDateTime(QDate(2099, 1, 1), QTime(0, 0));
    write(l);
    EXPECT_EQ(conn().scalar("select expdt from StoreBillTr where billno = 'JW1'").toDateTime().date(), QDate(2030, 1, 1));
}

// A document's batches take their expiries in one statement whatever their
// number and spelling (a batch named with quotes, commas and backslashes
// included), and their items' stock is locked in one statement; on
// PostgreSQL the expiry read keeps one plan for every document.
TEST_F(StockRulesTest, ADocumentsBatchesAndLocksTakeOneStatementEach)
{
    const QString odd = QStringLiteral("Q'1,\"x\"\\{}");
    receive("REC4", "I2", odd, 20, day(2, 1), QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
    QStringList expiryReads, locks;
    conn().setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.contains(QLatin1String("min(")) && sql.contains(QLatin1String("expdt")))
            expiryReads << sql;
        if (sql.contains(QLatin1String("pg_advisory_xact_lock")))
            locks << sql;
    });
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        expiryReads.clear();
        locks.clear();
        posting::StockDocument d;
        d.tc = QStringLiteral("DI");
        d.billNo = QStringLiteral("DIX%1").arg(round);
        itemtr a = line(d.billNo, "DI", "I", "i2", 1);
        a.codefld1 = QStringLiteral("b2");   // the receipt's B2 in other letters
        itemtr b = line(d.billNo, "DI", "I", "I2", 1);
        b.codefld1 = odd;
        itemtr c = line(d.billNo, "DI", "I", "I1", 1);
        for (itemtr* l : {&a, &b, &c}) {
            l->idate = day(12);
            l->ExpiryDt = QDateTime(QDate(2099, 1, 1), QTime(0, 0));
        }
        d.lines = round == 0 ? ItemLines{a, b, c} : ItemLines{b, c};
        posting::writeStockDocument(conn(), d);
        EXPECT_EQ(expiryReads.size(), 1);
        EXPECT_EQ(locks.size(), vqtest::onPostgres() ? 1 : 0);
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select codefld1, expdt from StoreBillTr where billno = ? and codefld1 <> '' order by sno"),
            db::CursorType::Static, db::LockType::ReadOnly, {d.billNo});
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << rs.value(0).toString() + QLatin1Char('=') + rs.value(1).toDateTime().date().toString(Qt::ISODate);
        const QStringList want = round == 0 ? QStringList{"b2=2030-01-01", odd + "=2031-01-01"}
                                            : QStringList{odd + "=2031-01-01"};
        EXPECT_EQ(got, want);
    }
    conn().setStatementObserver({});
    if (!vqtest::onPostgres())
        return;
    db::Recordset plans = conn().openRecordset(
        QStringLiteral("select generic_plans, custom_plans from pg_prepared_statements where strpos(statement, "
                       "'min(t.expdt)') > 0"));
    ASSERT_EQ(plans.recordCount(), 1);
    EXPECT_GE(plans.value(0).toInt(), 2);
    EXPECT_EQ(plans.value(1).toInt(), 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("show plan_cache_mode")).toString(), QStringLiteral("force_custom_plan"));
}

// On PostgreSQL a save never plans a parallel scan, whatever the state of the
// ledger: set in the saving transaction, gone with it.
TEST_F(StockRulesTest, ASaveTakesNoParallelPlan)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "parallel plans are PostgreSQL's";
    const auto workers = [&] {
        return conn().scalar(QStringLiteral("select current_setting('max_parallel_workers_per_gather')")).toString();
    };
    const QString outside = workers();
    {
        db::Transaction tx(conn());
        itemtr l = line("PAR1", "PU", "R", "I1", 5);
        l.idate = day(12);
        write(l);
        EXPECT_EQ(workers(), "0");
        tx.commit();
    }
    EXPECT_EQ(workers(), outside);
}

// The running balance by day, whatever the hour of a line: I1 has 20 from
// 10/04 and an undated receipt of 1 (counted from the first day); on 14/04
// an issue of 6 at 09:00, a receipt of 4 at 18:30 in other letters and an
// issue of 4 a second before midnight (15 at the day's end); a cancelled
// issue of 100 on 15/04; an issue of 10 on 16/04 (5 left). Each issue is
// refused on the first day it leaves short, naming what that day held, or
// saved; none is kept. The same again where the ledger keeps its balances
// (on PostgreSQL the rule then takes the earlier lines from them).
TEST_F(StockRulesTest, IssuesAreHeldByTheDaysBalancesWhateverTheHourOfTheirLines)
{
    const auto put = [&](const char* no, const char* ri, const char* store, const char* item, double qty,
                         const QVariant& when, const char* cancel = "") {
        vqtest::fixture(conn())->execute(
            QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, qty, gcode, storedate, cancel) values "
                           "(?, ?, ?, 1, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(no), QString::fromLatin1(*ri == 'I' ? "DI" : "PU"), QString::fromLatin1(ri),
             QString::fromLatin1(item), qty, QString::fromLatin1(store), when, QString::fromLatin1(cancel)});
    };
    const auto at = [&](int d, int h, int m = 0, int s = 0) {
        return conn().toBindValue(QDateTime(QDate(2024, 4, d), QTime(h, m, s)));
    };
    put("U1", "R", "S1", "I1", 1, QVariant());
    put("L1", "I", "S1", "I1", 6, at(14, 9));
    put("L2", "R", "s1", "i1", 4, at(14, 18, 30));
    put("L3", "I", "S1", "I1", 4, at(14, 23, 59, 59));
    put("L4", "I", "S1", "I1", 100, at(15, 12), "Y");
    put("L5", "I", "S1", "I1", 10, at(16, 0));
    struct Case {
        int day;
        double qty;
        const char* refusal;   // empty: saved
    };
    const Case cases[] = {
        {12, 16, "Available Qty = 15 on 14/04/2024"},
        {12, 15, "Available Qty = 5 on 16/04/2024"},
        {12, 5, ""},
        {14, 6, "Available Qty = 5 on 16/04/2024"},
        {16, 6, "Available Qty = 5 on 16/04/2024"},
        {16, 5, ""},
        {17, 6, "Available Qty = 5 on 17/04/2024"},
        {17, 5, ""},
    };
    const double before = stock("I1");
    for (int kept = 0; kept < 2; ++kept)
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1/04 qty %2%3").arg(k.day).arg(k.qty).arg(kept ? " kept" : "").toStdString());
        if (kept && &k == cases) {
            posting::repairStockBalances(conn());
            posting::createStockRuleIndexes(conn());
            ASSERT_TRUE(posting::stockBalancesPresent(conn()));
            ASSERT_TRUE(posting::checkAndRecordBalances(conn()));
            ASSERT_TRUE(posting::keptBalancesServe(conn()));
        }
        QString refused;
        {
            db::Transaction tx(conn());
            itemtr l = line("HOLD1", "DI", "I", "I1", k.qty);
            l.idate = day(k.day);
            try {
                write(l);
            } catch (const posting::StockRefused& e) {
                refused = e.description();
            }
        }
        if (*k.refusal)
            EXPECT_TRUE(refused.contains(QLatin1String(k.refusal))) << refused.toStdString();
        else
            EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
        EXPECT_DOUBLE_EQ(stock("I1"), before);
    }
}

// An issue saved, then saved again as the same document asking more: the
// edit replaces the document's own lines, so a refusal names what the batch
// holds for the document (10), not what is left beside its earlier lines.
// Batches K1..K500 of I3 hold 10 each from 01/04; the issue is of 05/04.
// One, two or three lines (a batch over two of them), and 500 lines with the
// batch asked on line 250; read from the ledger and from trusted kept
// balances alike. Asking the 10 saves.
TEST_F(StockRulesTest, AnEditedDocumentsRefusalNamesWhatTheStockHoldsForIt)
{
    conn().execute("update MediMast set isbatch = 1 where code = 'I3'");
    posting::StockDocument rec;
    rec.tc = "PU";
    rec.billNo = "RECK";
    for (int b = 1; b <= 500; ++b) {
        itemtr l = line("RECK", "PU", "R", "I3", 10);
        l.codefld1 = QStringLiteral("K%1").arg(b);
        l.idate = day(1);
        l.ExpiryDt = QDateTime(QDate(2030, 1, 1), QTime(0, 0));
        rec.lines << l;
    }
    posting::writeStockDocument(conn(), rec);

    struct Line {
        int batch;
        double first, asked;   // the saved quantity, the edit's
    };
    struct Case {
        const char* name;
        QList<Line> lines;
        int refused;   // the batch the refusal names
    };
    QList<Line> deep;
    for (int b = 1; b <= 500; ++b)
        deep << (b == 250 ? Line{b, 6, 11} : Line{b, 1, 1});
    const QList<Case> cases = {
        {"one line", {{1, 6, 11}}, 1},
        {"two lines", {{2, 1, 1}, {1, 6, 11}}, 1},
        {"three lines, the batch on two", {{1, 2, 2}, {2, 1, 1}, {1, 4, 9}}, 1},
        {"line 250 of 500", deep, 250},
    };
    // The document as saved first, as edited, or as edited asking one less
    // on the raised line (the batch's 10).
    enum Ask { First, Edited, Whole };
    const auto issue = [&](const QList<Line>& lines, Ask ask) {
        posting::StockDocument d;
        d.tc = "DI";
        d.billNo = "EDIT1";
        for (const Line& x : lines) {
            const double raised = x.asked != x.first ? 1 : 0;
            itemtr l = line("EDIT1", "DI", "I", "I3", ask == First ? x.first : x.asked - (ask == Whole ? raised : 0));
            l.codefld1 = QStringLiteral("K%1").arg(x.batch);
            l.idate = day(5);
            d.lines << l;
        }
        posting::writeStockDocument(conn(), d);
    };
    for (int kept = 0; kept < 2; ++kept) {
        if (kept) {
            posting::repairStockBalances(conn());
            posting::createStockRuleIndexes(conn());
            ASSERT_TRUE(posting::checkAndRecordBalances(conn()));
            ASSERT_TRUE(posting::keptBalancesServe(conn()));
        }
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (kept ? ", kept balances" : ""));
            db::Transaction tx(conn());
            issue(k.lines, First);
            QString refused;
            try {
                issue(k.lines, Edited);
            } catch (const posting::StockRefused& e) {
                refused = e.description();
            }
            EXPECT_EQ(refused.toStdString(),
                      QStringLiteral("Item Code = 'I3' \rBatch No = 'K%1'\rmust be less than or equals to the "
                                     "available Quantity \rAvailable Qty = 10 on 05/04/2024\r(the stock would go "
                                     "below zero on that date)")
                          .arg(k.refused)
                          .toStdString());
            double whole = 0;
            for (const Line& x : k.lines)
                whole += x.asked - (x.asked != x.first ? 1 : 0);
            EXPECT_NO_THROW(issue(k.lines, Whole));
            EXPECT_DOUBLE_EQ(stock("I3"), 5000 - whole);
        }
    }
}
