// A bill that fails inside its transaction holds no desk and leaves nothing
// behind.
#include "bill_fixture.h"
#include "Hostage.h"

#include "billing/billwriter.h"
#include "platform/vb/VbError.h"

using namespace billtest;

TEST_F(BillSaveTest, AFailedBillHoldsNoDesk)
{
    vqtest::refuseRows(conn(), "billtr", "icode", "I1");
    auto other = tdb.connect();
    vqtest::expectNoHostage(conn(), *other, script(),
                            {[&] {
                                 billing::BillDoc d;
                                 d.tc = "SA";
                                 d.series = "SA";
                                 d.billno = "SA1";
                                 d.acode = "PARTY";
                                 d.saleac = "SALES";
                                 d.date = QDate(2024, 4, 1);
                                 itemtr l;
                                 l.Icode = "I1";
                                 l.QTY = 2;
                                 l.Rate = 10;
                                 l.amt = 20;
                                 d.lines << l;
                                 d.gtot = d.amt = d.ramt = 20;
                                 QString raised;
                                 try {
                                     EXPECT_NE(int(billing::writeBill(d)), int(billing::SaveResult::Saved));
                                 } catch (const vb::Error& e) {
                                     raised = e.description();   // for the window to show
                                 }
                                 return raised;
                             },
                             [&] { return snapshotAll(); }, "line refused"});
}
