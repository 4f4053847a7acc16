// A transfer that fails inside its transaction holds no desk and leaves
// nothing behind: an issue waiting for approval, and one posted at once.
#include "transfers_fixture.h"
#include "Hostage.h"

using namespace transfertest;

TEST_F(TransferTest, AFailedTransferHoldsNoDesk)
{
    // Both line tables refuse N1, the only item issued below, so the pending and the posted route
    // each fail at whichever of the two they write.
    vqtest::refuseRows(conn(), "VQStore_SbillDoctr", "icode", "N1");
    vqtest::refuseRows(conn(), "StoreBillTr", "icode", "N1");
    // Headers and COUNTER are compared along with the lines, so a header without lines or a
    // changed counter row also counts as something left behind.
    const QStringList tables = {"VQStore_SBillDoc", "VQStore_SbillDoctr", "StoreBill", "StoreBillTr", "Store_Approval",
                                "COUNTER"};
    // A connection is not blocked by its own locks, so only a second one can notice what a failed
    // save still holds.
    auto other = tdb.connect();
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted" : "pending");
        vqtest::expectNoHostage(conn(), *other, script(),
                                {[&] {
                                     const auto r = posted ? transfers::saveApprovedIssue(header("SI", "S2"),
                                                                                          {line("N1", 3, 2)}, true)
                                                           : transfers::savePendingTransfer(header("SI", "S2"),
                                                                                            {line("N1", 3, 2)}, true);
                                     // EXPECT, not ASSERT: a failing ASSERT returns void, and this
                                     // lambda must return the message.
                                     EXPECT_FALSE(r.ok);
                                     return r.message;
                                 },
                                 [&] { return vqtest::tableRows(conn(), tables); }, "line refused"});
    }
}
