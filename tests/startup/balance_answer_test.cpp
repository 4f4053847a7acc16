// What a start's noted answer stands for: one a writer of the store forged,
// or one noted while another transaction could still change what the check
// read, is no answer, and the next start reads the ledger whole and mends;
// one a mending start leaves is taken by the next start.
#include "balance_start_fixture.h"

using namespace balancestart;

namespace {

// A batch of 2 received; then three issues of 2 from it, its kept row set
// to 0 by hand (its lines say -4).
void aBatchOfTwo(const std::function<void(const QString&)>& write)
{
    write(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) values "
                         "('P1', 'PU', 'R', 'I1', 'G1', 'S1', '2026-04-01 10:00:00', 2, 20, 'B1')"));
}

void threeIssues(const std::function<void(const QString&)>& write)
{
    for (const char* bill : {"I1", "I2", "I3"})
        write(QStringLiteral("insert into StoreBillTr (billno, tc, RI, icode, igrp, gcode, StoreDate, qty, amt, codefld1) "
                             "values ('%1', 'DI', 'I', 'I1', 'G1', 'S1', '2026-04-02 10:00:00', 2, 0, 'B1')")
                  .arg(QLatin1String(bill)));
}

// SQLite: an answer dated a little before now, at the count and the
// schema's version as they stand, that says its check took 10^12 ms (which
// would stretch its short window past any start to come): no answer.
TEST_F(BalanceStart, AnAnswerThatTookLongerThanACheckCanIsNoAnswer)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "SQLite's answer for the desks starting together (PostgreSQL's is read by its witness, not its age)";
    start();
    const auto w = [this](const QString& sql) { write(sql); };
    aBatchOfTwo(w);
    ASSERT_TRUE(first::bootstrapDatabase());
    threeIssues(w);
    write(QStringLiteral("update StockBalance set closing = 0 where icode = 'I1'"));
    for (const qint64 before : {qint64(15000), qint64(45000)}) {
        SCOPED_TRACE(before);
        write(QStringLiteral("update StockBalanceCheck set checking = null, checked = ?, checkedwrites = writes, "
                             "checkedschema = (select schema_version from pragma_schema_version), took = 1000000000000"),
              {QDateTime::currentMSecsSinceEpoch() - before});
        const quint64 checks = posting::wholeChecksRun();
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_GE(posting::wholeChecksRun() - checks, 1u);
        if (before == 15000)
            EXPECT_TRUE(
                vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": 1 key(s) were summed afresh")))
                << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("select closing from StockBalance where icode = 'I1'")).toDouble(), -4.0);
        write(QStringLiteral("update StockBalance set closing = 0 where icode = 'I1'"));
    }
}

} // namespace

namespace {

// PostgreSQL: a start that finds a kept row wrong and mends it leaves its
// check's answer, at the count and witness as its mend left them: the next
// start, with nothing written since, reads no line of the ledger. A line
// saved after the mend is still seen: the start after it checks again.
TEST_F(BalanceStart, AMendingStartLeavesItsAnswer)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's answer kept for the starts after";
    start();
    write(kLines);
    ASSERT_TRUE(first::bootstrapDatabase());
    for (const char* wrong : {"update StockBalance set closing = closing + 5 where icode = 'I2'",
                              "update StockBalance set closing = closing - 1 where icode = 'I1'"}) {
        SCOPED_TRACE(wrong);
        write(QString::fromLatin1(wrong));
        quint64 checks = posting::wholeChecksRun();
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(posting::wholeChecksRun() - checks, 1u);
        EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": 1 key(s) were summed afresh")))
            << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        checks = posting::wholeChecksRun();
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(posting::wholeChecksRun() - checks, 0u) << "the start after the mend read the ledger whole";
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
    }
    write(kOneMore);
    const quint64 checks = posting::wholeChecksRun();
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(posting::wholeChecksRun() - checks, 1u);
}

} // namespace

namespace {

// PostgreSQL: a wrong write in a transaction held open across a start (the
// count moved at its statement, its rows committed after the start's
// check): that start notes no answer, and the next one reads the ledger
// whole and mends the row. By the desks' role writing a kept row, and by
// the server's superuser writing a line in a replica session (around the
// balances' triggers).
TEST_F(BalanceStart, NoAnswerIsNotedWhileAnotherWriterIsOpen)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's answer kept for the starts after";
    start();
    write(kLines);
    const struct {
        const char* name;
        bool superuser;
        QString sql;
        const char* item;   // the kept row written wrong, and its closing by its lines
        double closing;
    } cases[] = {
        {"a kept row written by the desks' role", false,
         QStringLiteral("update StockBalance set closing = closing + 5 where icode = 'I2'"), "I2", 1.0},
        {"a line written in a replica session", true, kOneMore, "I1", 7.0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(first::bootstrapDatabase());
        ASSERT_EQ(posting::balanceDifferences(conn()).size(), 0);
        std::unique_ptr<db::Connection> su;
        std::shared_ptr<db::Connection> desk;
        db::Connection* writer = nullptr;
        if (k.superuser) {
            su = superuserOn(db);
            writer = su.get();
        } else {
            desk = db.connect();
            writer = desk.get();
        }
        writer->execute(QStringLiteral("begin"));
        if (k.superuser)
            writer->execute(QStringLiteral("set local session_replication_role = replica"));
        vqtest::fixture(*writer)->execute(k.sql);
        ASSERT_TRUE(first::bootstrapDatabase());
        writer->execute(QStringLiteral("commit"));
        writer->close();
        const quint64 checks = posting::wholeChecksRun();
        ASSERT_TRUE(first::bootstrapDatabase());
        EXPECT_EQ(posting::wholeChecksRun() - checks, 1u);
        EXPECT_TRUE(vqtest::withoutSiteHeirs(first::stockBalanceNotice()).contains(QStringLiteral(": 1 key(s) were summed afresh")))
            << vqtest::withoutSiteHeirs(first::stockBalanceNotice()).toStdString();
        EXPECT_EQ(posting::balanceDifferences(conn()).size(), 0);
        EXPECT_DOUBLE_EQ(
            conn().scalar(QStringLiteral("select closing from StockBalance where icode = ?"), {QLatin1String(k.item)}).toDouble(),
            k.closing);
    }
}

} // namespace
