// The database server stops (its processes stopped, as a frozen host) while
// the last approval of a goods receipt posts it: the approver gets the
// lost-connection message within the answer limit, the receipt stays
// pending with nothing posted, and once the server goes on the approval
// goes through.
#include "approval_fixture.h"

#include "OwnServerFixture.h"
#include "StoredRows.h"

#include "platform/vb/VbError.h"

using namespace approvaltest;

namespace {

using ApprovalStall = vqtest::OnOwnServer<ApprovalTest>;

// Takes a picture of the tables a receipt's approval and posting can touch. Each query is fully
// ordered by the columns that tell its rows apart, so two pictures can be compared as plain lists.
QStringList stored(db::Connection& c)
{
    return vqtest::storedRows(c, {"select billno, tc from StoreBill order by billno, tc",
                                  "select billno, tc, sno, icode, qty from StoreBillTr order by billno, tc, sno",
                                  "select billno, tc, status from VQStore_SBillDoc order by billno, tc",
                                  "select Refno, tc, Apptype from Store_Approval order by Refno, tc, Apptype",
                                  "select billno, tc, acode, amt from accounts order by billno, tc, acode, amt"});
}

} // namespace

TEST_F(ApprovalStall, AStoppedServerGivesTheMessageWithinTheAnswerLimitAndTheApprovalGoesThroughAfter)
{
    addStep("PU", "CHECK", "STORE");
    addMember("STORE", "keeper");
    gUserName = "keeper";
    const QList<Line> lines = {{"I1", "B1", 5}, {"N1", "", 10}, {"I1", "B2", 3}};
    pendingDoc("GRN0", "PU", lines);
    // This receipt is approved outside the count, so work done only by a first save, if there is
    // any, does not swell the number measured on GRN1.
    ASSERT_EQ(approval::saveApprovals("PU", "GRN0", 0, {mark("CHECK")}), approval::SaveOutcome::Saved)
        << messages().join("|").toStdString();
    pendingDoc("GRN1", "PU", lines);
    approval::SaveOutcome outcome = approval::SaveOutcome::Nothing;
    // The count from a complete save of the same lines gives the places to stop: with 40
    // statements they would be 1, 20 and 40.
    const int statements = vqtest::statementsOf(
        conn(), [&] { outcome = approval::saveApprovals("PU", "GRN1", 0, {mark("CHECK")}); });
    ASSERT_EQ(outcome, approval::SaveOutcome::Saved) << messages().join("|").toStdString();
    ASSERT_GT(statements, 2);
    // GRN0 and GRN1 are used up, so the loop starts at GRN2, with a fresh receipt for each stop.
    int n = 1;
    for (const int at : {1, statements / 2, statements}) {
        SCOPED_TRACE("stopped before statement " + std::to_string(at) + " of " + std::to_string(statements));
        const QString billNo = QStringLiteral("GRN%1").arg(++n);
        pendingDoc(billNo, "PU", lines);
        const QStringList before = stored(conn());
        script().clearRecords();
        approval::SaveOutcome stalled = approval::SaveOutcome::Nothing;
        QString raised;
        const vqtest::StalledSave s = vqtest::saveWithStall(conn(), *server, at, [&] {
            // The lost connection may come back as a Failed outcome with a message, or as a
            // vb::Error. Both are brought to the same outcome here, and the two texts are joined
            // below before the wording is checked.
            try {
                stalled = approval::saveApprovals("PU", billNo, 0, {mark("CHECK")});
            } catch (const vb::Error& e) {
                stalled = approval::SaveOutcome::Failed;
                raised = e.description();   // shown by the program's guard
            }
        });
        // Without this, a save that never reached the chosen statement would be judged as if it
        // had been stopped.
        ASSERT_TRUE(s.froze);
        EXPECT_EQ(stalled, approval::SaveOutcome::Failed);
        EXPECT_LT(s.seconds, 35.0);
        const QString told = (messages() << raised).join('\n');
        EXPECT_TRUE(told.contains("The connection to the database server was lost")) << told.toStdString();
        // The same connection object must be usable again, with no transaction left open, or the
        // reading below and the second approval would run inside the failed one.
        EXPECT_EQ(conn().transactionLevel(), 0);
        EXPECT_EQ(stored(conn()), before);

        script().clearRecords();
        // The same receipt is approved again, which works only if the stopped attempt left it
        // pending.
        EXPECT_EQ(approval::saveApprovals("PU", billNo, 0, {mark("CHECK")}), approval::SaveOutcome::Saved)
            << messages().join("|").toStdString();
        EXPECT_EQ(status(billNo, "PU"), 1);
        // One row for each of the three lines; leftovers of the stopped attempt would make it
        // more.
        EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PU'", {billNo}), 3);
    }
}
