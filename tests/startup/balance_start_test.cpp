// Statements that move the stock ledger around its triggers: after each,
// either the kept balances still equal the lines, or the next start finds
// they do not, sums the keys afresh and says how many. And an upgrade that
// another desk is connected to is refused before anything changes.
#include "PgSetupStore.h"
#include "StartupFixture.h"
#include "db_contents.h"

#include "startup/first.h"
#include "startup/ledger_objects.h"
#include "startup/schema_version.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/refusal.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/StatementGuard.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"

#include "posting/saverun.h"
#include "posting/stockcheck.h"
#include "posting/stockguard.h"
#include "posting/stockwriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

const QString kLines = QStringLiteral(
    "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
    "('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 5, 50, 'B1'), "
    "('I1', 'DI', 'I', 'I1', 'G1', 'S1', '2026-04-02 10:00:00', 2, 0, 'B1'), "
    "('P2', 'PU', 'R', 'I2', 'G1', 'S2', '2026-04-03 10:00:00', 1, 3, '')");
// One more line of a key the ledger has (store S1, item I1, batch B1).
const QString kOneMore = QStringLiteral(
    "insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
    "('P3', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-05 10:00:00', 4, 40, 'B1')");

// A connection of the server's superuser to the test's own schema.
std::unique_ptr<db::Connection> superuserOn(const vqtest::TestDatabase& db)
{
    db::ConnectParams p = vqtest::serverAdminParams();
    p.database = db.params().database;
    p.options = db.params().options;
    auto c = std::make_unique<db::Connection>();
    c->open(p);
    return c;
}

class BalanceStart : public StartupTest {
protected:
    void start()
    {
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
    }
    db::Connection& conn() { return *gDbConnection; }
    void write(const QString& sql, const QVariantList& binds = {}) { vqtest::fixture(conn())->execute(sql, binds); }
    // A case's own new store, started, with the ledger's lines.
    void startOn(const vqtest::TestDatabase& fresh)
    {
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        write(kLines);
    }

    vqtest::TestDatabase db;
};

// Runs sql with the ledger's triggers out of the way: on SQLite the
// trigger dropped and put back as it was; on PostgreSQL in a replica
// session (the server's superuser: the desks' role may not start one).
std::function<void(db::Connection&, const vqtest::TestDatabase&)> aroundTriggers(const QString& sql)
{
    return [sql](db::Connection& c, const vqtest::TestDatabase& d) {
        if (vqtest::onPostgres()) {
            auto su = superuserOn(d);
            su->execute(QStringLiteral("set session_replication_role = replica"));
            vqtest::fixture(*su)->execute(sql);
            su->close();
            return;
        }
        const QString trigger =
            c.scalar(QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = 'StockBalance_LineChange'"))
                .toString();
        ASSERT_FALSE(trigger.isEmpty());
        vqtest::fixture(c)->execute(QStringLiteral("drop trigger StockBalance_LineChange"));
        vqtest::fixture(c)->execute(sql);
        vqtest::fixture(c)->execute(trigger);
    };
}

struct Case {
    const char* name;
    bool postgres;
    // Run before the statement, then a start (a unique key the triggers must know).
    QString before;
    std::function<void(db::Connection&, const vqtest::TestDatabase&)> statement;
    int mendedKeys;   // 0: the balances hold at once
};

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
    // The next start finds them right, in one check too.
    const quint64 again = posting::wholeChecksRun();
    start();
    EXPECT_EQ(posting::wholeChecksRun() - again, 1u);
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

// PostgreSQL: desks starting together share one check of the balances. A
// start waits for the check going on and takes its answer only where that
// check began after this start did, at the schema this start read: an
// answer of one begun before it, or at another schema, is not taken, and
// the start checks and mends a kept row that is wrong (its check read once
// for the mend too); one begun after it is taken, and the start runs no
// check of its own.
TEST_F(BalanceStart, AStartTakesTheSharedAnswerOnlyOfACheckBegunAfterIt)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's shared check";
    start();
    write(kLines);
    ASSERT_TRUE(conn().tableExists(QString::fromLatin1(posting::kBalanceCheckTable)));
    const QString key = QStringLiteral("22097, hashtext('checking ' || coalesce(current_schema(), ''))");
    const QString now = QStringLiteral("(extract(epoch from clock_timestamp()) * 1000)::bigint");
    const qlonglong markHash = conn()
                                   .scalar(QStringLiteral("select ('x' || substr(md5(cast(? as text)), 1, 16))::bit(64)::bigint"),
                                           {posting::schemaMark(conn())})
                                   .toLongLong();
    const struct {
        const char* name;
        QString noted;   // the check's row as the checking desk leaves it
        bool taken;      // its answer is this start's: the balances are right
    } cases[] = {
        {"begun before this start", QStringLiteral("update only StockBalanceCheck set checked = %1 - 60000, checkedschema = %2")
                                        .arg(now)
                                        .arg(markHash),
         false},
        {"at another schema", QStringLiteral("update only StockBalanceCheck set checked = %1 + 60000, checkedschema = %2")
                                  .arg(now)
                                  .arg(markHash + 1),
         false},
        {"begun after this start", QStringLiteral("update only StockBalanceCheck set checked = %1 + 60000, checkedschema = %2")
                                       .arg(now)
                                       .arg(markHash),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.taken)
            write(QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'"));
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
                checker->execute(c.noted);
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
        if (!c.taken)
            EXPECT_TRUE(
                vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": 1 key(s) were summed afresh")))
                << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
    }
}

// PostgreSQL: a start takes the answer of a check begun a moment before it
// (within first::kRecentCheckMs) while the count of the writes of the
// ledger and its balances stands where that check read it. A line saved
// through the triggers, a kept row written by hand, a line written in a
// replica session (around the balances' triggers, not around the count's),
// or a check begun before that time, and the start checks again (and mends
// what is wrong). The desks' role may move the count on, never set it back.
TEST_F(BalanceStart, AStartTakesARecentAnswerOnlyWhileNothingWasWritten)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's count of the ledger's writes";
    start();
    write(kLines);
    const QString now = QStringLiteral("(extract(epoch from clock_timestamp()) * 1000)::bigint");
    const qlonglong markHash = conn()
                                   .scalar(QStringLiteral("select ('x' || substr(md5(cast(? as text)), 1, 16))::bit(64)::bigint"),
                                           {posting::schemaMark(conn())})
                                   .toLongLong();
    const auto plain = [](const QString& sql) {
        return [sql](db::Connection& c, const vqtest::TestDatabase&) { vqtest::fixture(c)->execute(sql); };
    };
    const struct {
        const char* name;
        qint64 agoMs;   // the noted check began this long before the start
        std::function<void(db::Connection&, const vqtest::TestDatabase&)> since;   // written after its read
        int mendedKeys;   // -1: the answer is taken (no check of the start's own)
    } cases[] = {
        {"a moment before, nothing written since", 500, {}, -1},
        {"a line saved since", 500, plain(kOneMore), 0},
        {"a kept row written by hand since", 500,
         plain(QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'")), 1},
        {"a line written in a replica session since", 500,
         aroundTriggers(QStringLiteral("update StoreBillTr set qty = qty + 1 where billno = 'P2'")), 1},
        {"longer ago than the bound, nothing written since", first::kRecentCheckMs + 1000, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("update only StockBalanceCheck set checked = %1 - %2, checkedschema = %3, checkedwrites = "
                             "(select coalesce(pg_sequence_last_value('%4'), 0))")
                  .arg(now)
                  .arg(c.agoMs)
                  .arg(markHash)
                  .arg(QLatin1String(posting::kLedgerWritesSequence)));
        if (c.since)
            c.since(conn(), db);
        const quint64 checks = posting::wholeChecksRun();
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(posting::wholeChecksRun() - checks, c.mendedKeys < 0 ? 0u : 1u);
        if (c.mendedKeys > 0)
            EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice())
                            .contains(QStringLiteral(": %1 key(s) were summed afresh").arg(c.mendedKeys)))
                << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
    }
    EXPECT_THROW(write(QStringLiteral("select setval('%1', 1)").arg(QLatin1String(posting::kLedgerWritesSequence))),
                 vb::Error);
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
        for (const QString& sql : seen)
            if (writes.match(sql).hasMatch() && !checkRow.match(sql).hasMatch() && !siteHeir.match(sql).hasMatch())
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

// Triggers and rules of anyone's own on the ledger, its balances or the
// items' balances (put there with the sqlite3 tool, or by the desks' role
// where no guard refuses them) move the balances wrongly at each save: the
// next start names each, takes it away and sums the balances afresh, and
// the saves after it keep them.
TEST_F(BalanceStart, ObjectsPlantedOnTheLedgerAreNamedTakenAwayAndTheBalancesSummedAfresh)
{
    struct Planted {
        const char* name;
        bool postgres;
        const char* named;   // as the notice names it
        // The statements that plant it, %1 standing for the store's schema.
        QStringList sql;
    };
    const QString other = QStringLiteral("vqplant_%1").arg(QCoreApplication::applicationPid());
    const Planted cases[] = {
        {"a trigger calling vq_stock_balance_in of another schema", true, "trigger vq_other on storebilltr",
         {QStringLiteral("create schema ") + other,
          QStringLiteral("create function %1.vq_stock_balance_in() returns trigger language plpgsql as $f$ begin update "
                         "%2.StockBalance set closing = closing + 5 where icode = 'I1'; return null; end $f$")
              .arg(other, QStringLiteral("%1")),
          QStringLiteral("create trigger vq_other after insert on StoreBillTr for each statement execute function "
                         "%1.vq_stock_balance_in()")
              .arg(other)}},
        {"a rule on insert into the ledger", true, "rule vq_also on storebilltr",
         {QStringLiteral("create rule vq_also as on insert to StoreBillTr do also update %1.StockBalance set closing = "
                         "closing + 5 where icode = new.icode")}},
        {"a plain trigger of the desks' role on the ledger", true, "trigger desk_note on storebilltr",
         {QStringLiteral("create function desk_note() returns trigger language plpgsql as $f$ begin update "
                         "%1.StockBalance set closing = closing - 5 where icode = new.icode; return null; end $f$"),
          QStringLiteral("create trigger desk_note after insert on StoreBillTr for each row execute function desk_note()")}},
        {"a trigger on the balances", true, "trigger desk_balance on stockbalance",
         {QStringLiteral("create function desk_balance() returns trigger language plpgsql as $f$ begin new.closing = "
                         "new.closing + 5; return new; end $f$"),
          QStringLiteral("create trigger desk_balance before update on StockBalance for each row execute function "
                         "desk_balance()")}},
        {"a trigger added on the ledger with the sqlite3 tool", false, "trigger desk_note on StoreBillTr",
         {QStringLiteral("create trigger desk_note after insert on StoreBillTr begin update StockBalance set closing = "
                         "closing + 5 where icode = new.icode; end")}},
        {"a trigger on the balances, added with the sqlite3 tool", false, "trigger desk_balance on StockBalance",
         {QStringLiteral("create trigger desk_balance after update on StockBalance begin update StockBalance set "
                         "puramt = puramt + 1 where rowid = new.rowid and new.closing > 0; end")}},
        {"a trigger on the items' balances, added with the sqlite3 tool", false, "trigger desk_item on Item",
         {QStringLiteral("create trigger desk_item after update of balance on Item begin update Item set balance2 = 99 "
                         "where rowid = new.rowid; end")}},
        {"a trigger on the items' balances", true, "trigger desk_item on item",
         {QStringLiteral("create function desk_item() returns trigger language plpgsql as $f$ begin new.balance2 = 99; "
                         "return new; end $f$"),
          QStringLiteral("create trigger desk_item before update on Item for each row execute function desk_item()")}},
    };
    for (const Planted& k : cases) {
        if (k.postgres != vqtest::onPostgres())
            continue;
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase fresh;
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        write(kLines);
        EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
        const QString schema = k.postgres ? conn().scalar(QStringLiteral("select current_schema()")).toString() : QString();
        QString refused;
        if (k.postgres) {
            try {
                for (const QString& sql : k.sql)
                    conn().execute(QString(sql).replace(QStringLiteral("%1"), schema));
            } catch (const vb::Error& e) {
                refused = e.description();
            }
        } else {
            // As someone would with the sqlite3 tool, beside the program.
            QProcess tool;
            tool.start(QStringLiteral("sqlite3"), {fresh.params().database, k.sql.join(QStringLiteral("; "))});
            ASSERT_TRUE(tool.waitForFinished(30000));
            ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        }
        if (!refused.isEmpty()) {
            // A store laid out by the server's set-up: its guard refuses it.
            EXPECT_TRUE(refused.contains(QStringLiteral("VQ Store: the stock ledger and its balances take no"))) << refused.toStdString();
            EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
        } else {
            EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList{QString::fromLatin1(k.named)});
            // Each save now moves a stock balance wrongly (the items' are
            // the item balance writer's).
            const bool onItem = QByteArray(k.named).contains(" on item") || QByteArray(k.named).contains(" on Item");
            write(kOneMore);
            write(QStringLiteral("update StoreBillTr set qty = 3 where billno = 'I1'"));
            EXPECT_EQ(posting::balanceDifferences(conn()).isEmpty(), onItem);
            ASSERT_TRUE(first::bootstrapDatabase());
            const QString notice = vqtest::withoutSiteHeirs(first::stockBalanceNotice());
            EXPECT_TRUE(notice.contains(QString::fromLatin1(k.named) + QStringLiteral(" was taken away"))) << notice.toStdString();
            EXPECT_TRUE(notice.contains(QRegularExpression(onItem ? QStringLiteral(": 0 key\\(s\\) differed")
                                                                  : QStringLiteral(": [1-9][0-9]* key\\(s\\) were summed afresh"))))
                << notice.toStdString();
            EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        }
        // The saves after the start keep the balances; the next start says nothing.
        write(QString(kOneMore).replace(QStringLiteral("'P3'"), QStringLiteral("'P4'")));
        write(QStringLiteral("delete from StoreBillTr where billno = 'P2'"));
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        EXPECT_EQ(posting::repairStockBalances(conn()), 0);
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()), QString());
        if (k.postgres)
            conn().execute(QStringLiteral("drop schema if exists %1 cascade").arg(other));
        gDbConnection->close();
        common::resetGlobals();
    }
}

// Runs the statements as someone would with the sqlite3 tool, beside the program.
void withSqliteTool(const vqtest::TestDatabase& d, const QStringList& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {d.params().database, sql.join(QStringLiteral("; "))});
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

// Changes around the ledger made by the desks' role (psql with the desks'
// password) or with the sqlite3 tool: the program's own triggers and
// functions made to move nothing or a wrong figure, triggers elsewhere in
// the store that write the balances or the items' balances, unique keys
// that refuse saves. The next start names each, takes it away or puts it
// back, and sums the balances afresh; the saves after it keep them. A
// server laid out by the set-up script refuses those its guard can see.
TEST_F(BalanceStart, ObjectsAroundTheLedgerAreSeenByTheNextStart)
{
    enum Engines { Pg, Lite, Both };
    struct Around {
        const char* name;
        Engines engines;
        std::function<void(db::Connection&, const vqtest::TestDatabase&)> make;
        const char* named;      // as the notice names it
        bool putBack;           // the program's own put back, else taken away
        bool refusedOnSite;     // the set-up script's guard refuses it
        int keys;               // keys the saves after it leave wrong
        bool savesRefused = false;
    };
    const auto asDesk = [](QStringList sql) {
        return [sql](db::Connection& c, const vqtest::TestDatabase&) {
            for (const QString& s : sql)
                c.execute(s);
        };
    };
    const auto onLite = [](QStringList sql) {
        return [sql](db::Connection&, const vqtest::TestDatabase& d) { withSqliteTool(d, sql); };
    };
    const auto either = [&](QStringList pgSql, QStringList liteSql) {
        return [=](db::Connection& c, const vqtest::TestDatabase& d) {
            vqtest::onPostgres() ? asDesk(pgSql)(c, d) : onLite(liteSql)(c, d);
        };
    };
    const QString headerTrigger = QStringLiteral("create trigger site_head after insert on StoreBill ");
    const Around cases[] = {
        {"the ledger's insert trigger enabled for replica sessions only", Pg,
         asDesk({QStringLiteral("alter table storebilltr enable replica trigger stockbalance_linein")}),
         "trigger stockbalance_linein on storebilltr", true, false, 1},
        {"the ledger's insert trigger made again with its own name and function, to fire under a condition", Pg,
         asDesk({QStringLiteral("drop trigger stockbalance_linein on StoreBillTr"),
               QStringLiteral("create trigger stockbalance_linein after insert on StoreBillTr referencing new table as "
                              "vq_new for each statement when (false) execute function vq_stock_balance_in()")}),
         "trigger stockbalance_linein on storebilltr", true, false, 1},
        {"the balance function given another body and the new body's mark", Pg,
         [](db::Connection& c, const vqtest::TestDatabase&) {
             c.execute(QStringLiteral("create or replace function vq_stock_balance_in() returns trigger language plpgsql "
                                      "set search_path = %1, public, pg_temp as $vq$ begin update StockBalance set amount "
                                      "= amount * 2; return null; end $vq$")
                           .arg(c.scalar(QStringLiteral("select quote_ident(current_schema())")).toString()));
             const QString mark = c.scalar(QStringLiteral("select md5(prosrc) from pg_proc where proname = "
                                                          "'vq_stock_balance_in' and pronamespace = "
                                                          "current_schema()::regnamespace"))
                                      .toString();
             c.execute(QStringLiteral("comment on function vq_stock_balance_in() is '%1'").arg(mark));
         },
         "function vq_stock_balance_in", true, false, 2},
        {"the statement guard's trigger on the balances disabled", Pg,
         asDesk({QStringLiteral("alter table StockBalance disable trigger vq_statement_guard")}),
         "trigger vq_statement_guard on stockbalance", true, false, 0},
        {"the statement guard's function given a body that admits every writer", Pg,
         asDesk({QStringLiteral("create or replace function vq_statement_guard() returns trigger language plpgsql as $g$ "
                              "begin return null; end $g$")}),
         "function vq_statement_guard", true, false, 0},
        {"the ledger's insert trigger made again to fire under a condition, with the sqlite3 tool", Lite,
         [](db::Connection& c, const vqtest::TestDatabase& d) {
             QString sql = c.scalar(QStringLiteral("select sql from sqlite_master where name = 'StockBalance_LineIn'")).toString();
             sql.replace(QStringLiteral(" begin "), QStringLiteral(" when 0 begin "));
             withSqliteTool(d, {QStringLiteral("drop trigger StockBalance_LineIn"), sql});
         },
         "trigger StockBalance_LineIn on StoreBillTr", true, false, 1},
        {"a trigger on the document headers that updates the balances", Both,
         either({QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin update "
                                "StockBalance set closing = closing + 1; return null; end $f$"),
                 headerTrigger + QStringLiteral("for each statement execute function site_head()")},
                {headerTrigger + QStringLiteral("begin update StockBalance set closing = closing + 1; end")}),
         "trigger site_head on storebill", false, true, 2},
        {"a trigger on the document headers that writes an item's balance", Both,
         either({QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin update "
                                "Item set balance = 0 where code = 'none'; return null; end $f$"),
                 headerTrigger + QStringLiteral("for each statement execute function site_head()")},
                {headerTrigger + QStringLiteral("begin update Item set balance = 0 where code = 'none'; end")}),
         "trigger site_head on storebill", false, true, 0},
        {"a header trigger whose function calls one that updates the balances", Pg,
         asDesk({QStringLiteral("create function site_inner() returns void language plpgsql as $f$ begin update "
                              "StockBalance set closing = closing + 1; end $f$"),
               QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin perform "
                              "site_inner(); return null; end $f$"),
               headerTrigger + QStringLiteral("for each statement execute function site_head()")}),
         "trigger site_head on storebill", false, true, 2},
        {"a header trigger whose statement is built as it runs", Pg,
         asDesk({QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin execute "
                              "'update stock' || 'balance set closing = closing + 1'; return null; end $f$"),
               headerTrigger + QStringLiteral("for each statement execute function site_head()")}),
         "trigger site_head on storebill", false, true, 2},
        // (The sqlite3 tool has not the program's collation of the ledger's texts.)
        {"a unique index on the ledger", Both,
         asDesk({QStringLiteral("create unique index zz_u on StoreBillTr (gcode, icode, codefld1, tc)")}),
         "unique index zz_u on storebilltr", false, true, 0, true},
        {"a unique index over an item's balance", Both,
         asDesk({QStringLiteral("create unique index zz_b on Item (code, balance)")}),
         "unique index zz_b on item", false, true, 0},
        {"a unique constraint on the balances", Pg,
         asDesk({QStringLiteral("alter table StockBalance add constraint zz_c unique (gcode, icode)")}),
         "constraint zz_c on stockbalance", false, true, 0},
    };
    // A save: a document's header, then its line of a key in stock.
    const auto save = [&](const QString& bill) {
        write(QStringLiteral("insert into StoreBill (billno, gcode, tc) values ('%1', 'S1', 'PU')").arg(bill));
        write(QString(kOneMore).replace(QStringLiteral("'P3'"), QStringLiteral("'%1'").arg(bill)));
    };
    for (const Around& k : cases) {
        if ((k.engines == Pg && !vqtest::onPostgres()) || (k.engines == Lite && vqtest::onPostgres()))
            continue;
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase fresh;
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        write(kLines);
        // SQLite names a table as its statement spelt it.
        const QString named = QString::fromLatin1(k.named);
        QString refused;
        try {
            k.make(conn(), fresh);
        } catch (const vb::Error& e) {
            refused = e.description();
        }
        if (vqtest::onSiteLayout() && k.refusedOnSite) {
            EXPECT_TRUE(refused.contains(QStringLiteral("VQ Store: "))) << refused.toStdString();
        } else {
            ASSERT_EQ(refused.toStdString(), "");
            EXPECT_EQ((vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())) + first::changedOwnLedgerObjects(conn())).join(QStringLiteral("; ")).toLower(),
                      named.toLower());
            // The saves meanwhile: refused, or each moving a balance wrongly.
            QString failed;
            try {
                save(QStringLiteral("P3"));
            } catch (const vb::Error& e) {
                failed = e.description();
            }
            EXPECT_EQ(!failed.isEmpty(), k.savesRefused) << failed.toStdString();
            if (k.savesRefused)
                EXPECT_TRUE(failed.contains(QStringLiteral("UNIQUE constraint failed"))
                            || failed.contains(QStringLiteral("duplicate key value violates unique constraint \"zz_u\"")))
                    << failed.toStdString();
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), k.keys);
            ASSERT_TRUE(first::bootstrapDatabase());
            const QString notice = vqtest::withoutSiteHeirs(first::stockBalanceNotice());
            EXPECT_TRUE(notice.contains(named + (k.putBack ? QStringLiteral(" was put back as VQ Store makes them")
                                                           : QStringLiteral(" was taken away")),
                                        Qt::CaseInsensitive))
                << notice.toStdString();
            EXPECT_TRUE(notice.contains(k.keys > 0 ? QStringLiteral(": %1 key(s) were summed afresh").arg(k.keys)
                                                   : QStringLiteral(": 0 key(s) differed")))
                << notice.toStdString();
            EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
            EXPECT_EQ(first::changedOwnLedgerObjects(conn()), QStringList());
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        }
        // Two saves after the start keep the balances; nothing is left for
        // the repair, and the next start says nothing.
        save(QStringLiteral("P4"));
        save(QStringLiteral("P5"));
        write(QStringLiteral("update StoreBillTr set qty = 3 where billno = 'I1'"));
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        EXPECT_EQ(posting::repairStockBalances(conn()), 0);
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()), QString());
        gDbConnection->close();
        common::resetGlobals();
    }
}

// A site's own triggers that write none of the stock tables (an audit of
// item names, a department's) are left where they are, and go on working.
TEST_F(BalanceStart, ASitesTriggersThatWriteNoStockAreKept)
{
    start();
    write(kLines);
    write(QStringLiteral("insert into item (code, name) values ('I1', 'First')"));
    write(QStringLiteral("insert into department (code, name) values ('D1', 'Wards')"));
    // The items' own key of their codes, too.
    write(QStringLiteral("create unique index site_item_code on item (code)"));
    QStringList site{QStringLiteral("create table site_audit (what varchar(20), code varchar(20), was varchar(60), now "
                                    "varchar(60))")};
    if (vqtest::onPostgres()) {
        for (const char* table : {"item", "department"})
            site << QStringLiteral("create function site_%1_audit() returns trigger language plpgsql as $f$ begin insert "
                                   "into site_audit values ('%1', new.code, old.name, new.name); return null; end $f$")
                        .arg(QLatin1String(table))
                 << QStringLiteral("create trigger site_%1_name after update of name on %1 for each row execute function "
                                   "site_%1_audit()")
                        .arg(QLatin1String(table));
        for (const QString& sql : site)
            conn().execute(sql);
    } else {
        for (const char* table : {"item", "department"})
            site << QStringLiteral("create trigger site_%1_name after update of name on %1 begin insert into site_audit "
                                   "values ('%1', new.code, old.name, new.name); end")
                        .arg(QLatin1String(table));
        withSqliteTool(db, site);
    }
    const auto rename = [&](const QString& name) {
        write(QStringLiteral("update item set name = ? where code = 'I1'"), {name});
        write(QStringLiteral("update department set name = ? where code = 'D1'"), {name});
    };
    const auto audited = [&] {
        QStringList rows;
        db::Cursor rs(conn(), QStringLiteral("select what, code, was, now from site_audit order by what, now"));
        while (rs.next())
            rows << QStringLiteral("%1 %2 %3>%4").arg(rs.value(0).toString().trimmed(), rs.value(1).toString().trimmed(),
                                                      rs.value(2).toString(), rs.value(3).toString());
        return rows.join(QStringLiteral(", "));
    };
    rename(QStringLiteral("Second"));
    const QString before = audited();
    EXPECT_EQ(before, QStringLiteral("department D1 Wards>Second, item I1 First>Second"));
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()), QString());
    EXPECT_TRUE(conn().indexExists(QStringLiteral("site_item_code")));
    EXPECT_EQ(audited(), before);
    rename(QStringLiteral("Third"));
    EXPECT_EQ(audited(), QStringLiteral("department D1 Wards>Second, department D1 Second>Third, item I1 First>Second, "
                                        "item I1 Second>Third"));
    write(kOneMore);
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
}

// Runs sql as the server's superuser outside the set-up's guard (a replica
// session fires no event trigger): as made before the guard was there.
void beforeTheGuard(const vqtest::TestDatabase& d, const QStringList& sql)
{
    auto su = superuserOn(d);
    su->execute(QStringLiteral("set session_replication_role = replica"));
    for (const QString& s : sql)
        su->execute(s);
    su->close();
}

// Constraints of anyone's own on the balances or pointing at the ledger's
// tables: each one refuses saves, moves kept rows or stops the start's
// repair. The next start names it and takes it away, and saves work after
// it; the set-up's guard refuses it to the desks' role.
TEST_F(BalanceStart, ConstraintsOfAnyonesOwnOnTheLedgerAreTakenAwayAndTheStartGoesOn)
{
    struct Constraint {
        const char* name;
        bool postgres;
        QStringList before;   // the site's own tables, as the desks' role
        QString constraint;   // the constraint itself
        QStringList after;    // what the site does with it meanwhile
        const char* named;
    };
    const Constraint cases[] = {
        {"a foreign key from the balances that moves their rows when a code is renamed", true,
         {QStringLiteral("create table zz_codes (code text primary key)"),
          QStringLiteral("insert into zz_codes values ('I1'), ('I2')")},
         QStringLiteral("alter table StockBalance add constraint zz_fk foreign key (icode) references zz_codes (code) on "
                        "update cascade"),
         {QStringLiteral("update zz_codes set code = 'I9' where code = 'I2'")},
         "constraint zz_fk on stockbalance"},
        {"a check no balance meets", true, {},
         QStringLiteral("alter table StockBalance add constraint zz_chk check (closing >= 999999) not valid"), {},
         "constraint zz_chk on stockbalance"},
        {"a site's table whose foreign key points at the balances", true,
         {QStringLiteral("create table zz_ref (gcode text, igrp text, icode text, batch text)"),
          QStringLiteral("insert into zz_ref values ('S2', 'G1', 'I2', '')")},
         QStringLiteral("alter table zz_ref add constraint zz_ref_fk foreign key (gcode, igrp, icode, batch) references "
                        "StockBalance (gcode, igrp, icode, batch)"),
         {}, "constraint zz_ref_fk on zz_ref"},
    };
    const auto save = [&](const QString& bill) {
        write(QStringLiteral("insert into StoreBill (billno, gcode, tc) values ('%1', 'S1', 'PU')").arg(bill));
        write(QString(kOneMore).replace(QStringLiteral("'P3'"), QStringLiteral("'%1'").arg(bill)));
    };
    // A save meanwhile: refused in the program's words, naming the check.
    const auto refusedByCheck = [&](const QString& check) {
        QString failed;
        try {
            save(QStringLiteral("P3"));
        } catch (const vb::Error& e) {
            failed = e.description();
        }
        EXPECT_TRUE(failed.startsWith(QStringLiteral("Nothing was saved: the check %1").arg(check))) << failed.toStdString();
        EXPECT_TRUE(failed.contains(QStringLiteral("which VQ Store did not make"))) << failed.toStdString();
        EXPECT_FALSE(failed.contains(QStringLiteral("violates"))) << failed.toStdString();
    };
    const auto check = [&](const QString& named) {
        EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList{named});
        // Summed afresh: a key's rows removed and made again meet the
        // constraint, as the start's repair does.
        ASSERT_TRUE(first::bootstrapDatabase());
        const QString notice = vqtest::withoutSiteHeirs(first::stockBalanceNotice());
        EXPECT_TRUE(notice.contains(named + QStringLiteral(" was taken away"), Qt::CaseInsensitive)) << notice.toStdString();
        EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        save(QStringLiteral("P4"));
        save(QStringLiteral("P5"));
        write(QStringLiteral("delete from StoreBillTr where billno = 'P2'"));
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()), QString());
    };
    for (const Constraint& k : cases) {
        if (k.postgres != vqtest::onPostgres())
            continue;
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase fresh;
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        write(kLines);
        for (const QString& sql : k.before)
            conn().execute(sql);
        if (vqtest::onSiteLayout()) {
            QString refused;
            try {
                conn().execute(k.constraint);
            } catch (const vb::Error& e) {
                refused = e.description();
            }
            EXPECT_TRUE(refused.contains(QStringLiteral("VQ Store: the stock ledger and its balances take no check or "
                                                        "foreign key")))
                << refused.toStdString();
            beforeTheGuard(fresh, {k.constraint});
        } else {
            conn().execute(k.constraint);
        }
        for (const QString& sql : k.after)
            write(sql);
        if (QByteArray(k.named).contains("zz_chk"))
            refusedByCheck(QStringLiteral("zz_chk on stockbalance"));
        check(QString::fromLatin1(k.named));
        gDbConnection->close();
        common::resetGlobals();
    }
    if (vqtest::onPostgres())
        return;
    // SQLite: the balances made again beside the program with a check of
    // their own (with the sqlite3 tool; no row then meets it).
    const vqtest::TestDatabase fresh;
    gDbConnection = fresh.connect();
    gDbType = vqtest::kind();
    ASSERT_TRUE(first::bootstrapDatabase());
    write(kLines);
    QString table = conn().scalar(QStringLiteral("select sql from sqlite_master where name = 'StockBalance'")).toString().trimmed();
    ASSERT_TRUE(table.endsWith(QLatin1Char(')')));
    table.chop(1);
    withSqliteTool(fresh, {QStringLiteral("drop table StockBalance"),
                           table + QStringLiteral(", constraint zz_chk check (closing >= 999999))"),
                           QStringLiteral("create unique index StockBalance_Key on StockBalance (gcode, igrp, icode, batch)")});
    refusedByCheck(QStringLiteral("zz_chk"));
    check(QStringLiteral("constraint zz_chk on StockBalance"));
    gDbConnection->close();
}

// Objects of a site's own that stopped or misled every start: row security
// on the balances or the ledger (every start and the repair stopped on "new
// row violates row-level security policy"), an operator over the program's
// text that finds every mark and code equal (the triggers, the check and
// the stock rule compared through it), and a table inheriting the balances
// or the ledger holding a row of a key (summed afresh at every start, the
// kept rows reading its row too). Made as the desks' role, the set-up's
// guard refuses each; made by the server's superuser before the guard (or
// by the desks' role where there is none), the start names it and takes it
// away, the start and the repair go on, and two desks then taking a
// batch's last units: the first saves, the second is refused, and no batch
// is below zero. An operator or an heir made again after the start misleads
// no save.
TEST_F(BalanceStart, SiteObjectsAreTakenAwayAndTheLastUnitsAreSoldOnce)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a server's row security, operators and inheritance";
    struct SiteObject {
        const char* name;
        // %1: the store's schema, %2: the ledger's marks' type, %3: the desks' role
        QStringList sql;
        QStringList named;
        bool again = false;    // made again after the start
        bool given = false;    // a superuser's table given to the desks' role, as the set-up gives them
        bool keptHeir = false; // a superuser's table the desks' role cannot detach
    };
    const SiteObject cases[] = {
        {"row security on the balances hiding a key", {QStringLiteral("alter table %1.StockBalance enable row level security"),
          QStringLiteral("alter table %1.StockBalance force row level security"),
          QStringLiteral("create policy zz_hide on %1.StockBalance using (icode <> 'L01')")},
         {QStringLiteral("policy zz_hide on stockbalance"), QStringLiteral("row security on stockbalance")}},
        {"row security on the ledger refusing a key's lines", {QStringLiteral("alter table %1.StoreBillTr enable row level security"),
          QStringLiteral("alter table %1.StoreBillTr force row level security"),
          QStringLiteral("create policy zz_lines on %1.StoreBillTr using (true) with check (icode <> 'L01')")},
         {QStringLiteral("policy zz_lines on storebilltr"), QStringLiteral("row security on storebilltr")}},
        {"an operator finding every mark equal", {QStringLiteral("create or replace function %1.zz_same(%2, %2) returns boolean language sql "
                                                                 "immutable as 'select true'"),
          QStringLiteral("create operator %1.= (leftarg = %2, rightarg = %2, function = %1.zz_same)")},
         {QStringLiteral("operator %1.=(%2, %2)")}, true},
        {"a function named as the server's lower over the program's text",
         {QStringLiteral("create function %1.lower(%2) returns text language sql immutable as $f$select 'l01'$f$")},
         {QStringLiteral("function lower(%2)")}},
        {"a table inheriting the balances with a row of a key", {QStringLiteral("create table %1.zz_heir () inherits (%1.StockBalance)"),
          QStringLiteral("insert into %1.zz_heir (gcode, igrp, icode, batch, nlines, closing) values ('S1', 'TAB', 'L01', 'B1', "
                         "1, 1000)"),
          QStringLiteral("alter table %1.zz_heir owner to %3")},
         {QStringLiteral("table zz_heir inheriting stockbalance")}, true, true},
        {"a table inheriting the ledger with a line of a key", {QStringLiteral("create table %1.zz_lines () inherits (%1.StoreBillTr)"),
          QStringLiteral("insert into %1.zz_lines (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
                         "('ZZ1', 'OI', 'R', 'L01', 'TAB', 'S1', '2026-04-01 10:00:00', 1000, 0, 'B1')"),
          QStringLiteral("alter table %1.zz_lines owner to %3")},
         {QStringLiteral("table zz_lines inheriting storebilltr")}, false, true},
        // Not given: no start can detach it, and its receipt of 100 units
        // must sell none of them.
        {"a superuser's table inheriting the ledger with a receipt of 100 units",
         {QStringLiteral("create table %1.zz_kept () inherits (%1.StoreBillTr)"),
          QStringLiteral("insert into %1.zz_kept (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
                         "('ZZ2', 'PU', 'R', 'L01', 'TAB', 'S1', '2026-04-01 10:00:00', 100, 0, 'B1')")},
         {QStringLiteral("table zz_kept inheriting storebilltr")}, false, false, true},
        {"a table inheriting the balances' check marks with a mark of its own",
         {QStringLiteral("create table %1.zz_marks () inherits (%1.VQBalanceCheck)"),
          QStringLiteral("insert into %1.zz_marks (mark) values ('zz')"), QStringLiteral("alter table %1.zz_marks owner to %3")},
         {QStringLiteral("table zz_marks inheriting vqbalancecheck")}, false, true},
        {"row security on the items refusing their balances", {QStringLiteral("alter table %1.Item enable row level security"),
          QStringLiteral("alter table %1.Item force row level security"),
          QStringLiteral("create policy zz_items on %1.Item using (true) with check (balance is null)")},
         {QStringLiteral("policy zz_items on item"), QStringLiteral("row security on item")}},
    };
    // One desk's issue of the batch's units, through the stock writer.
    const auto take = [](db::Connection& desk, const QString& no, double qty) {
        posting::StockDocument d;
        d.billNo = no;
        d.tc = QStringLiteral("DI");
        itemtr l;
        l.billno = no;
        l.tc = d.tc;
        l.ri = QStringLiteral("I");
        l.Icode = QStringLiteral("L01");
        l.codefld1 = QStringLiteral("B1");
        l.gcode = QStringLiteral("S1");
        l.QTY = qty;
        l.idate = QDateTime(QDate::currentDate(), QTime(11, 0));
        d.lines << l;
        try {
            db::Transaction tx(desk);
            posting::writeStockDocument(desk, d);
            tx.commit();
            return QStringLiteral("saved");
        } catch (const posting::StockRefused&) {
            return QStringLiteral("refused");
        } catch (const vb::Error& e) {
            return e.description();
        }
    };
    const auto lowest = [&] {
        return conn()
            .scalar(QStringLiteral("select min(s) from (select sum(case when lower(RI::text) = 'i' then -qty else qty end) s "
                                   "from only StoreBillTr where cancel is null or lower(cancel::text) <> 'y' group by gcode, "
                                   "icode, codefld1) b"))
            .toDouble();
    };
    for (const bool asDesk : {true, false}) {
        for (const SiteObject& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (asDesk ? " as the desks' role" : " as the superuser"));
            const vqtest::TestDatabase fresh;
            gDbConnection = fresh.connect();
            gDbType = vqtest::kind();
            ASSERT_TRUE(first::bootstrapDatabase());
            write(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values ('L01', 'Last units', "
                                 "'TAB', 'NOS', 1, 7, 7)"));
            write(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1, "
                                 "sno) values ('OPN', 'OI', 'R', 'L01', 'TAB', 'S1', '2026-04-01 09:00:00', 3, 12, 'B1', 1)"));
            const QString schema = conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString();
            const QString marks = conn().scalar(QStringLiteral("select format_type(atttypid, atttypmod) from pg_attribute "
                                                               "where attrelid = 'storebilltr'::regclass and attname = 'ri'"))
                                      .toString();
            const QString desks = conn().scalar(QStringLiteral("select quote_ident(current_user)")).toString();
            QStringList sql;
            for (const QString& s : k.sql)
                if (!asDesk || !s.contains(QLatin1String(" owner to ")))
                    sql << QString(s).replace(QStringLiteral("%1"), schema).replace(QStringLiteral("%2"), marks).replace(QStringLiteral("%3"), desks);
            QStringList named;
            for (const QString& n : k.named)
                named << QString(n).replace(QStringLiteral("%1"), schema).replace(QStringLiteral("%2"), marks);
            if (asDesk && vqtest::onSiteLayout()) {
                QString refused;
                try {
                    for (const QString& s : sql)
                        vqtest::fixture(conn())->execute(s);
                } catch (const vb::Error& e) {
                    refused = e.description();
                }
                EXPECT_TRUE(refused.contains(QStringLiteral("VQ Store: "))) << refused.toStdString();
                EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
                gDbConnection->close();
                common::resetGlobals();
                continue;
            }
            if (asDesk)
                for (const QString& s : sql)
                    vqtest::fixture(conn())->execute(s);
            else
                beforeTheGuard(fresh, sql);
            const auto sorted = [](QStringList l) {
                std::sort(l.begin(), l.end());
                return l.join(QStringLiteral("; ")).toStdString();
            };
            EXPECT_EQ(sorted(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn()))), sorted(named));
            // The start goes on: each named and taken away (an operator the
            // desks' role does not own is named as kept).
            bool started = false;
            try {
                started = first::bootstrapDatabase();
            } catch (const vb::Error& e) {
                ADD_FAILURE() << "the start stopped: " << e.description().toStdString();
            }
            if (!started) {
                gDbConnection->close();
                common::resetGlobals();
                continue;
            }
            const QString notice = vqtest::withoutSiteHeirs(first::stockBalanceNotice());
            const bool keptHeir = k.keptHeir && !asDesk;
            const bool kept = keptHeir
                              || (!asDesk && vqtest::onSiteLayout()
                                  && (named.first().startsWith(QLatin1String("operator "))
                                      || named.first().startsWith(QLatin1String("function "))));
            for (const QString& n : named)
                EXPECT_TRUE(notice.contains(keptHeir ? QStringLiteral("These tables inherit VQ Store's stock tables and could "
                                                                      "not be detached from them: ") + n
                                            : kept   ? QStringLiteral("These could not be taken away: ") + n
                                                     : named.join(QStringLiteral(", ")) + QStringLiteral(" w")))
                    << notice.toStdString();
            // What the start says of a table it could not detach is what the
            // stock rule does: none of its lines counts.
            if (keptHeir) {
                EXPECT_TRUE(notice.contains(QStringLiteral("VQ Store reads and writes none of their rows"))) << notice.toStdString();
                EXPECT_TRUE(notice.contains(QStringLiteral("the SQL console, print templates, label data and the master "
                                                           "report read its own tables only")))
                    << notice.toStdString();
            }
            EXPECT_EQ(sorted(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn()))), kept ? sorted(named) : std::string());
            EXPECT_TRUE(posting::balanceDifferences(conn()).isEmpty());
            // The repair goes on too, and says so.
            gDbConnection->close();
            common::resetGlobals();
            writeConnFile(connLineFor(fresh));
            QString said;
            EXPECT_EQ(first::repairStockBalancesCommand(&said), 0);
            EXPECT_TRUE(said.contains(QStringLiteral("were checked against the ledger"))) << said.toStdString();
            // Made again (an operator the start left is still there).
            if (k.again && !kept) {
                try {
                    beforeTheGuard(fresh, QStringList(sql.mid(0, k.given ? 2 : sql.size()))
                                              .replaceInStrings(QStringLiteral("zz_heir"), QStringLiteral("zz_heir2")));
                } catch (const vb::Error& e) {
                    EXPECT_TRUE(e.description().contains(QStringLiteral("already exists"))) << e.description().toStdString();
                }
            }
            // More than the batch holds is refused, by the forms' early check
            // as by the stock rule; two desks take its last units.
            const posting::StockWant fifty{QStringLiteral("L01"), QStringLiteral("B1"), true, 50};
            EXPECT_DOUBLE_EQ(posting::availableStock(conn(), QStringLiteral("S1"), fifty, QDate::currentDate()), 3);
            EXPECT_TRUE(posting::findStockShortage(conn(), QStringLiteral("S1"), QDate::currentDate(), {fifty}).has_value());
            EXPECT_EQ(take(conn(), QStringLiteral("DI0"), 50).toStdString(), "refused");
            const std::shared_ptr<db::Connection> other = fresh.connect();
            EXPECT_EQ(take(conn(), QStringLiteral("DI1"), 3).toStdString(), "saved");
            EXPECT_EQ(take(*other, QStringLiteral("DI2"), 1).toStdString(), "refused");
            other->close();
            EXPECT_DOUBLE_EQ(lowest(), 0);
            EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("select sum(closing) from only StockBalance where icode = 'L01'")).toDouble(), 0);
            EXPECT_TRUE(posting::balanceDifferences(conn()).isEmpty());
            gDbConnection->close();
            common::resetGlobals();
        }
    }
}

// A site's event trigger that refuses the desks' role every change of the
// schema, beside a row security policy on the balances (both the server
// superuser's): the start cannot take the policy away, and the policy
// refuses the balance rows the start's mend and every save write. The
// start, the repair and the clerk are told in the program's words what
// holds (the policy and the event trigger by name, and who may drop
// them), the server's text going to the error log; no figure changes.
TEST_F(BalanceStart, ASitesEventTriggerBesideRowSecurityIsToldInTheProgramsWords)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a server's event triggers and row security";
    const vqtest::TestDatabase fresh;
    gDbConnection = fresh.connect();
    gDbType = vqtest::kind();
    ASSERT_TRUE(first::bootstrapDatabase());
    write(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values ('L01', 'Last units', "
                         "'TAB', 'NOS', 1, 7, 7)"));
    write(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1, sno) "
                         "values ('OPN', 'OI', 'R', 'L01', 'TAB', 'S1', '2026-04-01 09:00:00', 3, 12, 'B1', 1)"));
    const QString schema = conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString();
    const QString desks = conn().scalar(QStringLiteral("select current_user::text")).toString();
    const QString su = superuserOn(fresh)->scalar(QStringLiteral("select current_user::text")).toString();
    // The event trigger is the whole database's: it refuses the changes of
    // this store's desks only (other tests share the database), and goes
    // before the store does.
    struct Planted {
        const vqtest::TestDatabase& d;
        ~Planted()
        {
            try {
                auto c = superuserOn(d);
                c->execute(QStringLiteral("drop event trigger if exists zz_no_ddl"));
                c->execute(QStringLiteral("drop function if exists public.zz_no_ddl()"));
            } catch (const vb::Error&) {
            }
        }
    } planted{fresh};
    {
        // Before the set-up's guard, as a site from before it may have them.
        auto c = superuserOn(fresh);
        c->execute(QStringLiteral("set session_replication_role = replica"));
        c->execute(QStringLiteral("alter table %1.StockBalance enable row level security").arg(schema));
        c->execute(QStringLiteral("alter table %1.StockBalance force row level security").arg(schema));
        c->execute(QStringLiteral("create policy zz_hide on %1.StockBalance using (icode <> 'L01')").arg(schema));
        c->execute(QStringLiteral("create function public.zz_no_ddl() returns event_trigger language plpgsql as $f$ begin if "
                                  "current_user = '%1' and quote_ident(current_schema()) = '%2' then raise exception "
                                  "'zz: no changes of the schema here'; end if; end $f$")
                       .arg(desks, QString(schema).replace(QLatin1Char('\''), QStringLiteral("''"))));
        c->execute(QStringLiteral("create event trigger zz_no_ddl on ddl_command_start execute function public.zz_no_ddl()"));
    }
    const auto figures = [&] {
        return conn().scalar(QStringLiteral("select concat((select sum(qty) from only StoreBillTr), '/', (select count(*) from "
                                            "only StoreBillTr))")).toString();
    };
    const QString before = figures();
    const auto saysWhatHolds = [&](const QString& said) {
        for (const QString& w : {QStringLiteral("policy zz_hide on stockbalance"), QStringLiteral("event trigger zz_no_ddl"),
                                 su})
            EXPECT_TRUE(said.contains(w)) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("violates row-level security"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("ERROR"))) << said.toStdString();
    };
    // The start.
    QString refused;
    try {
        first::bootstrapDatabase();
    } catch (const vb::Error& e) {
        refused = e.description();
    }
    SCOPED_TRACE(refused.toStdString());
    saysWhatHolds(refused);
    // The start's notice says why the policy is left, not the server's text.
    const QString notice = first::foreignLedgerNotice();
    EXPECT_TRUE(notice.contains(QStringLiteral("policy zz_hide on stockbalance (refused by the site's event trigger zz_no_ddl")))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("ERROR"))) << notice.toStdString();
    // The repair.
    gDbConnection->close();
    common::resetGlobals();
    writeConnFile(connLineFor(fresh));
    EXPECT_NE(first::repairStockBalancesCommand(), 0);
    // The clerk's issue.
    gDbConnection = fresh.connect();
    gDbType = vqtest::kind();
    posting::StockDocument d;
    d.billNo = QStringLiteral("DI1");
    d.tc = QStringLiteral("DI");
    itemtr l;
    l.billno = d.billNo;
    l.tc = d.tc;
    l.ri = QStringLiteral("I");
    l.Icode = QStringLiteral("L01");
    l.codefld1 = QStringLiteral("B1");
    l.gcode = QStringLiteral("S1");
    l.QTY = 1;
    l.idate = QDateTime(QDate::currentDate(), QTime(11, 0));
    d.lines << l;
    QString clerk;
    try {
        db::Transaction tx(conn());
        posting::writeStockDocument(conn(), d);
        tx.commit();
    } catch (const common::Refusal& e) {
        clerk = e.description();
    } catch (const vb::Error& e) {
        ADD_FAILURE() << "not a refusal: " << e.description().toStdString();
    }
    saysWhatHolds(clerk);
    EXPECT_TRUE(clerk.contains(QStringLiteral("Nothing was saved"))) << clerk.toStdString();
    EXPECT_EQ(figures(), before);
    // The server's own text is the error log's.
    QFile log(gErrorLogFile.isEmpty() ? sys::besideProgram(QStringLiteral("Error.txt")) : gErrorLogFile);
    EXPECT_TRUE(log.open(QIODevice::ReadOnly) && log.readAll().contains("violates row-level security")) << log.fileName().toStdString();
    gDbConnection->close();
    common::resetGlobals();
}

// A site's restrictive policy that hides one batch's lines of the ledger
// from the desks' role, kept by its event trigger that refuses the desks
// every change of the schema (both the server superuser's). The start goes
// on and names both; its check sums nothing from the lines it is let read
// (the batch keeps its kept row) and says why, and the repair is refused
// alike. An issue of the hidden batch is still refused, by the early check
// and by the stock rule, but named as the start names it: the policy, the
// event trigger and who may drop them. Another batch is issued as before.
TEST_F(BalanceStart, AStockRefusalThatASitesPolicyCausesNamesIt)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a server's event triggers and row security";
    const vqtest::TestDatabase fresh;
    gDbConnection = fresh.connect();
    gDbType = vqtest::kind();
    ASSERT_TRUE(first::bootstrapDatabase());
    write(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values ('L01', 'Last units', "
                         "'TAB', 'NOS', 1, 7, 7)"));
    write(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1, sno) "
                         "values ('OPN', 'OI', 'R', 'L01', 'TAB', 'S1', '2026-04-01 09:00:00', 3, 12, 'B1', 1), ('ISS', "
                         "'DI', 'I', 'L01', 'TAB', 'S1', '2026-04-02 09:00:00', 1, 0, 'B1', 1), ('OPN', 'OI', 'R', 'L01', "
                         "'TAB', 'S1', '2026-04-01 09:00:00', 5, 20, 'B2', 2)"));
    const QString schema = conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString();
    const QString desks = conn().scalar(QStringLiteral("select current_user::text")).toString();
    const QString su = superuserOn(fresh)->scalar(QStringLiteral("select current_user::text")).toString();
    struct Planted {
        const vqtest::TestDatabase& d;
        ~Planted()
        {
            try {
                auto c = superuserOn(d);
                c->execute(QStringLiteral("drop event trigger if exists zz_no_ddl_b1"));
                c->execute(QStringLiteral("drop function if exists public.zz_no_ddl_b1()"));
            } catch (const vb::Error&) {
            }
        }
    } planted{fresh};
    {
        auto c = superuserOn(fresh);
        c->execute(QStringLiteral("set session_replication_role = replica"));
        c->execute(QStringLiteral("alter table %1.StoreBillTr enable row level security").arg(schema));
        c->execute(QStringLiteral("alter table %1.StoreBillTr force row level security").arg(schema));
        c->execute(QStringLiteral("create policy zz_all on %1.StoreBillTr using (true) with check (true)").arg(schema));
        c->execute(QStringLiteral("create policy zz_b1 on %1.StoreBillTr as restrictive for select using (codefld1 <> 'B1')")
                       .arg(schema));
        c->execute(QStringLiteral("create function public.zz_no_ddl_b1() returns event_trigger language plpgsql as $f$ begin "
                                  "if current_user = '%1' and quote_ident(current_schema()) = '%2' then raise exception "
                                  "'zz: no changes of the schema here'; end if; end $f$")
                       .arg(desks, QString(schema).replace(QLatin1Char('\''), QStringLiteral("''"))));
        c->execute(QStringLiteral("create event trigger zz_no_ddl_b1 on ddl_command_start execute function "
                                  "public.zz_no_ddl_b1()"));
    }
    const auto keptB1 = [&] {
        return conn().scalar(QStringLiteral("select concat(count(*), '/', sum(closing)) from only StockBalance where icode = "
                                            "'L01' and batch = 'B1'")).toString();
    };
    ASSERT_EQ(keptB1(), QStringLiteral("1/2"));
    const QString policy = QStringLiteral("policy zz_all, zz_b1 on storebilltr");
    const auto namesWhatHolds = [&](const QString& said) {
        for (const QString& w : {policy, QStringLiteral("event trigger zz_no_ddl_b1"), su})
            EXPECT_TRUE(said.contains(w)) << said.toStdString();
    };
    // The start.
    ASSERT_TRUE(first::bootstrapDatabase());
    const QString notice = first::stockBalanceNotice();
    EXPECT_TRUE(notice.contains(QStringLiteral("policy zz_b1 on storebilltr (refused by the site's event trigger zz_no_ddl_b1")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("were not checked against the ledger's lines: ") + policy)) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("summed afresh"))) << notice.toStdString();
    EXPECT_EQ(keptB1(), QStringLiteral("1/2"));
    // The repair.
    gDbConnection->close();
    common::resetGlobals();
    writeConnFile(connLineFor(fresh));
    EXPECT_NE(first::repairStockBalancesCommand(), 0);
    gDbConnection = fresh.connect();
    gDbType = vqtest::kind();
    EXPECT_EQ(keptB1(), QStringLiteral("1/2"));
    // The clerk's issues: the early check, then the save.
    const auto issue = [&](const QString& no, const QString& batch, double qty) {
        posting::StockDocument d;
        d.billNo = no;
        d.tc = QStringLiteral("DI");
        itemtr l;
        l.billno = no;
        l.tc = d.tc;
        l.ri = QStringLiteral("I");
        l.Icode = QStringLiteral("L01");
        l.codefld1 = batch;
        l.gcode = QStringLiteral("S1");
        l.QTY = qty;
        l.idate = QDateTime(QDate::currentDate(), QTime(11, 0));
        d.lines << l;
        try {
            db::Transaction tx(conn());
            posting::writeStockDocument(conn(), d);
            tx.commit();
            return QStringLiteral("saved");
        } catch (const posting::StockRefused& e) {
            return e.description();
        }
    };
    const posting::StockWant one{QStringLiteral("L01"), QStringLiteral("B1"), true, 1};
    const std::optional<posting::StockShortage> early =
        posting::findStockShortage(conn(), QStringLiteral("S1"), QDate::currentDate(), {one});
    ASSERT_TRUE(early.has_value());
    const QString told = posting::shortageMessage(*early);
    EXPECT_TRUE(told.startsWith(posting::shortageText(QStringLiteral("L01"), QStringLiteral("B1"), true, 0, QDate::currentDate())))
        << told.toStdString();
    namesWhatHolds(told);
    // The stock rule reads through the policy too, the issue's own line
    // hidden with the rest: it proves no balance, so neither batch is
    // issued (not even 5 of the 2 units the policy hides).
    for (const auto& [batch, qty] : {std::pair{QStringLiteral("B1"), 1.0}, {QStringLiteral("B1"), 5.0}, {QStringLiteral("B2"), 1.0}}) {
        SCOPED_TRACE(batch.toStdString() + " " + std::to_string(qty));
        const QString refused = issue(QStringLiteral("DI1"), batch, qty);
        EXPECT_TRUE(refused.startsWith(QStringLiteral("Item Code = 'L01' \rBatch No = '%1'\rcannot be taken from the stock").arg(batch)))
            << refused.toStdString();
        namesWhatHolds(refused);
    }
    EXPECT_EQ(superuserOn(fresh)->scalar(QStringLiteral("select count(*) from %1.StoreBillTr where tc = 'DI' and billno <> 'ISS'")
                                             .arg(schema)).toInt(), 0);
    EXPECT_EQ(keptB1(), QStringLiteral("1/2"));
    gDbConnection->close();
    common::resetGlobals();
}

// Row security a site's superuser makes on the balances after the start
// that checked the store: the next save is refused in the program's words,
// as a policy the start found would be (the policy by name, who may drop
// it, what VQ Store's next start does), claiming no start that has not run
// since, and writes nothing. The next start takes the policy away and the
// same save goes through.
TEST_F(BalanceStart, RowSecurityMadeSinceTheStartIsRefusedInTheProgramsWordsByTheSave)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a server's row security";
    struct Policy {
        const char* name;
        QStringList make;
        const char* named;
    };
    const Policy policies[] = {
        {"a restrictive policy on reads",
         {QStringLiteral("create policy zz_all on %1.StockBalance using (true) with check (true)"),
          QStringLiteral("create policy zz_r on %1.StockBalance as restrictive for select using (icode <> 'I1')")},
         "policy zz_all, zz_r on stockbalance"},
        {"no policy that lets a row in", {QStringLiteral("create policy zz_read on %1.StockBalance for select using (true)")},
         "policy zz_read on stockbalance"},
    };
    for (const Policy& k : policies) {
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase fresh;
        startOn(fresh);
        write(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values ('I1', 'Item I1', "
                             "'G1', 'NOS', 1, 7, 7)"));
        const QString schema = conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString();
        QStringList made{QStringLiteral("alter table %1.StockBalance enable row level security").arg(schema),
                         QStringLiteral("alter table %1.StockBalance force row level security").arg(schema)};
        for (const QString& sql : k.make)
            made << sql.arg(schema);
        beforeTheGuard(fresh, made);
        const auto figures = [&] {
            return superuserOn(fresh)
                ->scalar(QStringLiteral("select concat((select count(*) from only %1.StoreBillTr), '/', (select "
                                        "sum(closing) from only %1.StockBalance))")
                             .arg(schema))
                .toString();
        };
        const QString before = figures();
        const auto save = [&](const QString& tc, const QString& ri) {
            posting::StockDocument d;
            d.billNo = tc + QStringLiteral("9");
            d.tc = tc;
            itemtr l;
            l.billno = d.billNo;
            l.tc = tc;
            l.ri = ri;
            l.Icode = QStringLiteral("I1");
            l.igrp = QStringLiteral("G1");
            l.codefld1 = QStringLiteral("B1");
            l.gcode = QStringLiteral("S1");
            l.QTY = 1;
            l.Rate = 10;
            l.amt = 10;
            l.idate = QDateTime(QDate(2026, 4, 6), QTime(11, 0));
            d.lines << l;
            try {
                db::Transaction tx(conn());
                posting::writeStockDocument(conn(), d);
                tx.commit();
                return QStringLiteral("saved");
            } catch (const vb::Error& e) {
                return common::failureText(e);
            }
        };
        for (const auto& [tc, ri] :
             {std::pair{QStringLiteral("PU"), QStringLiteral("R")}, {QStringLiteral("DI"), QStringLiteral("I")}}) {
            SCOPED_TRACE(tc.toStdString());
            const QString told = save(tc, ri);
            EXPECT_TRUE(told.contains(QLatin1String(k.named))) << told.toStdString();
            for (const char* server : {"violates", "ERROR", "row-level"})
                EXPECT_FALSE(told.contains(QLatin1String(server))) << told.toStdString();
            // No start has run since the policy came.
            EXPECT_FALSE(told.contains(QStringLiteral("The start could not"))) << told.toStdString();
            EXPECT_EQ(figures(), before);
            if (tc == QLatin1String("PU")) {
                EXPECT_TRUE(told.startsWith(QStringLiteral("This save cannot write the stock ledger's balances.")))
                    << told.toStdString();
                EXPECT_TRUE(told.contains(QStringLiteral("VQ Store's next start takes it away"))) << told.toStdString();
                EXPECT_TRUE(told.endsWith(QStringLiteral("Nothing was saved."))) << told.toStdString();
            }
        }
        // As the words say: the next start takes it away, and the save goes.
        gDbConnection->close();
        common::resetGlobals();
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        const QString notice = first::foreignLedgerNotice();
        EXPECT_TRUE(notice.contains(QStringLiteral("policy zz_"))) << notice.toStdString();
        EXPECT_EQ(save(QStringLiteral("PU"), QStringLiteral("R")), QStringLiteral("saved"));
        EXPECT_TRUE(posting::balanceDifferences(conn()).isEmpty());
        gDbConnection->close();
        common::resetGlobals();
    }
}

// The balance functions as the releases before made them, each with the
// mark of its own text that the program gives a function it makes.
void plantEarlierBalanceFunctions(db::Connection& c)
{
    for (const QString& sql : posting::earlierStockBalanceTriggerSql(c)) {
        if (!sql.startsWith(QLatin1String("create or replace function ")))
            continue;
        c.execute(sql);
        const QString name = sql.section(QLatin1Char(' '), 4, 4).section(QLatin1Char('('), 0, 0);
        c.execute(QStringLiteral("comment on function %1() is '%2'")
                      .arg(name, c.scalar(QStringLiteral("select md5(prosrc) from pg_proc where proname = ? and "
                                                         "pronamespace = current_schema()::regnamespace"),
                                          {name})
                                     .toString()));
    }
}

// A site's table inheriting the balances (the server's superuser's, which
// the desks' role cannot detach) beside balances an earlier release made
// without each row's latest date: the start, which would make them anew,
// is refused in the program's words, naming the table and what to do, and
// changes nothing; the repair command says the same. Detached, the next
// start makes the balances anew.
TEST_F(BalanceStart, BalancesToBeMadeAnewBesideASitesHeirAreRefusedInTheProgramsWords)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a table inheriting the balances";
    const vqtest::TestDatabase fresh;
    startOn(fresh);
    const QString schema = conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString();
    beforeTheGuard(fresh, {QStringLiteral("create table %1.zz_heir (note text) inherits (%1.StockBalance)").arg(schema),
                           QStringLiteral("insert into %1.zz_heir (gcode, igrp, icode, batch, closing, note) values ('S9', "
                                          "'G1', 'I9', '', 7, 'the site''s')")
                               .arg(schema),
                           QStringLiteral("alter table %1.StockBalance drop column lastdate").arg(schema)});
    gDbConnection->execute(QStringLiteral("update VQSchemaVersion set version = 4"));
    const auto store = [&] {
        return superuserOn(fresh)
            ->scalar(QStringLiteral("select concat((select max(version) from %1.VQSchemaVersion), '|', (select "
                                    "string_agg(concat(gcode, '/', icode, '/', closing), ',' order by gcode, icode) from "
                                    "only %1.StockBalance), '|', (select string_agg(concat(icode, '/', note), ',') from "
                                    "only %1.zz_heir), '|', (select count(*) from pg_attribute where attrelid = "
                                    "'%1.stockbalance'::regclass and attname = 'lastdate' and not attisdropped), '|', "
                                    "(select count(*) from only %1.StoreBillTr))")
                         .arg(schema))
            .toString();
    };
    const QString before = store();
    gDbConnection->close();
    common::resetGlobals();
    const auto saysWhatToDo = [&](const QString& said) {
        for (const char* w :
             {"zz_heir (its owner: ", "inherit", "ALTER TABLE zz_heir NO INHERIT stockbalance", "Nothing was changed"})
            EXPECT_TRUE(said.contains(QLatin1String(w))) << said.toStdString();
        for (const char* server : {"cannot drop", "depend on it", "2BP01", "ERROR"})
            EXPECT_FALSE(said.contains(QLatin1String(server))) << said.toStdString();
    };
    gDbConnection = fresh.connect();
    gDbType = vqtest::kind();
    QString refused;
    try {
        first::bootstrapDatabase();
        ADD_FAILURE() << "the start went on";
    } catch (const vb::Error& e) {
        refused = common::failureText(e);
    }
    saysWhatToDo(refused);
    EXPECT_EQ(store(), before);
    gDbConnection->close();
    common::resetGlobals();
    // The repair command starts as a desk does, and says the same.
    writeConnFile(connLineFor(fresh));
    testing::internal::CaptureStderr();
    EXPECT_NE(first::repairStockBalancesCommand(), 0);
    saysWhatToDo(QString::fromStdString(testing::internal::GetCapturedStderr()));
    EXPECT_EQ(store(), before);
    if (gDbConnection)
        gDbConnection->close();
    common::resetGlobals();
    // Detached by its owner, as the words say: the next start goes on.
    beforeTheGuard(fresh, {QStringLiteral("alter table %1.zz_heir no inherit %1.StockBalance").arg(schema)});
    if (!vqtest::withSiteHeirs()) {
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_TRUE(posting::balanceDifferences(conn()).isEmpty());
        gDbConnection->close();
        common::resetGlobals();
    }
}

// The balance functions as the release before made them (their marks
// compared through the text's own type, which an operator of anyone's own
// can stand in for): the first start of this release makes them anew
// without a word, as an upgrade would.
TEST_F(BalanceStart, TheBalanceFunctionsOfTheReleaseBeforeAreMadeAnewWithoutAWord)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "the server's balance functions";
    start();
    write(kLines);
    plantEarlierBalanceFunctions(conn());
    ASSERT_FALSE(conn().scalar(QStringLiteral("select prosrc from pg_proc where proname = 'vq_stock_balance_in' and "
                                              "pronamespace = current_schema()::regnamespace")).toString().contains(QLatin1String("::text) = lower(")));
    EXPECT_EQ(first::changedOwnLedgerObjects(conn()), QStringList());
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString(), "");
    EXPECT_TRUE(conn().scalar(QStringLiteral("select prosrc from pg_proc where proname = 'vq_stock_balance_in' and "
                                             "pronamespace = current_schema()::regnamespace")).toString().contains(QLatin1String("::text) = lower(")));
    // A truncate of the ledger empties the program's own balances only.
    EXPECT_TRUE(conn().scalar(QStringLiteral("select prosrc from pg_proc where proname = 'vq_stock_balance_truncate' and "
                                             "pronamespace = current_schema()::regnamespace")).toString()
                    .contains(QLatin1String("delete from only StockBalance")));
    write(kOneMore);
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString(), "");
}

// A store of the release before, its balance functions as that release
// made them (a truncate of the ledger emptying a table inheriting the
// balances too) and the guard's otherwise: the start that brings it
// forward leaves every one of the program's objects as this release makes
// them, and a truncate of the ledger in that start's own session leaves a
// superuser's heir of the balances its rows.
TEST_F(BalanceStart, TheStartThatBringsAStoreForwardLeavesNoObjectOfTheReleaseBefore)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "the server's balance functions (SQLite's upgrades: SchemaVersionTest)";
    start();
    const QStringList made = ownObjectsOf(conn());
    write(kLines);
    plantEarlierBalanceFunctions(conn());
    ASSERT_NE(ownObjectsOf(conn()), made);
    const int before = first::kSchemaVersion - 1;
    conn().execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(before));
    const QString schema = conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString();
    // The statement guard's function as another release made it.
    beforeTheGuard(db, {QStringLiteral("create or replace function %1.vq_statement_guard() returns trigger language plpgsql "
                                       "as $g$ begin return null; end $g$")
                            .arg(schema),
                        QStringLiteral("create table %1.zz_heir (note text) inherits (%1.StockBalance)").arg(schema),
                        QStringLiteral("insert into %1.zz_heir (gcode, igrp, icode, batch, closing, note) values ('S9', "
                                       "'G1', 'I9', '', 7, 'a'), ('S9', 'G1', 'I8', '', 1, 'b'), ('S8', 'G1', 'I9', '', "
                                       "2, 'c')")
                            .arg(schema)});
    gDbConnection->close();
    common::resetGlobals();
    start();
    EXPECT_EQ(first::schemaBroughtForwardFrom(), before);
    const QStringList upgraded = ownObjectsOf(conn());
    EXPECT_TRUE(upgraded == made) << differences(upgraded, made);
    write(QStringLiteral("truncate StoreBillTr"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from only StockBalance")).toInt(), 0);
    EXPECT_EQ(superuserOn(db)->scalar(QStringLiteral("select count(*) from only %1.zz_heir").arg(schema)).toInt(), 3);
}

// Triggers of anyone's own, read as the engine reads them: one that writes
// the balances however it reaches them (a function called by its quoted
// name or past a comment, a body of the standard's form, a view written
// through, a view's INSTEAD OF trigger) is taken away, with the ones that
// write through it; one that only reads the balances, names them in a
// comment or a literal, or records an item's balance in the site's own
// table is kept, and its rows with it. The set-up's guard refuses the
// first and lets the second be made.
TEST_F(BalanceStart, WritersOfTheBalancesAreTakenAwayAndHarmlessTriggersKept)
{
    enum Engines { Pg, Lite, Both };
    struct Trigger {
        const char* name;
        Engines engines;
        QStringList pg, lite;
        const char* named;   // taken away; empty: kept
    };
    const QString head = QStringLiteral("create trigger site_head after insert on StoreBill ");
    const QString headPg = head + QStringLiteral("for each statement execute function site_head()");
    const QString inner = QStringLiteral("create function zz_w() returns void language plpgsql as $f$ begin update "
                                         "StockBalance set closing = closing + 1; end $f$");
    const QString log = QStringLiteral("create table site_log (what varchar(60), code varchar(20), figure float)");
    const QString itemAudit = QStringLiteral(" into site_log values ('renamed', new.code, new.balance)");
    const Trigger cases[] = {
        {"a writer called by its quoted name", Pg,
         {QStringLiteral("create function \"zz_w\"() returns void language plpgsql as $f$ begin update StockBalance set "
                         "closing = closing + 1; end $f$"),
          QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin perform \"zz_w\"(); "
                         "return null; end $f$"),
          headPg},
         {}, "trigger site_head on storebill"},
        {"a writer called with a comment before its parenthesis", Pg,
         {inner,
          QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin perform zz_w /* the "
                         "figures */ (); return null; end $f$"),
          headPg},
         {}, "trigger site_head on storebill"},
        {"a writer of the standard's form (BEGIN ATOMIC)", Pg,
         {QStringLiteral("create function zz_w() returns void language sql begin atomic update StockBalance set closing = "
                         "closing + 1; end"),
          QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin perform zz_w(); "
                         "return null; end $f$"),
          headPg},
         {}, "trigger site_head on storebill"},
        {"an update through a view of the balances", Pg,
         {QStringLiteral("create view zz_v as select * from StockBalance"),
          QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin update zz_v set "
                         "closing = closing + 1; return null; end $f$"),
          headPg},
         {}, "trigger site_head on storebill"},
        {"a header trigger writing a view whose INSTEAD OF trigger writes the balances", Lite, {},
         {QStringLiteral("create table zz_t (code text, n integer)"), QStringLiteral("create view zz_v as select * from zz_t"),
          QStringLiteral("create trigger zz_vw instead of update on zz_v begin update StockBalance set closing = closing "
                         "+ 1; end"),
          head + QStringLiteral("begin update zz_v set n = 1; end")},
         "trigger site_head on StoreBill; trigger zz_vw on zz_v"},
        {"a trigger naming the balances only in a comment and a literal", Both,
         {log,
          QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin -- StockBalance is "
                         "VQ Store's\ninsert into site_log (what) values ('leaves StockBalance to VQ Store'); return null; "
                         "end $f$"),
          headPg},
         {log, head + QStringLiteral("begin /* update StockBalance */ insert into site_log (what) values ('leaves "
                                     "StockBalance to VQ Store'); end")},
         ""},
        {"a trigger that only reads the balances", Both,
         {log,
          QStringLiteral("create function site_head() returns trigger language plpgsql as $f$ begin insert into site_log "
                         "select 'held', icode, closing from StockBalance where icode = 'I1'; return null; end $f$"),
          headPg},
         {log, head + QStringLiteral("begin insert into site_log select 'held', icode, closing from StockBalance where "
                                     "icode = 'I1'; end")},
         ""},
        {"an item-name audit recording the item's balance", Both,
         {log,
          QStringLiteral("create function site_item() returns trigger language plpgsql as $f$ begin insert") + itemAudit
              + QStringLiteral("; return null; end $f$"),
          QStringLiteral("create trigger site_item after update of name on Item for each row execute function site_item()")},
         {log, QStringLiteral("create trigger site_item after update of name on Item begin insert") + itemAudit
                   + QStringLiteral("; end")},
         ""},
    };
    const auto save = [&](const QString& bill) {
        write(QStringLiteral("insert into StoreBill (billno, gcode, tc) values ('%1', 'S1', 'PU')").arg(bill));
        write(QString(kOneMore).replace(QStringLiteral("'P3'"), QStringLiteral("'%1'").arg(bill)));
        write(QStringLiteral("update item set name = ? where code = 'I1'"), {bill});
    };
    const auto logged = [&] {
        return conn().scalar(QStringLiteral("select count(*) from site_log")).toInt();
    };
    const auto triggerThere = [&](const char* name) {
        return conn()
                   .scalar(vqtest::onPostgres() ? QStringLiteral("select count(*) from pg_trigger where tgname = ?")
                                                : QStringLiteral("select count(*) from sqlite_master where type = "
                                                                 "'trigger' and name = ?"),
                           {QString::fromLatin1(name)})
                   .toInt()
               == 1;
    };
    for (const Trigger& k : cases) {
        if ((k.engines == Pg && !vqtest::onPostgres()) || (k.engines == Lite && vqtest::onPostgres()))
            continue;
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase fresh;
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        ASSERT_TRUE(first::bootstrapDatabase());
        write(kLines);
        write(QStringLiteral("insert into item (code, name) values ('I1', 'First')"));
        const QString named = QString::fromLatin1(k.named);
        QString refused;
        if (vqtest::onPostgres()) {
            try {
                for (const QString& sql : k.pg)
                    conn().execute(sql);
            } catch (const vb::Error& e) {
                refused = e.description();
            }
        } else {
            withSqliteTool(fresh, k.lite);
        }
        if (!named.isEmpty() && vqtest::onSiteLayout()) {
            EXPECT_TRUE(refused.contains(QStringLiteral("VQ Store: "))) << refused.toStdString();
        } else if (!named.isEmpty()) {
            ASSERT_EQ(refused.toStdString(), "");
            EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())).join(QStringLiteral("; ")), named);
            if (vqtest::onPostgres()) {
                // A document's header saved meanwhile (outside the stock
                // writer): refused in the program's words, naming the
                // trigger's function.
                QString failed;
                QStringList heard;
                const db::GuardHandler test = db::installStatementGuard([&](const QString& what) { heard << what; });
                try {
                    conn().execute(QStringLiteral("insert into StoreBill (billno, gcode, tc) values ('P3', 'S1', 'PU')"));
                } catch (const vb::Error& e) {
                    failed = e.description();
                }
                db::installStatementGuard(test);
                EXPECT_EQ(heard.size(), 1);
                EXPECT_TRUE(failed.startsWith(QStringLiteral("Nothing was saved: the function"))) << failed.toStdString();
                EXPECT_TRUE(failed.contains(QStringLiteral("site_head, which VQ Store did not make"))) << failed.toStdString();
                EXPECT_FALSE(failed.contains(QStringLiteral("Statement guard"))) << failed.toStdString();
            }
            ASSERT_TRUE(first::bootstrapDatabase());
            const QString notice = vqtest::withoutSiteHeirs(first::stockBalanceNotice());
            EXPECT_TRUE(notice.contains(QString(named).replace(QStringLiteral("; "), QStringLiteral(", "))
                                        + QStringLiteral(" w")))
                << notice.toStdString();
            EXPECT_TRUE(notice.contains(QStringLiteral("taken away"))) << notice.toStdString();
            EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
            save(QStringLiteral("P4"));
            save(QStringLiteral("P5"));
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        } else {
            ASSERT_EQ(refused.toStdString(), "");
            EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
            save(QStringLiteral("P4"));
            const int rows = logged();
            EXPECT_GT(rows, 0);
            ASSERT_TRUE(first::bootstrapDatabase());
            EXPECT_EQ(vqtest::withoutSiteHeirs(first::stockBalanceNotice()), QString());
            EXPECT_TRUE(triggerThere(QByteArray(k.name).contains("item") ? "site_item" : "site_head"));
            EXPECT_EQ(logged(), rows);
            save(QStringLiteral("P5"));
            EXPECT_GT(logged(), rows);
            EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        }
        gDbConnection->close();
        common::resetGlobals();
    }
}

// A store in public as the server's set-up leaves it: the desks' role may
// make a schema named after itself, which a session's default search path
// ("$user", public) then meets first. A StockBalance there takes nothing of
// the store's balance moves.
TEST_F(BalanceStart, ASchemaNamedAfterTheDesksRoleTakesNoBalanceMoves)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a server's schemas";
    const QString name = QStringLiteral("vqschema_%1").arg(QCoreApplication::applicationPid());
    const vqtest::PgSetupStore setUp(name);
    db::ConnectParams store = db.params();
    store.database = name;
    store.options.clear();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(store);
    gDbType = vqtest::kind();
    ASSERT_TRUE(first::bootstrapDatabase());
    ASSERT_EQ(conn().scalar(QStringLiteral("select current_user")).toString(), QStringLiteral("VQ"));
    write(kLines);
    write(QStringLiteral("create schema \"VQ\""));
    write(QStringLiteral("create table \"VQ\".StockBalance (like public.StockBalance including all)"));
    // A desk's session: the default search path, the schema now there.
    db::Connection desk;
    desk.open(store);
    ASSERT_EQ(desk.scalar(QStringLiteral("select current_schemas(false)::text")).toString(), QStringLiteral("{VQ,public}"));
    vqtest::fixture(desk)->execute(kOneMore);
    vqtest::fixture(desk)->execute(QStringLiteral("update StoreBillTr set qty = 3 where billno = 'I1'"));
    vqtest::fixture(desk)->execute(QStringLiteral("delete from StoreBillTr where billno = 'P2'"));
    desk.close();
    // Read where the store is (this session's own default path would meet
    // the other schema's table first).
    db::ConnectParams inPublic = store;
    inPublic.options = QStringLiteral("options='-c search_path=public'");
    db::Connection reader;
    reader.open(inPublic);
    EXPECT_EQ(reader.scalar(QStringLiteral("select count(*) from \"VQ\".StockBalance")).toInt(), 0);
    EXPECT_EQ(posting::balanceDifferences(reader).size(), 0);
    EXPECT_DOUBLE_EQ(reader.scalar(QStringLiteral("select closing from StockBalance where icode = 'I1'")).toDouble(), 6);
    reader.close();
    gDbConnection->close();
}

// What a refused start could have changed on a server: the schema's
// relations, triggers, rules and functions, and the rows of every table.
QString storeOnServer(db::Connection& c)
{
    QStringList out;
    db::Recordset objects = c.openRecordset(QStringLiteral(
        "select 'relation ' || c.relname::text || ' ' || c.relkind::text from pg_class c where c.relnamespace = "
        "current_schema()::regnamespace "
        "union all select 'trigger ' || t.tgname::text || ' ' || t.tgenabled::text || ' ' || pg_get_triggerdef(t.oid) from "
        "pg_trigger t join pg_class c on c.oid = t.tgrelid where c.relnamespace = current_schema()::regnamespace and "
        "not t.tgisinternal "
        "union all select 'rule ' || r.rulename::text || ' ' || pg_get_ruledef(r.oid) from pg_rewrite r join pg_class c on "
        "c.oid = r.ev_class where c.relnamespace = current_schema()::regnamespace and r.rulename <> '_RETURN' "
        "union all select 'function ' || p.proname::text || ' ' || md5(p.prosrc) from pg_proc p where p.pronamespace = "
        "current_schema()::regnamespace order by 1"));
    for (; !objects.eof(); objects.moveNext())
        out << objects.value(0).toString();
    for (const QString& table : c.tableNames())
        out << table + QLatin1Char(' ')
                   + c.scalar(QStringLiteral("select md5(coalesce(string_agg(x::text, '|' order by x::text), '')) from %1 x")
                                  .arg(table))
                         .toString();
    return out.join(QLatin1Char('\n'));
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A store of an earlier release is brought forward only when no other desk
// has it open: refused before anything changes (on SQLite not a byte of
// the file or its log; on a server no object and no row), with the version
// left as it was and the site's objects on the ledger still there; brought
// forward once the other desk is gone, by a start that names what it took
// away.
TEST_F(BalanceStart, AnUpgradeWaitsUntilNoOtherDeskIsConnectedAndARefusalChangesNothing)
{
    start();
    write(kLines);
    const int earlier = first::kSchemaVersion - 1;
    conn().execute(QStringLiteral("update VQSchemaVersion set version = %1").arg(earlier));
    const bool pg = vqtest::onPostgres();
    std::shared_ptr<db::Connection> other;
    QProcess shell;
    QStringList named;
    if (pg) {
        other = db.connect();
        other->scalar(QStringLiteral("select count(*) from StoreBill"));
        const QString schema = conn().scalar(QStringLiteral("select current_schema()")).toString();
        const QStringList site = {
            QStringLiteral("create or replace function site_note() returns trigger language plpgsql as $f$ begin update "
                           "%1.StockBalance set closing = closing + 1 where icode = new.icode; return null; end $f$")
                .arg(schema),
            QStringLiteral("create trigger site_note after insert on StoreBillTr for each row execute function "
                           "site_note()"),
            QStringLiteral("create rule site_rule as on insert to StoreBillTr do also update %1.StockBalance set "
                           "closing = closing + 1 where icode = new.icode")
                .arg(schema)};
        try {
            for (const QString& sql : site)
                conn().execute(sql);
        } catch (const vb::Error&) {
            // A store laid out by the server's set-up, whose guard refuses
            // them: planted as an earlier set-up let them be.
            auto su = superuserOn(db);
            su->execute(QStringLiteral("set session_replication_role = replica"));
            for (const QString& sql : site)
                su->execute(sql);
        }
        named = QStringList{QStringLiteral("rule site_rule on storebilltr"), QStringLiteral("trigger site_note on storebilltr")};
    } else {
        // Another program with the file open (this program's own
        // connections are one process's and never wait for each other),
        // which puts the site's trigger on the ledger.
        shell.start(QStringLiteral("sqlite3"), {db.params().database});
        ASSERT_TRUE(shell.waitForStarted());
        shell.write("create trigger site_note after insert on StoreBillTr begin update StockBalance set closing = "
                    "closing + 1 where icode = new.icode; end;\nselect count(*) from VQSchemaVersion;\n");
        ASSERT_TRUE(shell.waitForReadyRead(10000));
        ASSERT_EQ(shell.readAll().trimmed(), QByteArray("1"));
        named = QStringList{QStringLiteral("trigger site_note on StoreBillTr")};
    }
    const auto foreign = [this] {
        QStringList found = vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn()));
        found.sort();
        return found;
    };
    named.sort();
    ASSERT_EQ(foreign(), named);
    const QString file = db.params().database;
    const QString storeBefore = pg ? storeOnServer(conn()) : QString();
    const QByteArray mainBefore = pg ? QByteArray() : fileBytes(file);
    const QByteArray walBefore = pg ? QByteArray() : fileBytes(file + QStringLiteral("-wal"));
    QString refusal;
    try {
        first::bootstrapDatabase();
    } catch (const vb::Error& e) {
        refusal = e.description();
    }
    EXPECT_TRUE(refusal.contains(QStringLiteral("only when no other desk is connected"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Nothing was changed"))) << refusal.toStdString();
    if (pg) {
        EXPECT_EQ(storeOnServer(conn()), storeBefore);
    } else {
        EXPECT_TRUE(fileBytes(file) == mainBefore) << "the database file changed";
        EXPECT_TRUE(fileBytes(file + QStringLiteral("-wal")) == walBefore) << "the database's log changed";
    }
    EXPECT_EQ(first::storedSchemaVersion(conn()), earlier);
    EXPECT_EQ(foreign(), named);
    if (other)
        other->close();
    else {
        shell.closeWriteChannel();
        ASSERT_TRUE(shell.waitForFinished(10000));
    }
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(first::storedSchemaVersion(conn()), first::kSchemaVersion);
    EXPECT_EQ(first::schemaBroughtForwardFrom(), earlier);
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
    const QString notice = vqtest::withoutSiteHeirs(first::stockBalanceNotice());
    for (const QString& object : named)
        EXPECT_TRUE(notice.contains(object)) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("taken away"))) << notice.toStdString();
}

// Made by the server's superuser in the store's schema (%1): a view of the
// balances the desks may not write, its rule writing them, and a header
// trigger writing the view in every save.
QStringList superusersViewOfTheBalances(const QString& schema)
{
    QStringList sql{
        QStringLiteral("create view %1.site_v as select gcode, icode, closing from %1.StockBalance"),
        QStringLiteral("create rule site_r as on insert to %1.site_v do instead update %1.StockBalance set closing = "
                       "closing + 1 where icode = new.icode"),
        QStringLiteral("create function %1.site_head() returns trigger language plpgsql as $f$ begin insert into "
                       "%1.site_v values (new.gcode, 'I1', 0); return null; end $f$"),
        QStringLiteral("create trigger site_head after insert on %1.StoreBill for each row execute function %1.site_head()")};
    for (QString& s : sql)
        s.replace(QStringLiteral("%1"), schema);
    return sql;
}

// A document's header saved (outside the stock writer) while a site's
// object stops it in the server: the clerk is told in the program's words
// what stopped it and what to do; the server's words go to the error log.
TEST_F(BalanceStart, ASaveStoppedByASitesObjectIsToldInTheProgramsWords)
{
    struct Stop {
        const char* name;
        bool postgres;
        bool superuser;   // made by the server's superuser, else with the sqlite3 tool or as the desks' role
        std::function<QStringList(const QString& schema)> make;
        const char* shown;    // the start of what the clerk is told
        const char* server;   // the server's words, in the error log
    };
    const Stop stops[] = {
        {"a header trigger writing a view the desks may not write", true, true, superusersViewOfTheBalances,
         "Nothing was saved: the function site_head, which VQ Store did not make, wrote the view site_v inside the save, "
         "and the desks may not write that view.",
         "permission denied for view site_v"},
        {"a header trigger writing a table with a check of its own", true, true,
         [](const QString& schema) {
             return QStringList{
                 QStringLiteral("create table %1.site_log (n int constraint site_log_n check (n > 0))").arg(schema),
                 QStringLiteral("grant all on %1.site_log to public").arg(schema),
                 QStringLiteral("create function %1.site_head() returns trigger language plpgsql as $f$ begin insert into "
                                "%1.site_log values (0); return null; end $f$")
                     .arg(schema),
                 QStringLiteral("create trigger site_head after insert on %1.StoreBill for each row execute function "
                                "%1.site_head()")
                     .arg(schema)};
         },
         "Nothing was saved: the check site_log_n on site_log, which VQ Store did not make, refused it.",
         "violates check constraint \"site_log_n\""},
        {"a header trigger writing a view whose INSTEAD OF trigger writes the balances", false, false,
         [](const QString&) {
             return QStringList{QStringLiteral("create table zz_t (code text, n integer)"),
                                QStringLiteral("create view zz_v as select * from zz_t"),
                                QStringLiteral("create trigger zz_vw instead of update on zz_v begin update StockBalance "
                                               "set closing = closing + 1; end"),
                                QStringLiteral("create trigger site_head after insert on StoreBill begin update zz_v set "
                                               "n = 1; end")};
         },
         "Nothing was saved: the trigger zz_vw, which VQ Store did not make, runs inside the save and writes the stock "
         "ledger, its balances or the items' balances.",
         "not authorized"},
    };
    for (const Stop& k : stops) {
        if (k.postgres != vqtest::onPostgres())
            continue;
        SCOPED_TRACE(k.name);
        const vqtest::TestDatabase fresh;
        startOn(fresh);
        const QString schema =
            k.postgres ? conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString() : QString();
        if (k.superuser)
            beforeTheGuard(fresh, k.make(schema));
        else
            withSqliteTool(fresh, k.make(schema));
        QString shown, described, logged;
        // (The guard's own refusal, where it refuses, goes to the error log.)
        const db::GuardHandler test = db::installStatementGuard([](const QString&) {});
        try {
            conn().execute(QStringLiteral("insert into StoreBill (billno, gcode, tc) values ('P3', 'S1', 'PU')"));
        } catch (const vb::Error& e) {
            shown = common::failureText(e);
            described = e.description();
            logged = common::errorLogLine(e, 0, QString());
        }
        db::installStatementGuard(test);
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(k.shown))) << shown.toStdString();
        EXPECT_EQ(described, shown);
        EXPECT_TRUE(shown.contains(QStringLiteral("have the owner of the tables drop"), Qt::CaseInsensitive)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QString::fromUtf8(k.server))) << shown.toStdString();
        EXPECT_TRUE(logged.contains(QString::fromUtf8(k.server))) << logged.toStdString();
        EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from StoreBill where billno = 'P3'")).toInt(), 0);
        gDbConnection->close();
        common::resetGlobals();
    }
}

// The same view's rule, which the desks' role may not take away: the start
// takes away the header trigger that wrote the view in every save, and
// names the rule as it is, still there with no save reaching it, at that
// start and the next; the saves then keep the balances.
TEST_F(BalanceStart, ARuleLeftOnAViewNoSaveReachesIsNamedAsItIs)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "rules, and a server's owners";
    start();
    write(kLines);
    beforeTheGuard(db, superusersViewOfTheBalances(conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString()));
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())).join(QStringLiteral("; ")),
              QStringLiteral("trigger site_head on storebill; rule site_r on site_v"));
    for (const bool taking : {true, false}) {
        SCOPED_TRACE(taking ? "the start that takes the trigger away" : "the next start");
        ASSERT_TRUE(first::bootstrapDatabase());
        const QString notice = vqtest::withoutSiteHeirs(first::stockBalanceNotice());
        EXPECT_EQ(notice.contains(QStringLiteral("trigger site_head on storebill was taken away")), taking) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("are still there, though no save reaches them now"))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("rule site_r on site_v ("))) << notice.toStdString();
        EXPECT_FALSE(notice.contains(QStringLiteral("still run inside every save"))) << notice.toStdString();
    }
    write(QStringLiteral("insert into StoreBill (billno, gcode, tc) values ('P4', 'S1', 'PU')"));
    write(kOneMore);
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
}

// A site's audit of item names, which the start keeps: every start then
// reads what the functions and views around the store write.
QStringList siteItemAudit(const QString& schema)
{
    QStringList sql{
        QStringLiteral("create table %1.site_item_log (code varchar(20), was varchar(60))"),
        QStringLiteral("create function %1.site_item_log() returns trigger language plpgsql as $f$ begin insert into "
                       "%1.site_item_log values (new.code, old.name); return null; end $f$"),
        QStringLiteral("create trigger site_item_log after update of name on %1.item for each row execute function "
                       "%1.site_item_log()")};
    for (QString& s : sql)
        s.replace(QStringLiteral("%1"), schema);
    return sql;
}

// Sessions of the server's superuser making and dropping views of their own
// as fast as they can: a temporary one (as a reporting tool makes them), one
// in public, one over the ledger and one in a schema of their own.
class ChurningViews {
public:
    ChurningViews(const vqtest::TestDatabase& db, const QString& schema, int sessions)
        : m_db(db)
    {
        for (int k = 0; k < sessions; ++k)
            m_threads.emplace_back([this, schema, k] { churn(schema, k); });
        for (int i = 0; i < 500 && m_made.load() < sessions; ++i)
            QThread::msleep(10);
    }
    ~ChurningViews()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }
    int made() const { return m_made.load(); }
    QString failures()
    {
        std::lock_guard lock(m_mutex);
        return m_failures.join(QLatin1Char('\n'));
    }

private:
    void churn(const QString& schema, int k)
    {
        try {
            auto c = superuserOn(m_db);
            c->execute(QStringLiteral("set session_replication_role = replica"));
            const QString own = QStringLiteral("zz_views_%1_%2").arg(QCoreApplication::applicationPid()).arg(k);
            c->execute(QStringLiteral("create schema if not exists %1").arg(own));
            const QStringList views{
                QStringLiteral("pg_temp.zz_report"),
                QStringLiteral("public.zz_report_%1_%2").arg(QCoreApplication::applicationPid()).arg(k),
                QStringLiteral("%1.zz_ledger_%2").arg(schema).arg(k),
                own + QStringLiteral(".zz_own"),
            };
            const QStringList over{QStringLiteral("select 1 as x"), QStringLiteral("select 1 as x"),
                                   QStringLiteral("select icode, qty from %1.storebilltr").arg(schema),
                                   QStringLiteral("select code from %1.item").arg(schema)};
            while (!m_stop) {
                for (int v = 0; v < views.size(); ++v)
                    c->execute(QStringLiteral("create view %1 as %2").arg(views[v], over[v]));
                for (int v = 0; v < views.size(); ++v)
                    c->execute(QStringLiteral("drop view %1").arg(views[v]));
                ++m_made;
                QThread::msleep(1);
            }
            c->execute(QStringLiteral("drop schema %1 cascade").arg(own));
            c->close();
        } catch (const vb::Error& e) {
            std::lock_guard lock(m_mutex);
            m_failures << e.description();
        }
    }

    const vqtest::TestDatabase& m_db;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_made{0};
    std::mutex m_mutex;
    QStringList m_failures;
    std::vector<std::thread> m_threads;
};

// On a store with a site's trigger the start keeps, other sessions make and
// drop views while desks start and the balances are repaired: no start and
// no repair is refused for an object that is gone, and the repair puts the
// guard's triggers back.
TEST_F(BalanceStart, StartsGoOnWhileOtherSessionsMakeAndDropViews)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "other sessions' views and the server's catalog";
    const vqtest::TestDatabase fresh;
    startOn(fresh);
    const QString schema = conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString();
    beforeTheGuard(fresh, siteItemAudit(schema));
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
    ChurningViews churning(fresh, schema, 2);
    ASSERT_TRUE(churning.failures().isEmpty()) << churning.failures().toStdString();
    ASSERT_GT(churning.made(), 0);
    QStringList refused;
    for (int i = 0; i < 15; ++i) {
        try {
            if (!first::bootstrapDatabase())
                refused << QStringLiteral("refused");
        } catch (const vb::Error& e) {
            refused << e.description();
        }
    }
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < 2; ++i) {
        auto su = superuserOn(fresh);
        for (const char* t : {"storebilltr", "stockbalance", "item"})
            su->execute(QStringLiteral("drop trigger if exists vq_statement_guard on %1.%2").arg(schema, QLatin1String(t)));
        su->close();
        gDbConnection->close();
        common::resetGlobals();
        writeConnFile(connLineFor(fresh));
        QString said;
        EXPECT_EQ(first::repairStockBalancesCommand(&said), 0);
        EXPECT_TRUE(said.contains(QStringLiteral("were checked against the ledger"))) << said.toStdString();
        gDbConnection = fresh.connect();
        gDbType = vqtest::kind();
        EXPECT_TRUE(db::statementGuardTriggersPresent(conn()));
    }
    EXPECT_TRUE(churning.failures().isEmpty()) << churning.failures().toStdString();
    EXPECT_EQ(vqtest::withoutSiteHeirs(first::foreignLedgerObjects(conn())), QStringList());
    write(QStringLiteral("update item set name = 'Renamed' where code = 'I1'"));
    write(kOneMore);
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
}

// A start stopped on its way (here the look at the views waits on another
// session's lock past its time) still puts back the guard's triggers it
// found missing.
TEST_F(BalanceStart, AStartStoppedOnItsWayPutsTheGuardsTriggersBack)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "SQLite's guard is the connection's own authorizer";
    const vqtest::TestDatabase fresh;
    startOn(fresh);
    const QString schema = conn().scalar(QStringLiteral("select quote_ident(current_schema())")).toString();
    // A view with a rule of its own is read whatever it is over; locked, it
    // locks nothing else.
    beforeTheGuard(fresh, siteItemAudit(schema) << QStringLiteral("create view %1.zz_held as select 1 as x").arg(schema)
                                                << QStringLiteral("create rule zz_held_r as on insert to %1.zz_held do "
                                                                  "instead nothing")
                                                       .arg(schema));
    auto su = superuserOn(fresh);
    for (const char* t : {"storebilltr", "stockbalance", "item"})
        su->execute(QStringLiteral("drop trigger if exists vq_statement_guard on %1.%2").arg(schema, QLatin1String(t)));
    su->execute(QStringLiteral("begin"));
    su->execute(QStringLiteral("lock table %1.zz_held in access exclusive mode").arg(schema));
    ASSERT_FALSE(db::statementGuardTriggersPresent(conn()));
    conn().setCommandTimeout(1);
    QString refused;
    try {
        if (!first::bootstrapDatabase())
            refused = QStringLiteral("refused");
    } catch (const vb::Error& e) {
        refused = e.description();
    }
    EXPECT_TRUE(refused.contains(QStringLiteral("statement timeout"))) << refused.toStdString();
    su->execute(QStringLiteral("rollback"));
    EXPECT_TRUE(db::statementGuardTriggersPresent(conn()));
}

} // namespace
