// A save that loses a conflict to another desk runs again, whole; any other
// failure, and a conflict inside a caller's transaction, goes up at once.
// The conflict is the engine's own: on PostgreSQL a repeatable-read save
// whose row another connection changed and committed meanwhile.
#include "posting_fixture.h"

#include "common/refusal.h"
#include "platform/db/Conflicts.h"
#include "posting/saverun.h"

using namespace postingtest;

namespace {

class SaveRunTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        if (!vqtest::onPostgres())
            GTEST_SKIP() << "SQLite takes one writer at a time: no desk loses a conflict";
        other = tdb.connect();
    }
    // One try of a save: reads the ledger's balance row of PARTY, lets the
    // other desk change it the first `spoiled` times, then writes it.
    void trySave(int& runs, int spoiled)
    {
        db::Transaction tx(conn());
        db::StatementFenceOff unfenced(conn());
        ++runs;
        conn().execute(QStringLiteral("set transaction isolation level repeatable read"));
        conn().scalar(QStringLiteral("select balance from CLIENT where code = 'PARTY'"));
        if (runs <= spoiled)
            other->execute(QStringLiteral("update CLIENT set balance = balance + 1 where code = 'PARTY'"));
        conn().execute(QStringLiteral("update CLIENT set balance = balance + 10 where code = 'PARTY'"));
        tx.commit();
    }
    std::shared_ptr<db::Connection> other;
};

} // namespace

TEST_F(SaveRunTest, ALostConflictRunsTheSaveAgainUntilItGoesThrough)
{
    const struct {
        int spoiled;
        int runs;
        bool saved;
    } cases[] = {
        {0, 1, true},
        {1, 2, true},
        {posting::kSaveAttempts - 1, posting::kSaveAttempts, true},
        // Every try lost: the last conflict is the clerk's to see.
        {posting::kSaveAttempts, posting::kSaveAttempts, false},
    };
    for (const auto& k : cases) {
        conn().execute(QStringLiteral("update CLIENT set balance = 0 where code = 'PARTY'"));
        int runs = 0;
        const quint64 before = db::conflictsLost();
        bool saved = true;
        try {
            posting::runSave(conn(), [&] { trySave(runs, k.spoiled); });
        } catch (const vb::Error&) {
            saved = false;
        }
        SCOPED_TRACE(k.spoiled);
        EXPECT_EQ(runs, k.runs);
        EXPECT_EQ(saved, k.saved);
        EXPECT_EQ(db::conflictsLost() - before, quint64(k.spoiled));
        // The other desk's changes stand; the save counted once, or not at all.
        EXPECT_DOUBLE_EQ(ledgerBalance(QStringLiteral("PARTY")), k.spoiled + (k.saved ? 10 : 0));
        EXPECT_EQ(conn().transactionLevel(), 0);
    }
}

TEST_F(SaveRunTest, OtherFailuresAndACallersTransactionAreNotRunAgain)
{
    int runs = 0;
    EXPECT_THROW(posting::runSave(conn(),
                                  [&] {
                                      ++runs;
                                      throw common::Refusal(QStringLiteral("Please enter atleast one item"));
                                  }),
                 common::Refusal);
    EXPECT_EQ(runs, 1);

    // Inside a caller's transaction the conflict goes up: only the caller
    // can run the whole of it again.
    runs = 0;
    const quint64 before = db::conflictsLost();
    {
        db::Transaction outer(conn());
        db::StatementFenceOff unfenced(conn());
        conn().execute(QStringLiteral("set transaction isolation level repeatable read"));
        conn().scalar(QStringLiteral("select balance from CLIENT where code = 'PARTY'"));
        EXPECT_THROW(posting::runSave(conn(),
                                      [&] {
                                          db::Transaction tx(conn());
                                          ++runs;
                                          other->execute(QStringLiteral(
                                              "update CLIENT set balance = balance + 1 where code = 'PARTY'"));
                                          conn().execute(QStringLiteral(
                                              "update CLIENT set balance = balance + 10 where code = 'PARTY'"));
                                          tx.commit();
                                      }),
                     vb::Error);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(db::conflictsLost() - before, 1u);
    EXPECT_DOUBLE_EQ(ledgerBalance(QStringLiteral("PARTY")), 1);
}
