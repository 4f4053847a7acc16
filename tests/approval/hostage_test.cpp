// The last approval of a goods receipt posts it; when the posting fails
// inside its transaction no desk is held and the receipt stays pending.
#include "approval_fixture.h"
#include "Hostage.h"

#include "posting/approval/approval.h"

using namespace approvaltest;

TEST_F(ApprovalTest, AFailedApprovalPostingHoldsNoDesk)
{
    addStep("PU", "CHECK", "STORE");
    addMember("STORE", "keeper");
    gUserName = "keeper";
    pendingDoc("GRN1", "PU", {{"I1", "B1", 5}, {"N1", "", 10}});
    vqtest::refuseRows(conn(), "StoreBillTr", "icode", "N1");
    const QStringList tables = {"VQStore_SBillDoc", "VQStore_SbillDoctr", "StoreBill", "StoreBillTr", "Store_Approval"};
    auto other = tdb.connect();
    vqtest::expectNoHostage(conn(), *other, script(),
                            {[&] {
                                 EXPECT_EQ(approval::saveApprovals("PU", "GRN1", 0, {mark("CHECK")}),
                                           approval::SaveOutcome::Failed);
                                 return QString();
                             },
                             [&] { return vqtest::tableRows(conn(), tables); }, "line refused"});
}
