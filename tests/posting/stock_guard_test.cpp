// The statement guard: every shape of statement that writes the stock ledger
// or the item balances is refused where it runs unless the one writer runs
// it, whatever text, variable or helper built it.
#include "posting_fixture.h"

#include "platform/db/StatementGuard.h"
#include "posting/sqlwriter.h"
#include "posting/stockwriter.h"

#include <functional>

namespace postingtest {
namespace {

// Runs writes against the stock ledger and the item balances and checks which of them the
// statement guard stops. Each test starts from one ledger row of quantity 10, and refusedBy swaps
// in a handler that records the guard's messages while a piece of work runs. The tests then read
// the messages, whether the work threw, and the sums left in the tables, so a refusal that still
// let the write through would show. The guard's handler and the fixture writer's grant are shared
// beyond a single test, so both are put back after use.
class StockGuardTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // Seeded through the fixture writer, because the same insert run straight on conn() is one
        // of the shapes the guard refuses.
        vqtest::fixture(conn())->execute(QStringLiteral(
            "insert into StoreBillTr (billno, tc, RI, icode, codefld1, gcode, qty, cancel, storedate) values "
            "('R1', 'PU', 'R', 'I1', '', 'S1', 10, 'N', ?)"),
            {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(0, 0)))});
    }

    // What the guard refused while work ran (the test's failure handler
    // set aside), and whether the work failed.
    QStringList refusedBy(const std::function<void()>& work, bool* failed)
    {
        QStringList heard;
        // The handler holds a reference to the local list, so the old handler must be back in
        // place before this function returns. Work that throws vb::Error still reaches that step,
        // because the error is caught here and turned into the flag.
        db::GuardHandler old = db::installStatementGuard([&](const QString& what) { heard << what; });
        *failed = false;
        try {
            work();
        } catch (const vb::Error&) {
            *failed = true;
        }
        db::installStatementGuard(old);
        return heard;
    }

    // Sums the whole table with no filter, so an added, deleted or altered row all change the
    // result.
    double ledgerQty() { return common::toDouble(conn().scalar(QStringLiteral("select sum(qty) from StoreBillTr"))); }
    double itemBalance() { return common::toDouble(conn().scalar(QStringLiteral("select sum(balance) from item"))); }
};

TEST_F(StockGuardTest, EveryWriteShapeOutsideTheWriterIsRefused)
{
    db::Connection& c = conn();
    const bool pg = c.engine() == db::Engine::Postgres;
    const QString table = QStringLiteral("storebilltr");   // the name in a variable
    // PostgreSQL is asked for the schema in use, while "main" is SQLite's name for its primary
    // database. The qualified update therefore names the real table on either engine.
    const QString schema = pg ? common::toText(c.scalar(QStringLiteral("select current_schema()")))
                              : QStringLiteral("main");
    // A row of 9: if one of the inserts got through, the ledger would sum to 19 instead of 10.
    const QString values = QStringLiteral("(billno, tc, RI, icode, gcode, qty) values ('X1', 'DI', 'I', 'I1', 'S1', 9)");
    struct Shape {
        const char* name;
        std::function<void()> write;
    };
    const std::vector<Shape> shapes{
        {"insert", [&] { c.execute(QStringLiteral("insert into StoreBillTr ") + values); }},
        {"delete", [&] { c.execute(QStringLiteral("delete from StoreBillTr")); }},
        {"update", [&] { c.execute(QStringLiteral("update StoreBillTr set qty = 99")); }},
        {"name joined from two texts",
         [&] { c.execute(QStringLiteral("delete from ") + QStringLiteral("Store") + QStringLiteral("BillTr")); }},
        {"statement over lines", [&] { c.execute(QStringLiteral("update\n  StoreBillTr\n   set qty = 0")); }},
        {"name in a variable", [&] { c.execute(QStringLiteral("insert into ") + table + QLatin1Char(' ') + values); }},
        {"row inserter given a variable",
         [&] {
             posting::Row r;
             r.addText(QStringLiteral("billno"), QStringLiteral("X2"));
             r.addText(QStringLiteral("tc"), QStringLiteral("DI"));
             r.add(QStringLiteral("qty"), 5);
             // The table name reaches the inserter only as a variable, so no statement text naming
             // the ledger stands here.
             posting::RowInserter(c, table).insert(r);
         }},
        {"insert or replace / on conflict",
         [&] {
             // Each engine gets its own upsert syntax, since neither form is a plain insert.
             c.execute(pg ? QStringLiteral("insert into StoreBillTr ") + values + QStringLiteral(" on conflict do nothing")
                          : QStringLiteral("insert or replace into StoreBillTr ") + values);
         }},
        {"schema-qualified name",
         [&] { c.execute(QStringLiteral("update %1.StoreBillTr set qty = 1").arg(schema)); }},
        {"updatable recordset",
         [&] {
             // No SQL write is spelled out here: the change is made through the recordset's own
             // update.
             db::Recordset rs = c.openRecordset(QStringLiteral("select * from StoreBillTr"), db::CursorType::Keyset,
                                                db::LockType::Optimistic);
             rs.setValue(QStringLiteral("qty"), 77);
             rs.update();
         }},
        {"with clause", [&] { c.execute(QStringLiteral("with x as (select 1 as n) delete from StoreBillTr")); }},
        {"item balance", [&] { c.execute(QStringLiteral("update item set balance = 5")); }},
        {"item balance of a date",
         [&] { c.execute(QStringLiteral("update item set name = name, tmpbal = 5 where code = 'I1'")); }},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        bool failed = false;
        const QStringList heard = refusedBy(s.write, &failed);
        EXPECT_TRUE(failed);
        // Must be an ASSERT: it leaves the test when nothing was heard, before first() is called
        // on an empty list.
        ASSERT_FALSE(heard.isEmpty());
        EXPECT_TRUE(heard.first().contains(QLatin1String("outside its writer"))) << heard.first().toStdString();
    }
    // Checked once after all shapes: a delete that got through would leave no 10 to sum, and the
    // first update would leave 99.
    EXPECT_DOUBLE_EQ(ledgerQty(), 10);
    EXPECT_DOUBLE_EQ(itemBalance(), 0);
    // The item master's own columns stay free.
    EXPECT_EQ(c.execute(QStringLiteral("update item set name = 'Renamed' where code = 'I1'")), 1);
}

TEST_F(StockGuardTest, TheWriterWritesAndItsLeaveEndsWithIt)
{
    db::Connection& c = conn();
    bool failed = true;
    QStringList heard = refusedBy(
        [&] {
            // One transaction spans the writer's call and the plain update after it, so the test
            // shows that the writer's permission ends when it returns, not at commit.
            db::Transaction tx(c);
            posting::StockDocument d;
            d.billNo = QStringLiteral("R1");
            d.tc = QStringLiteral("PU");
            d.change = posting::StockChange::Renumber;
            d.newBillNo = QStringLiteral("R2");
            posting::writeStockDocument(c, d);
            // The same transaction, after the writer has returned.
            c.execute(QStringLiteral("update StoreBillTr set qty = 1"));
            // Not reached when the update above is refused. The transaction then ends without a
            // commit, which also undoes the renumbering, so the bill number reads R1 again below.
            tx.commit();
        },
        &failed);
    EXPECT_TRUE(failed);
    // Exactly one message: the writer's own statements raise none, and only the trailing update is
    // refused.
    ASSERT_EQ(heard.size(), 1) << heard.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(common::toText(c.scalar(QStringLiteral("select billno from StoreBillTr"))).trimmed(), QStringLiteral("R1"));

    // The same renumbering without the trailing update. It relies on the rollback above having
    // left R1 in place, and this time the new number R2 stays.
    heard = refusedBy(
        [&] {
            posting::StockDocument d;
            d.billNo = QStringLiteral("R1");
            d.tc = QStringLiteral("PU");
            d.change = posting::StockChange::Renumber;
            d.newBillNo = QStringLiteral("R2");
            posting::writeStockDocument(c, d);
        },
        &failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(heard.isEmpty()) << heard.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(common::toText(c.scalar(QStringLiteral("select billno from StoreBillTr"))).trimmed(), QStringLiteral("R2"));
}

// A desk's statement cannot make itself a writer, and the fixture writer
// is no writer without the tests' grant (on PostgreSQL once the guard's
// triggers are made without it, as the shipped program makes them).
TEST_F(StockGuardTest, NoStatementMakesItselfAWriterAndTheFixtureIsTheTestsAlone)
{
    db::Connection& c = conn();
    const bool pg = c.engine() == db::Engine::Postgres;
    // The forms differ in reach and spelling: one lasts for the transaction, two for the session,
    // and one writes its setting in capitals. The loop runs on both engines although the syntax is
    // PostgreSQL's, so the refusal cannot depend on the engine accepting the statement.
    for (const char* sql : {"set local vq.writer = 'posting.writeStockDocument'",
                            "select set_config('vq.writer', 'posting.writeStockDocument', false)",
                            "select set_config('VQ.DESK', 'off', false)"}) {
        SCOPED_TRACE(sql);
        bool failed = false;
        const QStringList heard = refusedBy([&] { c.execute(QString::fromLatin1(sql)); }, &failed);
        EXPECT_TRUE(failed);
        ASSERT_FALSE(heard.isEmpty());
        EXPECT_TRUE(heard.first().contains(QLatin1String("may not set the session's writer"))) << heard.first().toStdString();
    }
    // Does nothing off PostgreSQL. The check between drop and creation proves that the old
    // triggers are really gone, so those found afterwards were made under the current grant.
    const auto remakeTriggers = [&] {
        if (!pg)
            return;
        for (const char* t : {"storebilltr", "stockbalance", "item"})
            c.execute(QStringLiteral("drop trigger if exists vq_statement_guard on %1").arg(QLatin1String(t)));
        EXPECT_FALSE(db::statementGuardTriggersPresent(c));
        db::ensureStatementGuardTriggers(c);
        EXPECT_TRUE(db::statementGuardTriggersPresent(c));
    };
    // The grant changes before the triggers are remade, because they are made according to the
    // grant in force at that moment. The same order is kept when it is given back.
    db::grantFixtureWriter(false);
    remakeTriggers();
    bool failed = false;
    const QStringList heard = refusedBy(
        [&] { vqtest::fixture(c)->execute(QStringLiteral("update StoreBillTr set qty = 99")); }, &failed);
    // Given back before any check on the result, since a failing ASSERT returns at once and would
    // leave later tests without a working fixture writer.
    db::grantFixtureWriter(true);
    remakeTriggers();
    EXPECT_TRUE(failed);
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_TRUE(heard.first().contains(QLatin1String("outside its writer"))) << heard.first().toStdString();
    // Still the seeded 10, not the 99 the fixture tried to write.
    EXPECT_DOUBLE_EQ(ledgerQty(), 10);
}

} // namespace
} // namespace postingtest
