// The kept stock balance on a store the program made itself: opening stock
// typed in its window, an issue written by the engine's own shell outside
// the program, and a changed opening; after each, the balance and Stock in
// Hand say what the ledger's lines say.
#include "road_fixture.h"

#include "posting/stockbalance.h"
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

} // namespace
