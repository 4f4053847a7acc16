// An order that fails inside its transaction holds no desk and leaves
// nothing behind.
#include "indents_fixture.h"
#include "Hostage.h"

#include "documents/indents/orderdoc.h"

using namespace indentstest;

TEST_F(IndentsTest, AFailedOrderHoldsNoDesk)
{
    vqtest::refuseRows(conn(), "Ordertr", "icode", "I1");
    // The contents of these five tables are what the second lambda reads. COUNTER is among them so
    // that a number used up by the failed save would show as well.
    const QStringList tables = {"DocOrder", "DocOrdertr", "OrderM", "Ordertr", "COUNTER"};
    auto other = tdb.connect();
    vqtest::expectNoHostage(conn(), *other, script(),
                            {[&] {
                                 indents::OrderDoc d = order();
                                 // The document is built afresh on each call, so nothing an
                                 // attempt leaves in it reaches another.
                                 EXPECT_NE(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
                                 return QString();
                             },
                             [&] { return vqtest::tableRows(conn(), tables); }, "line refused"});
}
