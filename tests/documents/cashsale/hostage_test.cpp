// A sale that fails inside its transaction tells the clerk only after the
// rollback: while the message is up no transaction is held, another desk's
// save goes through, and the failed sale left nothing behind.
#include "cashsale_fixture.h"
#include "Hostage.h"

#include "documents/cashsale/cashbill.h"

using namespace cashsaletest;

TEST_F(CashSaleTest, AFailedSaleTellsAfterItsRollbackAndHoldsNoDesk)
{
    vqtest::refuseRows(conn(), "StoreBillTr", "icode", "N1");
    struct Case {
        const char* name;
        const char* item;
        const char* breakIt;   // made before the save, undone after
        const char* says;
    };
    const Case cases[] = {
        {"a line the database refuses", "N1", "", "line refused"},
        {"no starting number for the store", "I1", "update VqStore set CS = '' where code = 'S1'", "Please set the Starting No from Store Group"},
    };
    auto other = tdb.connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString restore = conn().scalar("select CS from VqStore where code = 'S1'").toString();
        if (*c.breakIt)
            conn().execute(c.breakIt);
        bool saved = true;
        vqtest::expectNoHostage(conn(), *other, script(),
                                {[&] {
                                     cashsale::SaleBill b = sale({line(c.item, *c.breakIt ? "B1" : "", 1, 20)});
                                     saved = cashsale::saveBill(b);
                                     return QString();
                                 },
                                 [&] { return snapshot(); }, c.says});
        if (*c.breakIt)
            conn().execute("update VqStore set CS = ? where code = 'S1'", {restore});
        EXPECT_FALSE(saved);
    }
}
