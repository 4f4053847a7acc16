// A sale that fails inside its transaction tells the clerk only after the
// rollback: while the message is up no transaction is held, another desk's
// save goes through, and the failed sale left nothing behind.
#include "cashsale_fixture.h"

#include "documents/cashsale/cashbill.h"
#include "platform/db/OpenTransactions.h"
#include "platform/ui/DialogGuard.h"

using namespace cashsaletest;

TEST_F(CashSaleTest, AFailedSaleTellsAfterItsRollbackAndHoldsNoDesk)
{
    const bool pg = vqtest::onPostgres();
    if (pg) {
        conn().execute("create or replace function vq_refuse_line() returns trigger language plpgsql as "
                       "$$ begin if new.icode = 'N1' then raise exception 'line refused'; end if; return new; end $$");
        conn().execute("create trigger vq_refuse_line before insert on StoreBillTr for each row execute function "
                       "vq_refuse_line()");
    } else {
        conn().execute("create trigger vq_refuse_line before insert on StoreBillTr when new.icode = 'N1' "
                       "begin select raise(abort, 'line refused'); end");
    }
    conn().execute("create table otherdesk (n integer)");
    struct Case {
        const char* name;
        const char* item;
        const char* breakIt;     // made before the save, undone after
    };
    const Case cases[] = {
        {"a line the database refuses", "N1", ""},
        {"no starting number for the store", "I1", "update VqStore set CS = '' where code = 'S1'"},
    };
    auto other = tdb.connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString restore = conn().scalar("select CS from VqStore where code = 'S1'").toString();
        if (*c.breakIt)
            conn().execute(c.breakIt);
        const QStringList before = snapshot();
        int shown = 0;
        int openWhileShown = 0;
        QString otherDesk;
        ui::setDialogShowGuard([&](const QString&) {
            ++shown;
            openWhileShown += db::openTransactions();
            // Another counter saves while the message is up.
            try {
                db::Transaction tx(*other);
                other->execute("insert into otherdesk (n) values (1)");
                tx.commit();
            } catch (const vb::Error& e) {
                otherDesk = e.description();
            }
        });
        script().clearRecords();
        cashsale::SaleBill b = sale({line(c.item, c.item == QStringLiteral("I1") ? "B1" : "", 1, 20)});
        const bool saved = cashsale::saveBill(b);
        vqtest::installDialogGuard();
        if (*c.breakIt)
            conn().execute("update VqStore set CS = ? where code = 'S1'", {restore});
        EXPECT_FALSE(saved);
        EXPECT_GE(shown, 1);
        EXPECT_EQ(openWhileShown, 0);
        EXPECT_TRUE(otherDesk.isEmpty()) << otherDesk.toStdString();
        EXPECT_EQ(count("otherdesk"), shown);
        conn().execute("delete from otherdesk");
        EXPECT_TRUE(snapshot() == before);
        // No statement in front of the clerk.
        for (const QString& m : messages())
            EXPECT_FALSE(m.contains("insert into", Qt::CaseInsensitive)) << m.toStdString();
    }
}
