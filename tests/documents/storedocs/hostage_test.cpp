// A department issue that fails inside its transaction holds no desk and
// leaves nothing behind.
#include "storedocs_fixture.h"
#include "Hostage.h"

#include "documents/storedocs/storedoc.h"

using namespace storedoctest;

TEST_F(StoreDocTest, AFailedDepartmentIssueHoldsNoDesk)
{
    // The refusal is keyed to item N1, the code of the only line below, so the header's own values
    // give no cause to fail.
    vqtest::refuseRows(conn(), "StoreBillTr", "icode", "N1");
    storedocs::DocHeader h;
    h.date = QDate(2024, 4, 10);
    h.party = "D1";
    storedocs::DocLine l;
    l.code = "N1";
    // N1 is entered without a batch, and 30 Dec 1899 is the date such a line is stored with.
    l.expiry = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    l.qty = 1;
    l.rate = 5;
    l.amt = 5;
    // A second connection plays the other desk, since a session is not blocked by locks it holds
    // itself.
    auto other = tdb.connect();
    vqtest::expectNoHostage(conn(), *other, script(),
                            {[&] {
                                 const storedocs::SaveResult r =
                                     storedocs::saveStoreDocument(*storedocs::kindFor("DI"), h, {l}, true);
                                 EXPECT_FALSE(r.ok);
                                 return r.message;
                             },
                             [&] { return snapshot(); }, "line refused"});
}
