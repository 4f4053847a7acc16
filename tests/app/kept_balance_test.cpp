// The kept stock balance on a store the program made itself: opening stock
// typed in its window, an issue written by the engine's own shell outside
// the program, and a changed opening; after each, the balance and Stock in
// Hand say what the ledger's lines say.
#include "road_fixture.h"

#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockguard.h"
#include "posting/stockwriter.h"
#include "reports/ledger/OpeningStock.h"
#include "reports/stock/StockInHand.h"

#include <QProcess>
#include <QRegularExpression>

using roadtest::Road;
using vqtest::Keyboard;

namespace {

// Runs sql in the engine's own shell on the test's database, as a script or
// an IT person's hand correction would: no statement of the program's, and
// no desk's session for the statement guard to hold.
QString shellSql(const db::ConnectParams& p, const QString& sql)
{
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (p.engine == db::Engine::Sqlite) {
        proc.start(QStringLiteral("sqlite3"),
                   {QStringLiteral("-bail"), QStringLiteral("-cmd"), QStringLiteral(".load '%1'").arg(QLatin1String(VQ_TEXT_EXTENSION)),
                    p.database, sql});
    } else {
        const QRegularExpressionMatch schema = QRegularExpression(QStringLiteral("search_path=([A-Za-z0-9_]+)")).match(p.options);
        if (schema.hasMatch()) {
            env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=") + schema.captured(1));
            // Named as the program's sessions of the schema are: another
            // schema's upgrade on the shared test server does not wait for it.
            env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("VQ Store ") + schema.captured(1));
        }
        if (!p.password.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), p.password);
        proc.setProcessEnvironment(env);
        proc.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                                            QStringLiteral("-h"), p.host, QStringLiteral("-p"), QString::number(p.port),
                                            QStringLiteral("-U"), p.user, QStringLiteral("-d"), p.database,
                                            QStringLiteral("-c"), sql});
    }
    if (!proc.waitForFinished(60000) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        return QStringLiteral("shell failed: ") + QString::fromLocal8Bit(proc.readAllStandardError());
    return QString();
}

class KeptBalance : public Road {
protected:
    double ledger(const QString& item)
    {
        return conn()
            .scalar(QStringLiteral("select sum(case when RI = 'I' then -qty else qty end) from StoreBillTr "
                                   "where icode = ? and (cancel is null or cancel <> 'Y')"),
                    {item})
            .toDouble();
    }
    double kept(const QString& item)
    {
        return conn().scalar(QStringLiteral("select sum(closing) from StockBalance where icode = ?"), {item}).toDouble();
    }
    // The item's closing figure in Stock in Hand of the session's store.
    QString inHand(const QString& item)
    {
        stockrep::HandParams p;
        p.store = gStoreGroup;
        p.asOn = QDate::currentDate().addYears(1);
        for (const stockrep::HandRow& r : stockrep::runStockInHand(p).rows)
            if (r.cells.value(stockrep::handKeys(p.order).iCode).trimmed() == item)
                return r.cells.value(stockrep::hClBal).trimmed();
        return QStringLiteral("not listed");
    }
};

TEST_F(KeptBalance, OpeningStockAndLinesWrittenOutsideTheProgramShowInTheBalanceAndStockInHand)
{
    openFirstStore();
    addFirstMasters();
    addMedicine(QStringLiteral("OPN"), QStringLiteral("Opening item"), QStringLiteral("6"), QStringLiteral("4"),
                QStringLiteral("7"));

    // Code, batch, expiry, MRP 7, tax 0, rate 4, quantity 100; Alt+O.
    command({QStringLiteral("Transactions"), QStringLiteral("Opening Balance")});
    ASSERT_NE(gridOf("frmOpeningBalance", "fg1"), nullptr);
    typeEach({"OPN", "B1", "31/12/2030", "7", "0", "4", "100"});
    script().clearRecords();
    key(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{QStringLiteral("Saved successfully")});
    EXPECT_DOUBLE_EQ(ledger(QStringLiteral("OPN")), 100);
    EXPECT_DOUBLE_EQ(kept(QStringLiteral("OPN")), 100);
    EXPECT_EQ(inHand(QStringLiteral("OPN")), QStringLiteral("100"));

    // An issue of 30 written by the engine's shell: in the balance at once.
    ASSERT_EQ(shellSql(conn().params(),
                       QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, "
                                      "codefld1, sno) values ('DI-OUT', 'DI', 'I', 'OPN', 'TAB', '%1', '%2', 30, 0, 'B1', 1)")
                           .arg(gStoreGroup, QDate::currentDate().toString(Qt::ISODate) + QStringLiteral(" 10:00:00"))),
              QString());
    EXPECT_DOUBLE_EQ(ledger(QStringLiteral("OPN")), 70);
    EXPECT_DOUBLE_EQ(kept(QStringLiteral("OPN")), 70);
    EXPECT_EQ(inHand(QStringLiteral("OPN")), QStringLiteral("70"));

    // The opening changed to 120.
    ledgerrep::OpeningRow r;
    r.code = QStringLiteral("OPN");
    r.batch = QStringLiteral("B1");
    r.expiry = QStringLiteral("31/Dec/2030");
    r.mrp = QStringLiteral("7");
    r.tax = QStringLiteral("0");
    r.rate = QStringLiteral("4");
    r.qty = QStringLiteral("120");
    ASSERT_EQ(ledgerrep::saveOpeningStock(QStringLiteral("U"), QStringLiteral("OPN"), {r}), ledgerrep::OpeningSave::Saved);
    EXPECT_DOUBLE_EQ(ledger(QStringLiteral("OPN")), 90);
    EXPECT_DOUBLE_EQ(kept(QStringLiteral("OPN")), 90);
    EXPECT_EQ(inHand(QStringLiteral("OPN")), QStringLiteral("90"));
    EXPECT_TRUE(posting::balanceDifferences(conn()).isEmpty());
}

// The ways around the ledger's triggers that leave its kept balances wrong
// while every trigger looks in place, each tried as the desks' role in the
// engine's shell, with an issue of one unit written around it; then one
// desk sells two units of the batch that has two left and another issues
// one. The kept rows are not trusted once anything that keeps them has
// changed: the issue is refused, no stock goes below zero and Stock in Hand
// says what the lines say. The next start puts the triggers back, mends the
// balances and trusts them again.
TEST_F(KeptBalance, WaysAroundTheTriggersSellNoStockBelowZero)
{
    gStoreGroup = QStringLiteral("CS");
    const bool pg = conn().engine() == db::Engine::Postgres;
    const QString inTrigger =
        pg ? QString()
           : conn().scalar(QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = 'StockBalance_LineIn'"))
                 .toString();
    QString whenZero = inTrigger;
    whenZero.replace(QRegularExpression(QStringLiteral("\\bon StoreBillTr begin\\b"), QRegularExpression::CaseInsensitiveOption),
                     QStringLiteral("on StoreBillTr when 0 begin"));
    struct Way {
        const char* name;
        bool onPg;
        QString sql;   // %1: the issue written around the program
    };
    const QList<Way> ways{
        {"a trigger fired for replicas only", true,
         QStringLiteral("alter table storebilltr enable replica trigger stockbalance_linein; %1")},
        {"a trigger made again WHEN (false)", true,
         QStringLiteral("drop trigger stockbalance_linein on storebilltr; create trigger stockbalance_linein after insert "
                        "on storebilltr referencing new table as vq_new for each statement when (false) execute function "
                        "vq_stock_balance_in(); %1")},
        {"a function given a body that moves nothing", true,
         QStringLiteral("create or replace function vq_stock_balance_in() returns trigger language plpgsql as "
                        "$f$ begin return null; end $f$; %1")},
        {"a trigger disabled, a line written, enabled again", true,
         QStringLiteral("alter table storebilltr disable trigger stockbalance_linein; %1; alter table storebilltr enable "
                        "trigger stockbalance_linein")},
        {"a trigger made again WHEN 0", false, QStringLiteral("drop trigger StockBalance_LineIn; ") + whenZero + QStringLiteral("; %1")},
        {"a trigger dropped, a line written, made again", false,
         QStringLiteral("drop trigger StockBalance_LineIn; %1; ") + inTrigger},
    };
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Each way its own item: batch B1 with 3 units (2 once the issue around
    // the program is in), B2 with 5 that nothing touches.
    int n = 0;
    for (const Way& way : ways) {
        if (way.onPg != pg)
            continue;
        const QString item = QStringLiteral("W%1").arg(++n);
        vqtest::fixture(conn())->execute(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) "
                                                        "values (?, ?, 'TAB', 'NOS', 1, 7, 7)"),
                                         {item, QStringLiteral("Way ") + item});
        posting::StockDocument opening;
        opening.billNo = QStringLiteral("OPN") + item;
        opening.tc = QStringLiteral("OI");
        for (const auto& [batch, qty] : {std::pair{"B1", 3.0}, {"B2", 5.0}}) {
            itemtr l;
            l.billno = opening.billNo;
            l.tc = opening.tc;
            l.ri = QStringLiteral("R");
            l.Icode = item;
            l.codefld1 = QString::fromLatin1(batch);
            l.gcode = gStoreGroup;
            l.QTY = qty;
            l.Rate = 4;
            l.amt = 4 * qty;
            l.idate = QDateTime(QDate::currentDate().addDays(-1), QTime(9, 0));
            l.ExpiryDt = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
            opening.lines << l;
        }
        db::Transaction tx(conn());
        posting::writeStockDocument(conn(), opening);
        tx.commit();
    }
    ASSERT_GT(n, 0);
    // A start: its check finds the balances right, and they are trusted.
    ASSERT_TRUE(first::bootstrapDatabase());
    ASSERT_TRUE(posting::keptBalancesServe(conn()));
    // Where scripts/pg-setup laid the store out, by the server's count of
    // the schema's changes.
    if (vqtest::onSiteLayout())
        EXPECT_TRUE(posting::schemaMark(conn()).startsWith(QLatin1String("pg:")));

    const std::shared_ptr<db::Connection> otherDesk = tdb.connect();
    const auto takeOne = [&](db::Connection& desk, const QString& no, const QString& tc, const QString& item, double qty) {
        posting::StockDocument d;
        d.billNo = no;
        d.tc = tc;
        itemtr l;
        l.billno = no;
        l.tc = tc;
        l.ri = QStringLiteral("I");
        l.Icode = item;
        l.codefld1 = QStringLiteral("B1");
        l.gcode = gStoreGroup;
        l.QTY = qty;
        l.Rate = 7;
        l.amt = 7 * qty;
        l.idate = QDateTime(QDate::currentDate(), QTime(11, 0));
        d.lines << l;
        try {
            db::Transaction tx(desk);
            posting::writeStockDocument(desk, d);
            tx.commit();
            return QStringLiteral("saved");
        } catch (const posting::StockRefused&) {
            return QStringLiteral("refused");
        }
    };
    const auto lines = [&](const QString& item, const QString& batch) {
        return conn()
            .scalar(QStringLiteral("select sum(case when RI = 'I' then -qty else qty end) from StoreBillTr where icode = ? "
                                   "and codefld1 like ? and (cancel is null or cancel <> 'Y')"),
                    {item, batch})
            .toDouble();
    };
    n = 0;
    for (const Way& way : ways) {
        if (way.onPg != pg)
            continue;
        const QString item = QStringLiteral("W%1").arg(++n);
        SCOPED_TRACE(way.name);
        const QString around = QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, "
                                              "amt, codefld1, sno) values ('AROUND%1', 'DI', 'I', '%1', 'TAB', 'CS', '%2 "
                                              "09:00:00', 1, 0, 'B1', 1)")
                                   .arg(item, today);
        ASSERT_EQ(shellSql(conn().params(), way.sql.arg(around)), QString());
        EXPECT_FALSE(posting::keptBalancesServe(conn()));
        EXPECT_EQ(takeOne(conn(), QStringLiteral("CSA%1").arg(item), QStringLiteral("SA"), item, 2), QStringLiteral("saved"));
        EXPECT_EQ(takeOne(*otherDesk, QStringLiteral("DIS%1").arg(item), QStringLiteral("DI"), item, 1),
                  QStringLiteral("refused"));
        EXPECT_DOUBLE_EQ(lines(item, QStringLiteral("B1")), 0);
        EXPECT_DOUBLE_EQ(lines(item, QStringLiteral("%")), 5);
        EXPECT_EQ(inHand(item), QStringLiteral("5"));

        // The next start puts the trigger back and mends the balance, and
        // the kept rows are trusted again.
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_TRUE(posting::balanceDifferences(conn()).isEmpty());
        EXPECT_DOUBLE_EQ(kept(item), 5);
        EXPECT_TRUE(posting::keptBalancesServe(conn()));
        EXPECT_EQ(inHand(item), QStringLiteral("5"));
    }
    otherDesk->close();
}

} // namespace
