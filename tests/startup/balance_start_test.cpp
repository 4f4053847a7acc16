// Statements that move the stock ledger around its triggers: after each,
// either the kept balances still equal the lines, or the next start finds
// they do not, sums the keys afresh and says how many. And an upgrade that
// another desk is connected to is refused before anything changes.
#include "balance_start_fixture.h"

using namespace balancestart;

namespace {

TEST_F(BalanceStart, EveryStatementLeavesTheBalanceTrueOrTheNextStartMendsIt)
{
    const auto plain = [](QString sql) {
        return [sql](db::Connection& c, const vqtest::TestDatabase&) { vqtest::fixture(c)->execute(sql); };
    };
    const QString uniqueLine = QStringLiteral("create unique index StoreBillTr_Line on StoreBillTr (billno, tc, codefld1)");
    const Case cases[] = {
        {"insert or replace over a line's rowid", false, {},
         plain(QStringLiteral("insert or replace into StoreBillTr (rowid, billno, tc, RI, icode, igrp, gcode, StoreDate, "
                              "qty, amt, codefld1) select rowid, 'P1', 'PU', 'R', 'I2', 'G1', 'S1', "
                              "'2026-04-01 10:00:00', 7, 70, 'B1' from StoreBillTr where billno = 'P1'")),
         0},
        {"insert or replace over a unique key", false, uniqueLine,
         plain(QStringLiteral("insert or replace into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, "
                              "codefld1) values ('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 9, 90, 'B1')")),
         0},
        {"update or replace onto another line's key", false, uniqueLine,
         plain(QStringLiteral("update or replace StoreBillTr set billno = 'P1', tc = 'PU' where billno = 'I1'")), 0},
        {"insert or ignore over a unique key, then a plain insert", false, uniqueLine,
         [&](db::Connection& c, const vqtest::TestDatabase&) {
             vqtest::fixture(c)->execute(
                 QStringLiteral("insert or ignore into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, "
                                "amt, codefld1) values ('P1', 'PU', 'R', 'I2', 'G1', 'S2', '2026-04-01 10:00:00', 9, 90, 'B1')"));
             vqtest::fixture(c)->execute(kOneMore);
         },
         0},
        {"insert or replace with recursive triggers on", false, uniqueLine,
         [&](db::Connection& c, const vqtest::TestDatabase&) {
             c.execute(QStringLiteral("pragma recursive_triggers = on"));
             vqtest::fixture(c)->execute(
                 QStringLiteral("insert or replace into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, "
                                "amt, codefld1) values ('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 9, 90, 'B1')"));
             c.execute(QStringLiteral("pragma recursive_triggers = off"));
         },
         0},
        {"a line written while the triggers were dropped (a restore)", false, {},
         [&](db::Connection& c, const vqtest::TestDatabase&) {
             vqtest::fixture(c)->execute(QStringLiteral("drop trigger StockBalance_LineIn"));
             vqtest::fixture(c)->execute(kOneMore);
         },
         1},
        {"triggers disabled and enabled again", true, {},
         [&](db::Connection& c, const vqtest::TestDatabase&) {
             vqtest::fixture(c)->execute(QStringLiteral("alter table StoreBillTr disable trigger user"));
             vqtest::fixture(c)->execute(kOneMore);
             vqtest::fixture(c)->execute(QStringLiteral("alter table StoreBillTr enable trigger user"));
         },
         1},
        {"a replica session", true, {},
         [&](db::Connection&, const vqtest::TestDatabase& d) {
             auto su = superuserOn(d);
             su->execute(QStringLiteral("set session_replication_role = replica"));
             vqtest::fixture(*su)->execute(kOneMore);
             su->close();
         },
         1},
        {"a balance function replaced by one that moves nothing", true, {},
         [&](db::Connection& c, const vqtest::TestDatabase&) {
             vqtest::fixture(c)->execute(QStringLiteral("create or replace function vq_stock_balance_in() returns trigger "
                                                         "language plpgsql as $f$ begin return null; end $f$"));
             vqtest::fixture(c)->execute(kOneMore);
         },
         1},
        // Changes that keep the count of lines and the closing quantity of
        // the whole ledger: each key's own figures differ.
        {"both: two kept balances changed +5 and -5", false, {},
         [&](db::Connection& c, const vqtest::TestDatabase&) {
             vqtest::fixture(c)->execute(QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I1'"));
             vqtest::fixture(c)->execute(QStringLiteral("update StockBalance set closing = closing - 5 where icode = 'I2'"));
         },
         2},
        {"both: 5 units moved between two items' lines with the triggers off", false, {},
         aroundTriggers(QStringLiteral("update StoreBillTr set qty = qty + case when billno = 'P1' then -5 else 5 end "
                                       "where billno in ('P1', 'P2')")),
         2},
        {"both: a line's amount doubled with the triggers off", false, {},
         aroundTriggers(QStringLiteral("update StoreBillTr set amt = amt * 2 where billno = 'P1'")), 1},
        {"both: a line re-keyed to an item whose code has the same length and last letter", false,
         QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
                        "('P5', 'PU', 'R', 'L01', 'G1', 'S1', '2026-04-04 10:00:00', 1000000, 100, ''), "
                        "('P6', 'PU', 'R', 'L11', 'G1', 'S1', '2026-04-04 10:00:00', 1000000, 100, '')"),
         aroundTriggers(QStringLiteral("update StoreBillTr set icode = 'L11' where billno = 'P5'")), 2},
        // Its lines are no part of the ledger: the check reads the ledger's
        // own, and the next start detaches it, its lines its own.
        {"a table inheriting the ledger", true, {},
         [&](db::Connection& c, const vqtest::TestDatabase&) {
             vqtest::fixture(c)->execute(QStringLiteral("create table StoreBillTrHeir () inherits (StoreBillTr)"));
             vqtest::fixture(c)->execute(QString(kOneMore).replace(QStringLiteral("into StoreBillTr"),
                                                                   QStringLiteral("into StoreBillTrHeir")));
         },
         0},
    };
    for (const Case& k : cases) {
        if (k.postgres != vqtest::onPostgres() && !QByteArray(k.name).startsWith("both: "))
            continue;
        // A server set up by the set-up script refuses a table inheriting the ledger.
        if (QByteArray(k.name).contains("inheriting") && vqtest::onSiteLayout())
            continue;
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase fresh;
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        write(kLines);
        if (!k.before.isEmpty()) {
            write(k.before);
            ASSERT_TRUE(first::bootstrapDatabase());
            // A unique key of anyone's own on the ledger goes at the start.
            if (k.before == uniqueLine)
                EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(
                    QStringLiteral("unique index StoreBillTr_Line on StoreBillTr was taken away"), Qt::CaseInsensitive))
                    << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
            else
                EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()), QString());
        }
        k.statement(conn(), fresh);
        if (k.mendedKeys == 0) {
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        } else {
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), k.mendedKeys);
            ASSERT_TRUE(first::bootstrapDatabase());
            EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": %1 key(s) were summed afresh").arg(k.mendedKeys)))
                << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
            // Nothing left for `--repair-stock-balances`.
            EXPECT_EQ(posting::repairStockBalances(conn()), 0);
        }
        // The next start finds nothing to mend; the ledger's triggers are its own again.
        ASSERT_TRUE(first::bootstrapDatabase());
        if (!QByteArray(k.name).contains("inheriting")) {
            EXPECT_FALSE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral("summed afresh")));
            write(QString(kOneMore).replace(QStringLiteral("'P3'"), QStringLiteral("'P4'")));
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        } else {
            const QString notice = vqtest::withoutSiteHeirs(first::stockBalanceNotice());
            EXPECT_TRUE(notice.contains(QStringLiteral("table storebilltrheir inheriting storebilltr was taken away")))
                << notice.toStdString();
            EXPECT_TRUE(notice.contains(QStringLiteral(": 0 key(s) differed"))) << notice.toStdString();
            EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from StoreBillTrHeir")).toInt(), 1);
            EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from StoreBillTr where billno = 'P3'")).toInt(), 0);
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        }
        gDbConnection->close();
        common::resetGlobals();
    }
}

// Changes the reports read that leave the ledger's counts alone: each kept
// column of a key, a line's tax and date, a kept figure no number at all,
// a large line beside small differences, and a line whose amount is near
// the largest a figure holds. The next start finds each, sums the keys
// afresh and says how many; the saves after it keep the balances.
TEST_F(BalanceStart, EveryKeptColumnAndEveryFigureOfALineIsChecked)
{
    const auto plain = [](QString sql) {
        return [sql](db::Connection& c, const vqtest::TestDatabase&) { vqtest::fixture(c)->execute(sql); };
    };
    // A purchase of a million units valued at 1,00,00,000.00 with 5% tax.
    const QString item = QStringLiteral(
        "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, rate, amt, taxp, codefld1) values "
        "('P5', 'PU', 'R', 'L01', 'G1', 'S1', '2026-04-04 10:00:00', 1000000, 10, 10000000, 5, '')");
    const QString opening = QStringLiteral(
        "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, rate, amt, taxp, codefld1) values "
        "('O1', 'OI', 'R', 'L02', 'G1', 'S1', '2026-04-01 10:00:00', 30, 2.5, 75, 12, 'B2'), "
        "('O2', 'OI', 'R', 'L03', 'G1', 'S1', '2026-04-01 10:00:00', 30, 0, 0, 12, 'B3'), "
        "('T1', 'RS', 'R', 'L04', 'G1', 'S1', '2026-04-01 10:00:00', 8, 4, 32, 0, '')");
    const QString keptNaught = vqtest::onPostgres() ? QStringLiteral("'NaN'") : QStringLiteral("9e999");
    const Case cases[] = {
        {"both: a kept purchase amount doubled", false, item,
         plain(QStringLiteral("update StockBalance set puramt = puramt * 2 where icode = 'L01'")), 1},
        {"both: a kept purchase quantity halved", false, item,
         plain(QStringLiteral("update StockBalance set purqty = purqty / 2 where icode = 'L01'")), 1},
        {"both: a kept opening's rated value and unrated quantity", false, opening,
         plain(QStringLiteral("update StockBalance set oirated = oirated + 1, oiunrated = oiunrated + 1 where icode in "
                              "('L02', 'L03')")),
         2},
        {"both: a kept receipt's amount and quantity", false, opening,
         plain(QStringLiteral("update StockBalance set inamt = inamt + 1, inqty = inqty - 1 where icode = 'L04'")), 1},
        {"both: a kept amount and count", false, item,
         [&](db::Connection& c, const vqtest::TestDatabase&) {
             vqtest::fixture(c)->execute(QStringLiteral("update StockBalance set amount = amount + 0.01 where icode = 'L01'"));
             vqtest::fixture(c)->execute(QStringLiteral("update StockBalance set nlines = nlines + 1 where icode = 'I2'"));
         },
         2},
        {"both: a kept latest date earlier than the lines'", false, item,
         plain(QStringLiteral("update StockBalance set lastdate = '2026-01-01 10:00:00' where icode = 'L01'")), 1},
        {"both: a line's tax set to 100 with the triggers off", false, item,
         aroundTriggers(QStringLiteral("update StoreBillTr set taxp = 100 where billno = 'P5'")), 1},
        {"both: a line's date moved to 2030 with the triggers off", false, item,
         aroundTriggers(QStringLiteral("update StoreBillTr set StoreDate = '2030-01-01 10:00:00' where billno = 'P5'")), 1},
        {"both: a kept balance no finite number", false, item,
         plain(QStringLiteral("update StockBalance set closing = %1 where icode = 'L01'").arg(keptNaught)), 1},
        {"both: kept balances +5 and -5 beside a line of ten thousand million units", false,
         QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
                        "('P7', 'PU', 'R', 'L09', 'G1', 'S9', '2026-04-04 10:00:00', 10000000000, 1, '')"),
         [&](db::Connection& c, const vqtest::TestDatabase&) {
             vqtest::fixture(c)->execute(QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I1'"));
             vqtest::fixture(c)->execute(QStringLiteral("update StockBalance set closing = closing - 5 where icode = 'I2'"));
         },
         2},
        {"both: a line of ten thousand million units and its own kept balance +1", false,
         QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
                        "('P7', 'PU', 'R', 'L09', 'G1', 'S9', '2026-04-04 10:00:00', 10000000000, 1, '')"),
         plain(QStringLiteral("update StockBalance set closing = closing + 1 where icode = 'L09'")), 1},
        {"both: a line with an amount of 1e300, and a kept balance +5 elsewhere", false,
         QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
                        "('P8', 'PU', 'R', 'L08', 'G1', 'S8', '2026-04-04 10:00:00', 1, 1e300, '')"),
         plain(QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I1'")), 1},
        {"a line with an amount of 1e300 written in a replica session", true, {},
         aroundTriggers(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, "
                                       "codefld1) values ('P8', 'PU', 'R', 'L08', 'G1', 'S8', '2026-04-04 10:00:00', 1, "
                                       "1e300, '')")),
         1},
    };
    for (const Case& k : cases) {
        if (k.postgres != vqtest::onPostgres() && !QByteArray(k.name).startsWith("both: "))
            continue;
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase fresh;
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        write(kLines);
        if (!k.before.isEmpty()) {
            write(k.before);
            ASSERT_TRUE(first::bootstrapDatabase());
            EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()), QString());
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        }
        k.statement(conn(), fresh);
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), k.mendedKeys);
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": %1 key(s) were summed afresh").arg(k.mendedKeys)))
            << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        // Nothing left for `--repair-stock-balances`.
        EXPECT_EQ(posting::repairStockBalances(conn()), 0);
        // Two saves after the start keep the balances.
        write(QString(kOneMore).replace(QStringLiteral("'P3'"), QStringLiteral("'P4'")));
        write(QString(item).replace(QStringLiteral("'P5'"), QStringLiteral("'P6'")));
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_FALSE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral("summed afresh")))
            << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        gDbConnection->close();
        common::resetGlobals();
    }
}

// A line's marks in any case, and marks that are not plain ASCII, count in
// the start's check as the ledger's own comparison counts them (as the
// triggers kept them): a store written in lower case agrees, a mark
// respelled in another case changes nothing, another mark is seen.
TEST_F(BalanceStart, MarksInAnySpellingCountAsTheLedgerCountsThem)
{
    start();
    struct Line {
        const char* tc;
        const char* ri;
        const char* cancel;   // nullptr: NULL
        double closing, puramt, inqty;   // as kept; NaN: whatever the server's case folding gives
    };
    const double any = std::nan("");
    const Line lines[] = {
        {"pu", "r", "n", 5, 50, 0},   {"Pu", "R", nullptr, 5, 50, 0}, {"pU", "r", "", 5, 50, 0},
        {"fr", "r", "N", 5, 0, 5},    {"rS", "R", "n", 5, 0, 5},      {"rs", "s", "N", 5, 0, 0},
        {"PU", "R", "y", 0, 0, 0},    {"DI", "i", "N", -5, 0, 0},     {"di", "I", "Y", 0, 0, 0},
        {"PU", "\u0130", "N", any, 50, 0}, {"P\u00dc", "R", "N", 5, 0, 0}, {"RS", "R", "\u00ff", 5, 0, 5},
        // A mark's first letter alone or with another, a first letter
        // that is not ASCII, a mark of no class.
        {"p", "R", "N", 5, 0, 0},     {"PR", "r", "N", 5, 0, 0},      {"F\u00fc", "R", "N", 5, 0, 0},
        {"\u00c9S", "R", "N", 5, 0, 0}, {"OI", "x", "N", 0, 0, 0},   {"pu", "s", "Y", 0, 0, 0},
    };
    int n = 0;
    for (const Line& l : lines) {
        const QString item = QStringLiteral("M%1").arg(++n);
        write(QStringLiteral("insert into StoreBillTr (billno, tc, RI, cancel, icode, igrp, gcode, StoreDate, qty, rate, amt, "
                             "codefld1) values (?, ?, ?, ?, ?, 'G1', 'S1', '2026-04-01 10:00:00', 5, 10, 50, '')"),
              {item, QString::fromUtf8(l.tc), QString::fromUtf8(l.ri),
               l.cancel ? QVariant(QString::fromUtf8(l.cancel)) : QVariant(QMetaType(QMetaType::QString)), item});
        db::Cursor kept(conn(), QStringLiteral("select closing, puramt, inqty from StockBalance where icode = ?"), {item});
        ASSERT_TRUE(kept.next()) << item.toStdString();
        const double want[] = {l.closing, l.puramt, l.inqty};
        for (int i = 0; i < 3; ++i)
            if (!std::isnan(want[i]))
                EXPECT_EQ(kept.value(i).toDouble(), want[i]) << l.tc << " " << l.ri << " column " << i;
    }
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
    aroundTriggers(QStringLiteral("update StoreBillTr set tc = upper(tc), RI = lower(RI), cancel = upper(cancel) "
                                  "where icode like 'M%' and tc <> 'P\u00dc'"))(conn(), db);
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
    aroundTriggers(QStringLiteral("update StoreBillTr set tc = 'sr' where icode = 'M1'"))(conn(), db);
    const auto seen = posting::balanceDifferences(conn());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.front().item, QStringLiteral("M1"));
    // Inside a transaction the check runs on the connection itself, as
    // outside one.
    conn().beginTrans();
    const auto inTransaction = posting::balanceDifferences(conn());
    conn().rollbackTrans();
    ASSERT_EQ(inTransaction.size(), 1);
    EXPECT_EQ(inTransaction.front().item, QStringLiteral("M1"));
}


// Desks saving while another starts: each desk on a connection and thread
// of its own, a save one transaction of several statements over the ledger,
// its stock locks taken first as every save takes them.
class SavingDesks {
public:
    SavingDesks(const vqtest::TestDatabase& db, int desks)
    {
        for (int d = 0; d < desks; ++d)
            m_threads.emplace_back([this, &db, d] { save(db, d); });
    }
    ~SavingDesks() { finish(); }
    void finish()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
    }
    // Until every desk has saved at least once.
    void waitForSaves(int n) const
    {
        for (int i = 0; i < 3000 && m_saves.load() < n; ++i)
            QThread::msleep(10);
    }
    int saves() const { return m_saves.load(); }
    QString failures()
    {
        std::lock_guard lock(m_mutex);
        return m_failures.join(QLatin1Char('\n'));
    }

private:
    void save(const vqtest::TestDatabase& db, int desk)
    {
        auto c = db.connect();
        QRandomGenerator r(quint32(desk + 1));
        for (int i = 0; !m_stop; ++i) {
            const QString bill = QStringLiteral("D%1-%2").arg(desk).arg(i);
            const QString in = QStringLiteral("I%1").arg(1 + r.bounded(4)), out = QStringLiteral("I%1").arg(1 + r.bounded(4));
            try {
                posting::runSave(*c, [&] {
                    db::Transaction tx(*c);
                    // The items of this document and of the one it takes out.
                    const QString earlier = QStringLiteral("D%1-%2").arg(desk).arg(i - 1);
                    posting::lockSaveStocks(*c, QStringLiteral("S1"), {in, out},
                                            i % 3 == 2 ? QList<posting::HeldDocument>{{earlier, QStringLiteral("PU")},
                                                                                      {earlier, QStringLiteral("DI")}}
                                                       : QList<posting::HeldDocument>{});
                    vqtest::fixture(*c)->execute(
                        QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt) values "
                                       "(?, 'PU', 'R', ?, 'G1', 'S1', '2026-05-01 10:00:00', 3, 30), "
                                       "(?, 'DI', 'I', ?, 'G1', 'S1', '2026-05-01 10:00:00', 1, 0)"),
                        {bill, in, bill, out});
                    QThread::msleep(1);
                    vqtest::fixture(*c)->execute(QStringLiteral("update StoreBillTr set qty = qty + 1 where billno = ? and RI = 'R'"),
                                                 {bill});
                    if (i % 3 == 2)
                        vqtest::fixture(*c)->execute(QStringLiteral("delete from StoreBillTr where billno = ?"), {earlier});
                    tx.commit();
                });
                ++m_saves;
            } catch (const vb::Error& e) {
                std::lock_guard lock(m_mutex);
                m_failures << e.description();
            }
        }
        c->close();
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_saves{0};
    std::mutex m_mutex;
    QStringList m_failures;
    std::vector<std::thread> m_threads;
};

// The start's check while eight desks save: it reads the ledger and the
// balances as of one moment, so it never finds a difference that is not
// there; a start finds nothing to mend, and mends only the one key made
// wrong, whose stock the desks are saving, without a save refused.
TEST_F(BalanceStart, TheChecksWhileDesksSaveSeeOnlyRealDifferences)
{
    start();
    write(kLines);
    SavingDesks desks(db, 8);
    desks.waitForSaves(16);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(posting::balancesAddUp(conn())) << "check " << i;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()), QString());
    }
    vqtest::fixture(conn())->execute(QStringLiteral("update StockBalance set closing = closing + 5 where gcode = 'S1' and "
                                                    "icode = 'I1' and batch = ''"));
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": 1 key(s) were summed afresh")))
        << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
    const int before = desks.saves();
    desks.waitForSaves(before + 8);
    desks.finish();
    EXPECT_EQ(desks.failures(), QString());
    EXPECT_GT(desks.saves(), before);
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
}

// Desks starting together share one check (SQLite): a desk that finds
// another's check going on waits for it and takes its answer only when
// nothing was written between that check's read and its own answer; any
// write of the balances (a save, a kept row changed, the sqlite3 program
// writing the file), a line written around the triggers, or a check's mark
// left behind by a desk that stopped, and it runs its own.
// A start that finds a kept row wrong reads the whole ledger once: on
// PostgreSQL its check beside the other desks, then its turn to mend, then
// the mend of the keys that check found.
TEST_F(BalanceStart, AStartThatMendsReadsTheLedgerOnce)
{
    start();
    write(kLines);
    write(QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'"));
    const quint64 before = posting::wholeChecksRun();
    start();
    EXPECT_EQ(posting::wholeChecksRun() - before, 1u);
    EXPECT_TRUE(posting::balanceDifferences(conn()).isEmpty());
    // The next start finds them right, in one check too; on PostgreSQL it
    // takes the answer the mending start left, and reads no line.
    const quint64 again = posting::wholeChecksRun();
    start();
    EXPECT_EQ(posting::wholeChecksRun() - again, vqtest::onPostgres() ? 0u : 1u);
}

TEST_F(BalanceStart, DesksStartingTogetherShareACheckOnlyWhileNothingIsWritten)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "SQLite's shared check";
    start();
    write(kLines);
    const QString byHand = QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'");
    struct ShareCase {
        const char* name;
        // Written while the first desk's check has read and not yet answered.
        std::function<void(db::Connection&, const vqtest::TestDatabase&)> between;
        bool shared;
        bool right;   // what the second desk answers
    };
    const ShareCase cases[] = {
        {"nothing written", {}, true, true},
        {"a line saved", [](db::Connection& c, const vqtest::TestDatabase&) { vqtest::fixture(c)->execute(kOneMore); }, false,
         true},
        {"a kept row changed", [&](db::Connection& c, const vqtest::TestDatabase&) { vqtest::fixture(c)->execute(byHand); },
         false, false},
        {"a line written around the triggers",
         [](db::Connection& c, const vqtest::TestDatabase&) {
             const QString trigger =
                 c.scalar(QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = 'StockBalance_LineIn'"))
                     .toString();
             ASSERT_FALSE(trigger.isEmpty());
             vqtest::fixture(c)->execute(QStringLiteral("drop trigger StockBalance_LineIn"));
             vqtest::fixture(c)->execute(kOneMore);
             vqtest::fixture(c)->execute(trigger);
         },
         false, false},
        {"the sqlite3 program writes a kept row",
         [](db::Connection&, const vqtest::TestDatabase& d) {
             QProcess shell;
             shell.start(QStringLiteral("sqlite3"),
                         {d.params().database, QStringLiteral("update StockBalance set closing = closing + 5 where rowid = "
                                                              "(select max(rowid) from StockBalance)")});
             ASSERT_TRUE(shell.waitForFinished(10000));
             ASSERT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
         },
         false, false},
    };
    const auto ranCheck = [](const QStringList& seen) {
        return std::any_of(seen.cbegin(), seen.cend(), [](const QString& sql) { return sql.contains(QLatin1String("vq_key_check")); });
    };
    for (const ShareCase& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(posting::repairStockBalances(conn()) >= 0, true);
        ASSERT_TRUE(posting::balancesAddUp(conn()));
        // That answer forgotten: the first desk checks.
        write(QStringLiteral("update StockBalanceCheck set checked = null"));
        // Each desk its own connection, made in its own thread. The first is
        // held once its check has read, before it answers.
        std::mutex m;
        std::condition_variable cv;
        bool read = false, goOn = false;
        const auto holdFirst = [&](const QString& sql, const QVariantList&) {
            if (!sql.startsWith(QLatin1String("update StockBalanceCheck set checking = case")))
                return;
            std::unique_lock lock(m);
            read = true;
            cv.notify_all();
            cv.wait(lock, [&] { return goOn; });
        };
        std::atomic<int> polls{0};
        QStringList secondSeen;
        const auto watchSecond = [&](const QString& sql, const QVariantList&) {
            secondSeen << sql;
            if (sql.startsWith(QLatin1String("select writes, checking")))
                ++polls;
        };
        const auto desk = [&](const db::Connection::StatementObserver& observer, bool* right) {
            auto c = db.connect();
            c->setStatementObserver(observer);
            *right = posting::balancesAddUp(*c);
            c->close();
        };
        bool firstRight = false, secondRight = false;
        std::thread a(desk, holdFirst, &firstRight);
        {
            std::unique_lock lock(m);
            ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(30), [&] { return read; }));
        }
        std::thread b(desk, watchSecond, &secondRight);
        // The second desk waits for the first's check.
        for (int i = 0; i < 3000 && polls.load() < 2; ++i)
            QThread::msleep(5);
        EXPECT_GE(polls.load(), 2);
        if (k.between)
            k.between(conn(), db);
        {
            std::lock_guard lock(m);
            goOn = true;
        }
        cv.notify_all();
        a.join();
        b.join();
        EXPECT_TRUE(firstRight);
        EXPECT_EQ(secondRight, k.right);
        EXPECT_EQ(ranCheck(secondSeen), !k.shared) << secondSeen.join(QLatin1Char('\n')).toStdString();
        // A desk starting after both answered takes the last answer that
        // found the balances right where nothing was written since its read.
        QStringList thirdSeen;
        bool thirdRight = false;
        desk([&](const QString& sql, const QVariantList&) { thirdSeen << sql; }, &thirdRight);
        EXPECT_EQ(thirdRight, k.right);
        EXPECT_EQ(ranCheck(thirdSeen), !k.right) << thirdSeen.join(QLatin1Char('\n')).toStdString();
    }
    ASSERT_GT(posting::repairStockBalances(conn()), 0);
    // A desk whose answer could not be written (a save held the database
    // past the answer's wait) leaves its mark: its own next check waits
    // not for it.
    {
        auto desk = db.connect(), saver = db.connect();
        std::optional<db::Transaction> save;
        desk->setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QLatin1String("update StockBalanceCheck set checking = case")) && !save)
                save.emplace(*saver);
        });
        EXPECT_TRUE(posting::balancesAddUp(*desk));
        ASSERT_TRUE(save);
        save->commit();
        EXPECT_FALSE(conn().scalar(QStringLiteral("select checking from StockBalanceCheck")).isNull());
        int reads = 0;
        desk->setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QLatin1String("select writes, checking")))
                ++reads;
        });
        EXPECT_TRUE(posting::balancesAddUp(*desk));
        EXPECT_EQ(reads, 1);
        EXPECT_TRUE(conn().scalar(QStringLiteral("select checking from StockBalanceCheck")).isNull());
        desk->close();
        saver->close();
    }
    // A mark of a check whose desk stopped half-way: the next desk runs its own.
    write(QStringLiteral("update StockBalanceCheck set checking = ?, checked = null"),
          {QDateTime::currentMSecsSinceEpoch() - 3600 * 1000});
    QStringList seen;
    conn().setStatementObserver([&](const QString& sql, const QVariantList&) { seen << sql; });
    EXPECT_TRUE(posting::balancesAddUp(conn()));
    conn().setStatementObserver({});
    EXPECT_TRUE(ranCheck(seen));
    // A desk that may only read the file marks nothing and answers.
    write(QStringLiteral("update StockBalanceCheck set checked = null"));
    {
        db::ConnectParams readOnly = db.params();
        readOnly.options = QStringLiteral("QSQLITE_OPEN_READONLY");
        db::Connection reader;
        reader.open(readOnly);
        QStringList read;
        reader.setStatementObserver([&](const QString& sql, const QVariantList&) { read << sql; });
        EXPECT_TRUE(posting::balancesAddUp(reader));
        EXPECT_TRUE(ranCheck(read));
        EXPECT_FALSE(std::any_of(read.cbegin(), read.cend(), [](const QString& sql) { return sql.startsWith(QLatin1String("update")); }))
            << read.join(QLatin1Char('\n')).toStdString();
        reader.close();
    }
    // A store of this release made before the count: the next start makes
    // the row and its triggers, with nothing to say.
    for (const char* t : {"StockBalanceCheck_RowIn", "StockBalanceCheck_RowOut", "StockBalanceCheck_RowChange"})
        write(QStringLiteral("drop trigger %1").arg(QLatin1String(t)));
    write(QStringLiteral("drop table StockBalanceCheck"));
    conn().forgetColumns();
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()), QString());
    EXPECT_EQ(first::foreignLedgerNotice(), QString());
    const long writes = conn().scalar(QStringLiteral("select writes from StockBalanceCheck")).toLongLong();
    write(kOneMore);
    EXPECT_GT(conn().scalar(QStringLiteral("select writes from StockBalanceCheck")).toLongLong(), writes);
    EXPECT_TRUE(posting::balancesAddUp(conn()));
}

// A check's mark left by a desk that stopped half-way, the last check
// recorded as a day's work: the next start, of a desk that may write the
// file or only read it, waits not for it (it reads the check's row once
// more at most) but checks, and mends a kept row that is wrong.
TEST_F(BalanceStart, AMarkLeftByAStoppedDeskHoldsNoStart)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "SQLite's shared check";
    start();
    write(kLines);
    const qint64 day = 24 * 3600 * 1000;
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "a desk that may only read the file" : "a desk that may write it");
        write(QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'"));
        write(QStringLiteral("update StockBalanceCheck set checking = ?, took = ?"), {QDateTime::currentMSecsSinceEpoch(), day});
        db::ConnectParams p = db.params();
        if (readOnly)
            p.options = QStringLiteral("QSQLITE_OPEN_READONLY");
        auto desk = std::make_unique<db::Connection>();
        desk->open(p);
        int reads = 0;
        desk->setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QLatin1String("select writes, checking")) && ++reads > 2)
                throw std::runtime_error("the start waits for the check of a desk that stopped");
        });
        if (readOnly) {
            EXPECT_FALSE(posting::balancesAddUp(*desk));
            desk->close();
            continue;
        }
        gDbConnection->close();
        gDbConnection = std::move(desk);
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": 1 key(s) were summed afresh")))
            << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        conn().setStatementObserver({});
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        EXPECT_TRUE(conn().scalar(QStringLiteral("select checking from StockBalanceCheck")).isNull());
    }
}

// PostgreSQL: the check's row as the last whole check noted it (the seal of
// what it read, the count), with its answer forgotten: the next start checks.
struct Noted {
    qlonglong seal = 0;
    qlonglong writes = 0;
};

inline Noted notedAnswer(db::Connection& c)
{
    db::Cursor rs(c, QStringLiteral("select checkedschema, checkedwrites from only StockBalanceCheck where checked is not null"));
    Noted n;
    if (rs.next()) {
        n.seal = rs.value(0).toLongLong();
        n.writes = rs.value(1).toLongLong();
    }
    return n;
}

const QString kServerNow = QStringLiteral("(extract(epoch from clock_timestamp()) * 1000)::bigint");

// PostgreSQL: desks starting together share one check of the balances. A
// start waits for the check going on and takes its answer only where it
// holds for what the start reads now: noted at the mark and count as they
// stand, and begun no later than the server's clock. One
// dated ahead, at another mark, or with a kept row written since its read
// is not taken, and the start checks (and mends the row that is wrong, its
// check read once for the mend too); one that holds is taken, and the start
// runs no check of its own.
TEST_F(BalanceStart, AStartTakesTheSharedAnswerOnlyWhereItHoldsNow)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's shared check";
    start();
    write(kLines);
    ASSERT_TRUE(conn().tableExists(QString::fromLatin1(posting::kBalanceCheckTable)));
    const QString key = QStringLiteral("22097, hashtext('checking ' || coalesce(current_schema(), ''))");
    const QString byHand = QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'");
    const struct {
        const char* name;
        const char* checked;   // added to the server's clock when the checking desk notes
        qlonglong sealMoved;
        bool writtenSince;
        bool taken;   // its answer is this start's: the balances are right
    } cases[] = {
        {"dated ahead of the server's clock", "+ 60000", 0, false, false},
        {"at another mark", "", 1, false, false},
        {"a kept row written since its read", "", 0, true, false},
        {"holding now", "", 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(first::bootstrapDatabase());
        const Noted noted = notedAnswer(conn());
        ASSERT_NE(noted.seal, 0);
        write(QStringLiteral("update only StockBalanceCheck set checked = null"));
        if (c.writtenSince)
            write(byHand);
        const QString note = QStringLiteral("update only StockBalanceCheck set checked = %1 %2, checkedschema = %3, "
                                            "checkedwrites = %4")
                                 .arg(kServerNow, QLatin1String(c.checked))
                                 .arg(noted.seal + c.sealMoved)
                                 .arg(noted.writes);
        const quint64 checks = posting::wholeChecksRun();
        // Another desk's check, going on until this start waits for it (on
        // a link of its own thread's).
        std::promise<void> checking;
        std::atomic<bool> waited{false};
        std::thread ends([&] {
            std::shared_ptr<db::Connection> checker;
            try {
                checker = db.connect();
                checker->execute(QStringLiteral("select pg_advisory_lock(%1)").arg(key));
            } catch (...) {
                checking.set_exception(std::current_exception());
                return;
            }
            checking.set_value();
            try {
                for (int i = 0; i < 500; ++i) {
                    if (checker->scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and not "
                                                       "granted and classid = 22097 and objid = hashtext('checking ' || "
                                                       "coalesce(current_schema(), ''))::oid"))
                            .toInt()
                        > 0) {
                        waited = true;
                        break;
                    }
                    QThread::msleep(20);
                }
                checker->execute(note);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            checker->close();
        });
        try {
            checking.get_future().get();
        } catch (const std::exception& e) {
            ends.join();
            FAIL() << e.what();
        }
        bool started = false;
        try {
            started = first::bootstrapDatabase();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        ends.join();
        ASSERT_TRUE(started);
        EXPECT_TRUE(waited) << "the start did not wait for the check going on";
        // Its own check, read once for the mend too; none where it took the answer.
        EXPECT_EQ(posting::wholeChecksRun() - checks, c.taken ? 0u : 1u);
        if (c.writtenSince)
            EXPECT_TRUE(
                vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": 1 key(s) were summed afresh")))
                << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
    }
}

// PostgreSQL: a start takes the last whole check's answer, however old,
// while the count of the writes of the ledger and its balances (with the
// rest of its row) and the schema's mark stand where that check read them, and
// reads the ledger whole (mending what is wrong) after anything that may
// have written either table around the program: a line saved, a kept row
// written by hand, a line written in a replica session (around the
// balances' triggers, not around the count's) or with the triggers off and
// on, the count set back by a role that can (the server's superuser after a
// kept row written, the desks' role once granted it, another role granted it
// that brings the count back to the answer's as it stood), an older copy of the
// ledger and its answer loaded back as a data-only restore does, and the
// answer cleared, as a site asks for a whole check. The desks' role may
// move the count on, never set it back.
TEST_F(BalanceStart, AStartTakesTheLastAnswerOnlyWhileNothingMovedIt)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's count of the ledger's writes";
    start();
    write(kLines);
    const QString seq = QLatin1String(posting::kLedgerWritesSequence);
    const auto plain = [](const QString& sql) {
        return [sql](db::Connection& c, const vqtest::TestDatabase&, const Noted&) { vqtest::fixture(c)->execute(sql); };
    };
    const auto asSuperuser = [](const QStringList& sqls) {
        return [sqls](db::Connection&, const vqtest::TestDatabase& d, const Noted& n) {
            auto su = superuserOn(d);
            for (const QString& sql : sqls)
                vqtest::fixture(*su)->execute(QString(sql).replace(QLatin1String("$writes"), QString::number(n.writes)));
            su->close();
        };
    };
    const QString user = conn().scalar(QStringLiteral("select quote_ident(current_user)")).toString();
    const QString someLine = QStringLiteral("update StoreBillTr set qty = qty + 1 where billno = 'P2'");
    const QString byHand = QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'");
    const struct {
        const char* name;
        std::function<void(db::Connection&, const vqtest::TestDatabase&, const Noted&)> since;   // after its read
        int mendedKeys;   // -1: the answer is taken (no check of the start's own)
    } cases[] = {
        {"nothing written, an hour after", plain(QStringLiteral("update only StockBalanceCheck set checked = checked - 3600000")),
         -1},
        {"a line saved", plain(kOneMore), 0},
        {"a kept row written by hand", plain(byHand), 1},
        {"a line written in a replica session",
         [&](db::Connection& c, const vqtest::TestDatabase& d, const Noted&) { aroundTriggers(someLine)(c, d); }, 1},
        {"a line written with the triggers off and on",
         asSuperuser({QStringLiteral("alter table StoreBillTr disable trigger user"), someLine,
                      QStringLiteral("alter table StoreBillTr enable trigger user")}),
         1},
        {"the count set back by the superuser", asSuperuser({byHand, QStringLiteral("select setval('%1', $writes)").arg(seq)}),
         1},
        {"the count set back by the desks' role granted it",
         [&](db::Connection& c, const vqtest::TestDatabase& d, const Noted& n) {
             asSuperuser({QStringLiteral("grant update on sequence %1 to %2").arg(seq, user)})(c, d, n);
             vqtest::fixture(c)->execute(byHand);
             vqtest::fixture(c)->execute(QStringLiteral("select setval('%1', %2)").arg(seq).arg(n.writes));
         },
         1},
        {"an older copy of the ledger and its answer restored",
         asSuperuser({QStringLiteral("set session_replication_role = replica"),
                      QStringLiteral("create temporary table older as select * from StoreBillTr"),
                      QStringLiteral("create temporary table olderanswer as select * from only StockBalanceCheck"),
                      QStringLiteral("reset session_replication_role"), kOneMore,
                      QStringLiteral("set session_replication_role = replica"), QStringLiteral("delete from StoreBillTr"),
                      QStringLiteral("insert into StoreBillTr select * from older"),
                      QStringLiteral("update only StockBalanceCheck k set checked = o.checked, checkedschema = "
                                     "o.checkedschema, checkedwrites = o.checkedwrites from olderanswer o"),
                      QStringLiteral("select setval('%1', $writes)").arg(seq)}),
         1},
        // Set back below the answer's count and moved on to it again one
        // statement at a time, so that the count's values left to give
        // before the server logs it again are the answer's too: no answer
        // stands while a role is granted that.
        {"the count set back and moved on to the answer's by a role granted it",
         [&](db::Connection& c, const vqtest::TestDatabase& d, const Noted& n) {
             asSuperuser({QStringLiteral("grant update on sequence %1 to \"VQ_READ\"").arg(seq)})(c, d, n);
             ASSERT_TRUE(first::bootstrapDatabase());
             const qlonglong writes = *posting::ledgerWriteCount(c);
             const int left = c.scalar(QStringLiteral("select log_cnt from %1").arg(seq)).toInt();
             ASSERT_GT(left, 0);
             QStringList sqls{byHand, QStringLiteral("select setval('%1', %2)").arg(seq).arg(writes - 33 + left)};
             for (int i = 0; i < 33 - left; ++i)
                 sqls << QStringLiteral("select nextval('%1')").arg(seq);
             asSuperuser(sqls)(c, d, n);
             ASSERT_EQ(*posting::ledgerWriteCount(c), writes);
         },
         1},
        {"the answer cleared", plain(QStringLiteral("update only StockBalanceCheck set checked = null")), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A whole check noted as a start notes it.
        ASSERT_TRUE(first::bootstrapDatabase());
        const Noted noted = notedAnswer(conn());
        ASSERT_NE(noted.seal, 0);
        if (c.since)
            c.since(conn(), db, noted);
        const quint64 checks = posting::wholeChecksRun();
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(posting::wholeChecksRun() - checks, c.mendedKeys < 0 ? 0u : 1u);
        if (c.mendedKeys > 0)
            EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice())
                            .contains(QStringLiteral(": %1 key(s) were summed afresh").arg(c.mendedKeys)))
                << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        auto su = superuserOn(db);
        su->execute(QStringLiteral("revoke update on sequence %1 from %2, \"VQ_READ\"").arg(seq, user));
        su->close();
    }
    EXPECT_THROW(write(QStringLiteral("select setval('%1', 1)").arg(seq)), vb::Error);
}

// A desks' session that writes the kept rows wrong (three issues of 2 from
// a batch of 2 saved, the kept row left at 0) and dates the answer ahead of
// the clock, at the count and mark as they stand (on SQLite the count of
// the balances' writes too): the next start, alone, reads the ledger whole
// and mends the row.
TEST_F(BalanceStart, AnAnswerDatedAheadIsNoAnswer)
{
    start();
    write(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
                         "('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 2, 20, 'B1')"));
    ASSERT_TRUE(first::bootstrapDatabase());
    for (const char* bill : {"I1", "I2", "I3"})
        write(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) "
                             "values ('%1', 'DI', 'I', 'I1', 'G1', 'S1', '2026-04-02 10:00:00', 2, 0, 'B1')")
                  .arg(QLatin1String(bill)));
    write(QStringLiteral("update StockBalance set closing = 0 where icode = 'I1'"));
    if (vqtest::onPostgres()) {
        ASSERT_NE(notedAnswer(conn()).seal, 0);
        write(QStringLiteral("update only StockBalanceCheck set checked = %1 + 86400000").arg(kServerNow));
    } else {
        write(QStringLiteral("update StockBalanceCheck set checking = null, checked = ?, checkedwrites = writes, "
                             "checkedschema = (select schema_version from pragma_schema_version), took = 1"),
              {QDateTime::currentMSecsSinceEpoch() + 86400000});
    }
    const quint64 checks = posting::wholeChecksRun();
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_GE(posting::wholeChecksRun() - checks, 1u);
    EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": 1 key(s) were summed afresh")))
        << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("select closing from StockBalance where icode = 'I1'")).toDouble(), -4.0);
}

// A start on a current store runs no set-up statement and waits for no
// save going on (a desk's save held open, its lines written, while the
// start runs; the start gives up on any lock it would wait for): with the
// balances right it only reads (and marks its check in the check's row
// where the database is free at once); with a kept row of another stock
// wrong it writes that row and nothing else.
TEST_F(BalanceStart, AStartOnACurrentStoreRunsNoSetUpStatement)
{
    start();
    write(kLines);
    static const QRegularExpression writes(
        QStringLiteral("^(create|drop|alter|comment|lock|insert|update|delete|replace|truncate|vacuum|analyze|reindex|grant|"
                       "revoke|pragma [a-z_]+ *=)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // The kept rows, and the record of the check that found them right.
    static const QRegularExpression balanceRow(QStringLiteral("^(insert into|update|delete from)( only)? (StockBalance|VQBalanceCheck)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (const bool wrongRow : {false, true}) {
        SCOPED_TRACE(wrongRow ? "a kept row wrong" : "the balances right");
        if (wrongRow)
            vqtest::fixture(conn())->execute(QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'"));
        gDbConnection->close();
        common::resetGlobals();
        // SQLite has one writer at a time: a row mended waits for the save.
        auto desk = db.connect();
        std::optional<db::Transaction> save;
        if (!wrongRow || vqtest::onPostgres()) {
            save.emplace(*desk);
            posting::lockSaveStocks(*desk, QStringLiteral("S1"), {QStringLiteral("I1")});
            vqtest::fixture(*desk)->execute(kOneMore);
        }
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        if (vqtest::onPostgres())
            conn().execute(QStringLiteral("set lock_timeout = '3s'"));
        else
            conn().setCommandTimeout(3);
        QStringList seen;
        conn().setStatementObserver([&](const QString& sql, const QVariantList&) { seen << sql.simplified(); });
        ASSERT_TRUE(first::bootstrapDatabase());
        conn().setStatementObserver({});
        QStringList setUp, rows;
        static const QRegularExpression checkRow(QStringLiteral("^update( only)? StockBalanceCheck set "),
                                                 QRegularExpression::CaseInsensitiveOption);
        // Each start tries again to detach a site's table it could not.
        static const QRegularExpression siteHeir(QStringLiteral("^alter table zz_site_\\w+ no inherit "));
        // SQLite's mend reads a batch into a table of the link's own.
        static const QRegularExpression mendSums(QStringLiteral("^(create temp table if not exists|delete from temp\\.|insert "
                                                                "into temp\\.|drop table if exists temp\\.) ?vq_mend_sums\\b"));
        for (const QString& sql : seen)
            if (writes.match(sql).hasMatch() && !checkRow.match(sql).hasMatch() && !siteHeir.match(sql).hasMatch()
                && !mendSums.match(sql).hasMatch())
                (balanceRow.match(sql).hasMatch() ? rows : setUp) << sql;
        EXPECT_EQ(setUp.join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_EQ(rows.isEmpty(), !wrongRow) << rows.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": 1 key(s) were summed afresh")), wrongRow)
            << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        if (save)
            save->commit();
        desk->close();
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
    }
}

} // namespace
