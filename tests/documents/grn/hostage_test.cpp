// A goods receipt that fails inside its transaction holds no desk and leaves
// nothing behind.
#include "grn_fixture.h"
#include "Hostage.h"

#include "documents/grn/grndocument.h"

using grntest::GrnTest;

TEST_F(GrnTest, AFailedGoodsReceiptHoldsNoDesk)
{
    vqtest::refuseRows(conn(), "VQStore_SbillDoctr", "icode", "N1");
    vqtest::refuseRows(conn(), "StoreBillTr", "icode", "N1");
    // The second lambda reads these tables back through conn(), so a header, line or counter row
    // left by the failed save can show up. A table that the save comes to write has to be added
    // here too.
    const QStringList tables = {"VQStore_SBillDoc", "VQStore_SbillDoctr", "StoreBill", "StoreBillTr", "COUNTER"};
    auto other = tdb.connect();
    vqtest::expectNoHostage(conn(), *other, script(),
                            {[&] {
                                 grn::GrnDocument d = grntest::receiptOf("PU", 2, 5);
                                 const grn::SaveResult r = grn::saveGrnDocument(d, true);
                                 // Any outcome but Saved passes; the message is returned for
                                 // expectNoHostage, which is also given "line refused".
                                 EXPECT_NE(int(r.outcome), int(grn::SaveOutcome::Saved));
                                 return r.message;
                             },
                             [&] { return vqtest::tableRows(conn(), tables); }, "line refused"});
}
