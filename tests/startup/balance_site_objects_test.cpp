// Objects of anyone's own planted on or around the stock ledger, and
// site triggers beside it: the next start names them, takes them away or
// keeps them, and sums the balances afresh.
#include "balance_start_fixture.h"

using namespace balancestart;

namespace {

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

} // namespace
