// A bill that fails inside its transaction holds no desk and leaves nothing
// behind.
#include "bill_fixture.h"
#include "Hostage.h"

#include "billing/billwriter.h"

using namespace billtest;

TEST_F(BillSaveTest, AFailedBillHoldsNoDesk)
{
    vqtest::refuseRows(conn(), "billtr", "icode", "I1");
    auto other = tdb.connect();
    vqtest::expectNoHostage(conn(), *other, script(),
                            {[&] {
                                 billing::BillDoc d = saleBill("SA1");
                                 EXPECT_NE(int(billing::writeBill(d)), int(billing::SaveResult::Saved));
                                 return QString();
                             },
                             [&] { return snapshotAll(); }, "line refused"});
}
