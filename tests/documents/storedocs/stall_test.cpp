// The database server stops (its processes stopped, as a frozen host) while
// a department issue is saved: the store gets the lost-connection message
// within the answer limit, nothing of the issue is kept, and once the
// server goes on the next issue is saved.
#include "storedocs_fixture.h"

#include "OwnServerFixture.h"

#include "documents/storedocs/storedoc.h"
#include "platform/vb/VbError.h"

using namespace storedoctest;

namespace {

using StoreDocStall = vqtest::OnOwnServer<StoreDocTest>;

storedocs::DocHeader issueHeader()
{
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = "D1";
    return h;
}

QList<storedocs::DocLine> issueLines()
{
    QList<storedocs::DocLine> out;
    for (int i = 0; i < 4; ++i) {
        storedocs::DocLine l;
        l.code = i % 2 ? "N1" : "I1";
        l.batch = i % 2 ? QString() : QStringLiteral("B1");
        l.batchWise = !(i % 2);
        l.expiry = i % 2 ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : QDateTime(QDate(2031, 12, 31), QTime(0, 0));
        l.qty = 1;
        l.rate = 5;
        l.amt = 5;
        out << l;
    }
    return out;
}

} // namespace

TEST_F(StoreDocStall, AStoppedServerGivesTheMessageWithinTheAnswerLimitAndTheNextIssueIsSaved)
{
    const storedocs::DocKind kind = *storedocs::kindFor("DI");
    const storedocs::SaveResult warm = storedocs::saveStoreDocument(kind, issueHeader(), issueLines(), true);
    ASSERT_TRUE(warm.ok) << warm.message.toStdString();
    storedocs::SaveResult first;
    const int statements = vqtest::statementsOf(
        conn(), [&] { first = storedocs::saveStoreDocument(kind, issueHeader(), issueLines(), true); });
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    ASSERT_GT(statements, 2);
    for (const int at : {1, statements / 2, statements}) {
        SCOPED_TRACE("stopped before statement " + std::to_string(at) + " of " + std::to_string(statements));
        const QStringList before = snapshot();
        const double stockBefore = stock("N1");
        script().clearRecords();
        storedocs::SaveResult stalled;
        QString raised;
        const vqtest::StalledSave s = vqtest::saveWithStall(conn(), *server, at, [&] {
            try {
                stalled = storedocs::saveStoreDocument(kind, issueHeader(), issueLines(), true);
            } catch (const vb::Error& e) {
                raised = e.description();   // shown by the program's guard
            }
        });
        ASSERT_TRUE(s.froze);
        EXPECT_FALSE(stalled.ok);
        EXPECT_LT(s.seconds, 35.0);
        // What the store is told: the messages shown, the save's own, a failure it let go.
        const QString told = (messages() << stalled.message << raised).join('\n');
        EXPECT_TRUE(told.contains("The connection to the database server was lost")) << told.toStdString();
        EXPECT_EQ(conn().transactionLevel(), 0);
        EXPECT_EQ(snapshot(), before);
        EXPECT_DOUBLE_EQ(stock("N1"), stockBefore);

        const storedocs::SaveResult next = storedocs::saveStoreDocument(kind, issueHeader(), issueLines(), true);
        EXPECT_TRUE(next.ok) << next.message.toStdString();
        EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'DI'", {next.billNo}), 4);
    }
}
