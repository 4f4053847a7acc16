// A site's event triggers, row security, heirs and older releases' objects
// beside the ledger: told in the program's words, refused or made anew;
// upgrades beside other desks; starts beside churning views.
#include "balance_start_fixture.h"

using namespace balancestart;

namespace {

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

// The desks' role takes away its own right to move the count of the
// ledger's writes on: its saves then leave the count as it is. The next
// start gives the right back, and a kept row written wrong by hand just
// after is mended by the start after it, which trusts no answer the count
// cannot date.
TEST_F(BalanceStart, ACountItsRoleMayNoLongerMoveOnIsGivenBackAndNotTrustedMeanwhile)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's count of the ledger's writes";
    start();
    write(kLines);
    const QString seq = QLatin1String(posting::kLedgerWritesSequence);
    conn().execute(QStringLiteral("revoke usage on sequence %1 from current_user").arg(seq));
    EXPECT_FALSE(posting::ledgerWriteCount(conn()).has_value());
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_TRUE(conn().scalar(QStringLiteral("select has_sequence_privilege('%1', 'usage')").arg(seq)).toBool());
    const std::optional<qint64> before = posting::ledgerWriteCount(conn());
    ASSERT_TRUE(before.has_value());
    write(QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'"));
    EXPECT_NE(posting::ledgerWriteCount(conn()), before);
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
}
