// A purchase return that fails inside its transaction holds no desk and
// leaves nothing behind.
#include "purchasereturn_fixture.h"
#include "Hostage.h"


using purchasereturntest::PurchaseReturnTest;

TEST_F(PurchaseReturnTest, AFailedReturnHoldsNoDesk)
{
    // Together with the 8 the fixture received, N1 has 10 in stock, so a return of 1 does not fail
    // for want of stock.
    receive("GRB0000001", {{"N1", "", 2, 5}});
    // Set only after the receipt, whose own N1 line goes into StoreBillTr too.
    vqtest::refuseRows(conn(), "StoreBillTr", "icode", "N1");
    // CLIENT is included because it holds the ledger balances.
    const QStringList tables = {"StoreBill", "StoreBillTr", "accounts", "CLIENT"};
    auto other = tdb.connect();
    vqtest::expectNoHostage(conn(), *other, script(),
                            {[&] {
                                 billing::BillDoc d = returnDoc({{"N1", "", 1, 5}});
                                 EXPECT_NE(int(purchasereturn::savePurchaseReturn(d)), int(billing::SaveResult::Saved));
                                 return QString();
                             },
                             [&] { return vqtest::tableRows(conn(), tables); }, "line refused"});
}
