// The kept stock balances: moved by every change of the stock writer in its
// transaction, left alone by a refused or failed save, and mended by the
// repair when a row is wrong.
#include "posting_fixture.h"

#include "posting/stockbalance.h"
#include "posting/stockguard.h"
#include "posting/stockwriter.h"
#include "startup/schema_build.h"

#include "StatementPlans.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

using namespace postingtest;

namespace {

class StockBalanceTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        posting::createStockBalanceTable(conn());
        // Its lines are followed by the repair, which fills the new table.
        giveStock({"I1", "I2"});
    }

    void write(posting::StockDocument d) { posting::writeStockDocument(conn(), d); }

    static posting::StockDocument doc(const QString& no, const QString& tc, posting::StockChange change,
                                      const ItemLines& lines = {})
    {
        posting::StockDocument d;
        d.billNo = no;
        d.tc = tc;
        d.change = change;
        d.lines = lines;
        return d;
    }

    QString differences()
    {
        QStringList out;
        for (const posting::BalanceKey& k : posting::balanceDifferences(conn()))
            out << k.store + QLatin1Char('/') + k.group + QLatin1Char('/') + k.item + QLatin1Char('/') + k.batch;
        return out.join(QStringLiteral(", "));
    }

    bool balancesAre(const posting::Balances& b)
    {
        const posting::Balances now = posting::storedBalances(conn());
        if (now.size() != b.size())
            return false;
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            if (!now.contains(it.key()) || !now.value(it.key()).sameAs(*it))
                return false;
        return true;
    }
};

itemtr receiptLine(const QString& no, const QString& item, double qty, double rate, double tax, const QString& batch)
{
    itemtr l = PostingTest::line(no, QStringLiteral("PU"), QStringLiteral("R"), item, qty, rate);
    l.TaxP = tax;
    l.codefld1 = batch;
    return l;
}

} // namespace

// A day of saves of every kind: after each the kept rows equal the sums of
// the lines, key by key (a spelling of a code, a batch and another store
// each their own).
TEST_F(StockBalanceTest, EveryChangeOfTheWriterKeepsTheBalances)
{
    const QDateTime later(QDate(2024, 4, 9), QTime(0, 0));
    itemtr other = receiptLine(QStringLiteral("PU0000002"), QStringLiteral("i2"), 3, 4, 5, QString());
    other.gcode = QStringLiteral("S2");
    itemtr opening = line(QStringLiteral("OI0000001"), QStringLiteral("OI"), QStringLiteral("R"), QStringLiteral("I3"), 4, 0);
    itemtr fromStore = line(QStringLiteral("RS0000001"), QStringLiteral("RS"), QStringLiteral("R"), QStringLiteral("I3"), 2, 7);
    fromStore.gcode = QStringLiteral("S3");
    const struct Step {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"receipt with batches",
         [&] {
             write(doc("PU0000001", "PU", posting::StockChange::Replace,
                       {receiptLine("PU0000001", "I1", 10, 5, 12, "B1"), receiptLine("PU0000001", "I1", 6, 5.5, 5, "B2"),
                        receiptLine("PU0000001", "I2", 3, 2.75, 0, "")}));
         }},
        {"an issue, a receipt in another store", [&] {
             write(doc("SI0000001", "SI", posting::StockChange::Replace,
                       {line("SI0000001", "SI", "I", "I1", 4), line("SI0000001", "SI", "I", "I2", 1, 3.3)}));
             write(doc("PU0000002", "PU", posting::StockChange::Replace, {other}));
         }},
        {"opening stock and a receipt from a store", [&] {
             write(doc("OI0000001", "OI", posting::StockChange::Add, {opening}));
             write(doc("RS0000001", "RS", posting::StockChange::Replace, {fromStore}));
         }},
        {"saved again with other lines", [&] {
             write(doc("SI0000001", "SI", posting::StockChange::Replace, {line("SI0000001", "SI", "I", "I1", 7)}));
         }},
        {"cancelled", [&] { write(doc("SI0000001", "SI", posting::StockChange::Cancel)); }},
        {"renumbered", [&] {
             posting::StockDocument d = doc("PU0000001", "PU", posting::StockChange::Renumber);
             d.newBillNo = QStringLiteral("PU0000009");
             write(d);
         }},
        {"redated", [&] {
             posting::StockDocument d = doc("PU0000009", "PU", posting::StockChange::Redate);
             d.newDate = later;
             write(d);
         }},
        {"removed", [&] { write(doc("PU0000002", "PU", posting::StockChange::Remove)); }},
        {"the last line of a key removed", [&] { write(doc("RS0000001", "RS", posting::StockChange::Remove)); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        EXPECT_EQ(differences(), QString());
    }
    EXPECT_EQ(posting::repairStockBalances(conn()), 0);
    // Each batch keeps a row; a store whose last line went keeps none.
    EXPECT_EQ(count(QStringLiteral("StockBalance"), QStringLiteral("icode = 'I1' and batch = 'B2'")), 1);
    EXPECT_EQ(count(QStringLiteral("StockBalance"), QStringLiteral("gcode in ('S2', 'S3')")), 0);
}

// A refused save and a save that fails while writing leave the balances
// as they were.
TEST_F(StockBalanceTest, RefusedAndFailedSavesLeaveTheBalances)
{
    write(doc("SI0000001", "SI", posting::StockChange::Replace, {line("SI0000001", "SI", "I", "I1", 4)}));
    const posting::Balances before = posting::storedBalances(conn());
    EXPECT_THROW(write(doc("SI0000001", "SI", posting::StockChange::Replace, {line("SI0000001", "SI", "I", "I1", 5000)})),
                 posting::StockRefused);
    EXPECT_TRUE(balancesAre(before));
    forceFailureOn(QStringLiteral("StoreBillTr"));
    EXPECT_ANY_THROW(write(doc("SI0000001", "SI", posting::StockChange::Replace,
                               {line("SI0000001", "SI", "I", "I2", 1), line("SI0000001", "SI", "I", "BOOM", 1)})));
    EXPECT_TRUE(balancesAre(before));
    EXPECT_EQ(differences(), QString());
}

// A row made wrong around the writer is found and mended; nothing else is
// touched and a second repair finds nothing.
TEST_F(StockBalanceTest, RepairMendsWhatDiffersFromTheLines)
{
    write(doc("PU0000001", "PU", posting::StockChange::Replace,
              {receiptLine("PU0000001", "I1", 10, 5, 12, "B1"), receiptLine("PU0000001", "I2", 3, 2, 0, "")}));
    const posting::Balances good = posting::storedBalances(conn());
    const char* const corruptions[] = {
        "update StockBalance set closing = closing + 1 where icode = 'I1' and batch = 'B1'",
        "update StockBalance set puramt = 0, nlines = 7 where icode = 'I2'",
        "delete from StockBalance where icode = 'I1' and batch = 'B1'",
        "insert into StockBalance (gcode, igrp, icode, batch, nlines, closing) values ('S9', 'G1', 'I1', '', 1, 5)",
        // The latest date kept earlier than the key's latest line.
        "update StockBalance set lastdate = '2000-01-01 00:00:00' where icode = 'I2'",
    };
    for (const char* sql : corruptions) {
        SCOPED_TRACE(sql);
        vqtest::fixture(conn())->execute(QString::fromLatin1(sql));
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 1);
        EXPECT_EQ(posting::repairStockBalances(conn()), 1);
        EXPECT_TRUE(balancesAre(good));
        EXPECT_EQ(posting::repairStockBalances(conn()), 0);
    }
    // The rows it rewrote are settled on the server at once, not when
    // autovacuum comes round (this test's own table: the server holds the
    // tables of every test running beside it).
    if (vqtest::onPostgres())
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from pg_stat_user_tables where relname = 'stockbalance' "
                                               "and schemaname = current_schema() and last_vacuum is not null "
                                               "and last_analyze is not null"))
                      .toInt(),
                  1);
}

// SQLite: the mend copies the log back itself while it runs, in place of
// its link's copying at SQLite's mark; afterwards the link copies at its
// mark as before, whatever the mark.
TEST_F(StockBalanceTest, AfterAMendItsLinkCopiesTheLogAtItsMarkAgain)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "SQLite's log";
    write(doc("PU0000001", "PU", posting::StockChange::Replace, {receiptLine("PU0000001", "I1", 10, 5, 12, "B1")}));
    const auto mark = [&] { return conn().scalar(QStringLiteral("pragma wal_autocheckpoint")).toInt(); };
    for (const int set : {0, 77}) {
        SCOPED_TRACE(set);
        if (set > 0)
            conn().execute(QStringLiteral("pragma wal_autocheckpoint=%1").arg(set));
        const int before = mark();
        vqtest::fixture(conn())->execute(QStringLiteral("update StockBalance set closing = closing + 1 where icode = 'I1'"));
        EXPECT_EQ(posting::repairStockBalances(conn()), 1);
        EXPECT_EQ(mark(), before);
    }
}

// A desk saves receipts of the very keys a mend is summing, on a link of
// its own, all through the mend: every save reaches its kept row once. Some
// of them are timed to a batch: on SQLite the desk has written its lines
// (not yet committed) as the batch's read begins, so the save commits
// between that read and the batch's write; on PostgreSQL the save meets
// the batch holding its items.
TEST_F(StockBalanceTest, ADeskSavingBesideTheMendLosesAndDoublesNothing)
{
    constexpr int kItems = 600;
    posting::repairStockBalances(conn());
    QStringList rows;
    for (int i = 0; i < kItems; ++i)
        for (const char* batch : {"B0", "B1"})
            // No group, as the writer writes an item the master lacks.
            rows << QStringLiteral("('OPEN%1', 'PU', 'R', 1, 'M%2', '', 'S1', '2024-03-01 10:00:00', 5, 50, 10, '%3')")
                        .arg(i)
                        .arg(i, 4, 10, QLatin1Char('0'))
                        .arg(QLatin1String(batch));
    vqtest::fixture(conn())->execute(
        QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, igrp, gcode, StoreDate, qty, amt, rate, codefld1) "
                       "values ")
        + rows.join(QStringLiteral(", ")));
    // Every key's row wrong: half of them gone, half with a wrong count.
    vqtest::fixture(conn())->execute(QStringLiteral("delete from StockBalance where icode like 'M%' and batch = 'B0'"));
    vqtest::fixture(conn())->execute(QStringLiteral("update StockBalance set closing = closing + 3 where icode like 'M%'"));
    ASSERT_EQ(posting::balanceDifferences(conn()).size(), 2 * kItems);

    // A save asked for by the mend's side: the key, and how far it got.
    std::mutex m;
    QStringList asked;   // item|batch, in order
    std::atomic<int> written{0};
    std::atomic<bool> mending{true};
    std::atomic<int> saves{0};
    QString deskFailed;
    std::thread desk([&] {
        std::shared_ptr<db::Connection> d = tdb.connect();
        try {
            int served = 0;
            for (int i = 0; mending || i < 20; ++i) {
                QString item = QStringLiteral("M%1").arg((i * 97) % kItems, 4, 10, QLatin1Char('0'));
                QString batch = QLatin1String(i % 2 ? "B1" : "B0");
                bool timed = false;
                {
                    std::lock_guard<std::mutex> l(m);
                    if (served < asked.size()) {
                        item = asked.at(served).section(QLatin1Char('|'), 0, 0);
                        batch = asked.at(served).section(QLatin1Char('|'), 1);
                        timed = true;
                        ++served;
                    }
                }
                const QString no = QStringLiteral("PD%1").arg(i, 7, 10, QLatin1Char('0'));
                posting::runSave(*d, [&] {
                    db::Transaction tx(*d);
                    posting::StockDocument receipt =
                        doc(no, "PU", posting::StockChange::Replace, {receiptLine(no, item, 1, 10, 0, batch)});
                    posting::writeStockDocument(*d, receipt);
                    if (timed) {
                        written = served;
                        // The batch's read runs meanwhile.
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    tx.commit();
                    return 0;
                });
                ++saves;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        } catch (const vb::Error& e) {
            deskFailed = e.description();
            written = 1 << 20;
        }
        d->close();
    });
    // The first key of a batch, as the mend binds its keys.
    const auto firstKey = [](const QVariantList& binds) {
        if (vqtest::onPostgres()) {
            static const QRegularExpression first(QStringLiteral("^\\{\"([^\"]*)\""));
            return first.match(binds.value(2).toString()).captured(1) + QLatin1Char('|')
                   + first.match(binds.value(3).toString()).captured(1);
        }
        const QJsonArray key = QJsonDocument::fromJson(binds.value(0).toString().toUtf8()).array().at(0).toArray();
        return key.at(2).toString() + QLatin1Char('|') + key.at(3).toString();
    };
    int timedSaves = 0;
    conn().setStatementObserver([&](const QString& sql, const QVariantList& binds) {
        const bool batchRead = vqtest::onPostgres() ? sql.contains(QLatin1String("on conflict do nothing"))
                                                    : sql.startsWith(QLatin1String("insert into temp.vq_mend_sums"));
        if (!batchRead || timedSaves >= 3)
            return;
        {
            std::lock_guard<std::mutex> l(m);
            asked << firstKey(binds);
        }
        ++timedSaves;
        // SQLite: the desk holds its written lines as the read begins.
        while (!vqtest::onPostgres() && written < timedSaves)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (saves == 0 && deskFailed.isEmpty())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int mended = 0;
    QString failed;
    try {
        mended = posting::mendStockBalances(conn());
    } catch (const vb::Error& e) {
        failed = e.description();
    }
    conn().setStatementObserver({});
    mending = false;
    desk.join();
    EXPECT_EQ(failed, QString());
    EXPECT_EQ(deskFailed, QString());
    EXPECT_EQ(timedSaves, 3);
    EXPECT_GE(mended, kItems);
    EXPECT_EQ(differences(), QString());
    EXPECT_EQ(count(QStringLiteral("StoreBillTr"), QStringLiteral("billno like 'PD%'")), saves.load());
    EXPECT_DOUBLE_EQ(scalarD(QStringLiteral("select sum(closing) from StockBalance where icode like 'M%'")),
                     2 * kItems * 5 + saves.load());
    EXPECT_EQ(count(QStringLiteral("StockBalance"), QStringLiteral("icode like 'M%'")), 2 * kItems);
}

// A mend right after a check takes the keys that check found without
// reading the ledger again where nothing but the ledger's own triggers can
// have written since (SQLite: the count of the balances' writes); a kept
// row written wrong between the check and the mend is mended too.
TEST_F(StockBalanceTest, AMendRightAfterACheckTakesItsKeysOnlyWhileNothingWasWrittenBetween)
{
    write(doc("PU0000001", "PU", posting::StockChange::Replace,
              {receiptLine("PU0000001", "I1", 10, 5, 12, "B1"), receiptLine("PU0000001", "I2", 3, 2, 0, "")}));
    const posting::Balances good = posting::storedBalances(conn());
    const QString wrongI1 = QStringLiteral("update StockBalance set closing = closing + 1 where icode = 'I1'");
    const QString wrongI2 = QStringLiteral("update StockBalance set puramt = puramt + 1 where icode = 'I2'");

    vqtest::fixture(conn())->execute(wrongI1);
    EXPECT_FALSE(posting::balancesAddUp(conn()));
    quint64 checks = posting::wholeChecksRun();
    EXPECT_EQ(posting::repairStockBalances(conn()), 1);
    EXPECT_TRUE(balancesAre(good));
    // PostgreSQL takes them only in a start's turn to mend.
    EXPECT_EQ(posting::wholeChecksRun() - checks, vqtest::onPostgres() ? 1u : 0u);

    vqtest::fixture(conn())->execute(wrongI1);
    EXPECT_FALSE(posting::balancesAddUp(conn()));
    vqtest::fixture(conn())->execute(wrongI2);
    checks = posting::wholeChecksRun();
    EXPECT_EQ(posting::repairStockBalances(conn()), 2);
    EXPECT_EQ(posting::wholeChecksRun() - checks, 1u);
    EXPECT_TRUE(balancesAre(good));
    EXPECT_EQ(differences(), QString());
}

// The mend takes every differing key, its batches bound as lists: texts
// that a list of keys must carry as they are (quotes, a backslash, a comma,
// braces, a blank within, a letter beyond ASCII, the word NULL), kept rows
// missing and kept rows without lines among them, and more items than one
// batch takes.
TEST_F(StockBalanceTest, TheMendSumsAfreshEveryKeyWhateverItsTexts)
{
    const char* const texts[] = {"I'1", "I\"2", "I\\3", "I,4", "{I5}", "I 6", "\u00cf7", "NULL", "(I9)", "[\"I\",1]"};
    QStringList rows;
    QVariantList binds;
    int n = 0;
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        // The text as item, group, store and batch, each beside plain parts.
        for (int part = 0; part < 4; ++part) {
            rows << QStringLiteral("(?, 'PU', 'R', ?, ?, ?, '2024-04-01 10:00:00', ?, ?, 5, ?)");
            binds << QStringLiteral("PT%1").arg(++n) << (part == 0 ? text : QStringLiteral("T%1").arg(n))
                  << (part == 1 ? text : QStringLiteral("G1")) << (part == 2 ? text : QStringLiteral("S1"))
                  << n << 10 * n << (part == 3 ? text : QString());
        }
    }
    for (int i = 0; i < 1100; ++i)
        rows << QStringLiteral("('PN%1', 'PU', 'R', 'N%1', 'G1', 'S3', '2024-04-02 10:00:00', 2, 20, 5, 'B1')").arg(i);
    vqtest::fixture(conn())->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, "
                                                    "qty, amt, taxp, codefld1) values ")
                                         + rows.join(QStringLiteral(", ")),
                                     binds);
    posting::repairStockBalances(conn());
    const posting::Balances good = posting::storedBalances(conn());
    ASSERT_GE(good.size(), 40 + 1100);
    vqtest::fixture(conn())->execute(QStringLiteral("update StockBalance set closing = closing + 1"));
    vqtest::fixture(conn())->execute(QStringLiteral("delete from StockBalance where icode not like 'N%'"));
    vqtest::fixture(conn())->execute(QStringLiteral("insert into StockBalance (gcode, igrp, icode, batch, nlines, closing) "
                                                    "values (?, ?, ?, ?, 1, 5)"),
                                     {QStringLiteral("S'9"), QStringLiteral("G\"1"), QStringLiteral("I\\x"), QStringLiteral("{,}")});
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), good.size() + 1);
    EXPECT_EQ(posting::repairStockBalances(conn()), good.size() + 1);
    EXPECT_TRUE(balancesAre(good));
    EXPECT_EQ(differences(), QString());
    EXPECT_EQ(posting::repairStockBalances(conn()), 0);
}

// Lines written around the stock writer (a script, a hand correction, a
// desk that knows nothing of the balances) move the kept rows in the same
// statement, whatever they change: spellings, cancel marks and lines
// without a date included.
TEST_F(StockBalanceTest, LinesWrittenAroundTheWriterMoveTheBalancesAtOnce)
{
    const char* const statements[] = {
        "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, rate, taxp, codefld1) values "
        "('PX1', 'PU', 'R', 'I1', 'G1', 'S1', '2024-04-01 10:00:00', 5, 50, 10, 12, 'B7'), "
        "('PX1', 'PU', 'R', 'i1 ', 'G1', 'S1', '2024-04-01 10:00:00', 2, 8, 4, 0, 'B7'), "
        "('PX1', 'OI', 'R', 'I2', 'G1', 'S1', '2024-04-01 10:00:00', 3, 0, 0, 5, ''), "
        "('PX1', 'PU', 'R', 'I2', 'G1', 'S1', null, 9, 9, 1, 0, '')",
        "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) "
        "values ('IX1', 'DI', 'I', 'I1', 'G1', 'S1', '2024-04-02 10:00:00', 4, 0, 'B7')",
        "update StoreBillTr set qty = 6 where billno = 'IX1'",
        "update StoreBillTr set gcode = 'S2' where billno = 'PX1' and icode = 'I2'",
        "update StoreBillTr set cancel = 'y' where billno = 'IX1'",
        "update StoreBillTr set StoreDate = null where billno = 'PX1' and tc = 'OI'",
        "update StoreBillTr set StoreDate = '2024-04-05 10:00:00' where StoreDate is null",
        "update StoreBillTr set StoreDate = '2024-04-20 10:00:00' where billno = 'PX1' and icode = 'I1'",
        "update StoreBillTr set sno = 7 where billno = 'PX1'",
        "delete from StoreBillTr where billno = 'IX1'",
        "delete from StoreBillTr where billno = 'PX1' and tc = 'OI'",
        "delete from StoreBillTr",
    };
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        vqtest::fixture(conn())->execute(QString::fromLatin1(sql));
        EXPECT_EQ(differences(), QString());
    }
    // A key whose last line went leaves no row.
    EXPECT_EQ(count(QStringLiteral("StockBalance")), 0);
}

// A truncate of the ledger empties the program's own balances; a site's
// table inheriting them keeps its rows.
TEST_F(StockBalanceTest, ATruncateOfTheLedgerEmptiesOnlyTheProgramsOwnBalances)
{
    if (!vqtest::withSiteHeirs())
        GTEST_SKIP() << "a site's heirs of the stock tables (PostgreSQL, VQ_TEST_PG_HEIRS=1)";
    vqtest::fixture(conn())->execute(QStringLiteral(
        "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, rate, codefld1) values "
        "('PX1', 'PU', 'R', 'I1', 'G1', 'S1', '2024-04-01 10:00:00', 5, 50, 10, 'B7'), "
        "('PX1', 'PU', 'R', 'I2', 'G1', 'S1', '2024-04-01 10:00:00', 3, 30, 10, '')"));
    ASSERT_EQ(count(QStringLiteral("StockBalance")), 2);
    const long heirs = count(QStringLiteral("only zz_site_stockbalance"));
    const long heirLines = count(QStringLiteral("only zz_site_storebilltr"));
    ASSERT_GT(heirs, 0);
    vqtest::fixture(conn())->execute(QStringLiteral("truncate StoreBillTr"));
    EXPECT_EQ(count(QStringLiteral("StoreBillTr")), 0);
    EXPECT_EQ(count(QStringLiteral("StockBalance")), 0);
    EXPECT_EQ(count(QStringLiteral("only zz_site_stockbalance")), heirs);
    EXPECT_EQ(count(QStringLiteral("only zz_site_storebilltr")), heirLines);
}

// A receipt of more items than a statement may name one by one in a chain:
// saved, renumbered, moved to another day and removed, every item of it
// named at once in each step's reads.
TEST_F(StockBalanceTest, AReceiptOfManyItemsIsWrittenAndMoved)
{
    constexpr int kItems = 600;
    conn().execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                  "insert into MediMast (code, name, igrp, unit, mrp, rate, prate) "
                                  "select 'M' || i, 'Item M' || i, 'G1', 'TAB', 0, 0, 0 from n")
                       .arg(kItems));
    ItemLines lines;
    for (int i = 1; i <= kItems; ++i)
        lines << receiptLine(QStringLiteral("PU0000001"), QStringLiteral("M%1").arg(i), 2, 5, 0, QString());
    write(doc(QStringLiteral("PU0000001"), QStringLiteral("PU"), posting::StockChange::Replace, lines));
    EXPECT_EQ(count(QStringLiteral("StoreBillTr"), QStringLiteral("billno = 'PU0000001'")), kItems);
    posting::StockDocument renumbered = doc(QStringLiteral("PU0000001"), QStringLiteral("PU"), posting::StockChange::Renumber);
    renumbered.newBillNo = QStringLiteral("PU0000002");
    write(renumbered);
    posting::StockDocument redated = doc(QStringLiteral("PU0000002"), QStringLiteral("PU"), posting::StockChange::Redate);
    redated.newDate = QDateTime(QDate(2024, 4, 9), QTime(0, 0));
    write(redated);
    EXPECT_EQ(count(QStringLiteral("StoreBillTr"), QStringLiteral("billno = 'PU0000002' and StoreDate >= ?"),
                    {conn().toBindValue(redated.newDate)}),
              kItems);
    EXPECT_EQ(differences(), QString());
    write(doc(QStringLiteral("PU0000002"), QStringLiteral("PU"), posting::StockChange::Remove));
    EXPECT_EQ(count(QStringLiteral("StoreBillTr"), QStringLiteral("billno like 'PU%'")), 0);
    EXPECT_EQ(differences(), QString());
}

// A store of a few hundred thousand lines, loaded in one transaction 500
// lines to a statement as a bulk load does, then changed in every line by one
// statement in one transaction (each far past what a statement's rollback
// copy holds in memory): both run on a disk with room, and the balances
// follow the lines.
TEST_F(StockBalanceTest, StatementsOverEveryLineOfALargeStoreRun)
{
    // SQLite: past what a statement's rollback copy of the pages holds in
    // memory many times over. The server keeps no such copy: fewer serve.
    const int kLines = vqtest::onPostgres() ? 40000 : 200000;
    // Statements of this size (and, with the site's heirs, their fill at
    // each commit) run to their end on a loaded machine: the command
    // timeout is not what this tests.
    conn().setCommandTimeout(0);
    const QString head = QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, igrp, gcode, StoreDate, "
                                        "qty, rate, amt, taxp, codefld1) values ");
    {
        db::Transaction tx(conn());
        for (int base = 0; base < kLines; base += 500) {
            QStringList rows;
            for (int i = base; i < base + 500; ++i)
                rows << QStringLiteral("('L%1','PU','R',%2,'I%3','G1','S%4','2024-04-01 10:00:00',%5,10,%6,5,'B%7')")
                            .arg(i / 10)
                            .arg(i % 10 + 1)
                            .arg(i % 997)
                            .arg(i % 3 + 1)
                            .arg(1 + i % 7)
                            .arg(10 * (1 + i % 7))
                            .arg(i % 13);
            vqtest::fixture(conn())->execute(head + rows.join(QLatin1Char(',')));
        }
        tx.commit();
    }
    EXPECT_EQ(count(QStringLiteral("StoreBillTr"), QStringLiteral("billno like 'L%'")), kLines);
    {
        db::Transaction tx(conn());
        EXPECT_EQ(vqtest::fixture(conn())->execute(QStringLiteral("update StoreBillTr set qty = qty + 1, amt = amt + 10")),
                  kLines + 2);
        tx.commit();
    }
    EXPECT_EQ(count(QStringLiteral("StoreBillTr"), QStringLiteral("qty = 1001")), 2);
    EXPECT_EQ(differences(), QString());
}

// The mend finds each key's lines by the stock's whole key, whatever the
// store's statistics: on a store filled by saves alone (never analysed) as
// well as on an analysed one, its statement seeks the item and batch index
// (on SQLite named, never the store's own index, which seeks the store
// alone), reading no ledger whole.
TEST_F(StockBalanceTest, TheMendSeeksEachKeyWhateverTheStatistics)
{
    first::createStockIndexes();
    {
        db::Transaction tx(conn());
        for (int i = 0; i < 400; ++i)
            vqtest::fixture(conn())->execute(
                QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, igrp, gcode, StoreDate, qty, codefld1) "
                               "values (?, 'PU', 'R', 1, ?, 'G1', ?, '2024-04-01 10:00:00', 2, ?)"),
                {QStringLiteral("M%1").arg(i), QStringLiteral("I%1").arg(i % 40), QStringLiteral("S%1").arg(i % 2),
                 i % 5 ? QVariant(QStringLiteral("B%1").arg(i % 7)) : QVariant()});
        tx.commit();
    }
    posting::repairStockBalances(conn());
    for (const bool analysed : {false, true}) {
        SCOPED_TRACE(analysed ? "analysed" : "never analysed");
        if (analysed)
            vqtest::giveLargeStoreStatistics(conn());
        else if (!vqtest::onPostgres()
                 && conn().scalar(QStringLiteral("select count(*) from sqlite_master where name = 'sqlite_stat1'")).toInt() > 0)
            ASSERT_EQ(conn().scalar(QStringLiteral("select count(*) from sqlite_stat1 where lower(tbl) = 'storebilltr'")).toInt(), 0);
        vqtest::fixture(conn())->execute(QStringLiteral("update StockBalance set closing = closing + 1"));
        vqtest::StatementLog log(conn());
        EXPECT_GT(posting::repairStockBalances(conn()), 0);
        log.pause();
        int mends = 0;
        for (const vqtest::SentStatement& s : log.sent()) {
            // SQLite reads a batch's sums into a table of the link's own
            // (gone with the mend): its reading part is planned.
            const QString toSums = QStringLiteral("insert into temp.vq_mend_sums ");
            const vqtest::SentStatement read{s.sql.startsWith(toSums) ? s.sql.mid(toSums.size()) : s.sql, s.binds};
            if (!(read.sql.startsWith(QLatin1String("insert into StockBalance")) || read.sql.size() < s.sql.size())
                || !read.sql.contains(QLatin1String("StoreBillTr")))
                continue;
            ++mends;
            const QString plan = vqtest::queryPlan(conn(), vqtest::inlinedStatement(conn(), read));
            EXPECT_FALSE(vqtest::readsWhole(plan, {QStringLiteral("storebilltr")})) << plan.toStdString();
            if (!vqtest::onPostgres()) {
                EXPECT_TRUE(plan.contains(QLatin1String("StoreBillTr_ItemBatch (icode=? AND codefld1=? AND gcode=?)")))
                    << plan.toStdString();
                EXPECT_FALSE(plan.contains(QLatin1String("StorePosition"))) << plan.toStdString();
            }
        }
        EXPECT_GT(mends, 0);
        EXPECT_EQ(differences(), QString());
    }
}
