// The database server stops (its processes stopped, as a frozen host) in the
// middle of a ten-line cash sale: the counter gets the lost-connection
// message within the answer limit, nothing of the bill is kept, and once the
// server goes on the next sale is saved.
#include "cashsale_fixture.h"

#include "OwnServerFixture.h"
#include "StoredRows.h"

#include "platform/vb/VbError.h"

using namespace cashsaletest;

namespace {

class CashSaleStall : public vqtest::OnOwnServer<CashSaleTest> {
protected:
    void SetUp() override
    {
        OnOwnServer::SetUp();
        if (IsSkipped())
            return;
        // Stock for every sale of the test.
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, qty, rate, amt, gcode, storedate) "
                       "values ('GRN9', 'PU', 'R', 1, 'N1', 1000, 10, 10000, 'S1', ?)",
                       {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0)))});
    }

    static cashsale::SaleBill tenLines()
    {
        cashsale::SaleBill b;
        b.ledger = "CASH";
        b.saleAc = "SALES";
        b.refNo = "V100";
        b.pcode = "P1";
        b.date = QDateTime(QDate::currentDate(), QTime(10, 0));
        for (int i = 0; i < 10; ++i) {
            cashsale::SaleLine l;
            l.item = "N1";
            l.qty = 1 + i;
            l.rate = 20;
            b.lines << l;
        }
        return b;
    }
    QStringList stored()
    {
        return vqtest::storedRows(conn(), {"select billno, tc from StoreBill order by billno, tc",
                                           "select billno, tc, sno, icode, qty from StoreBillTr order by billno, tc, sno",
                                           "select billno, tc, acode, amt from accounts order by billno, tc, acode, amt",
                                           "select code, balance from CLIENT order by code"});
    }
};

} // namespace

// What the counter is told of a save: the messages shown, and the text of
// a failure that leaves the save routine (the program's guard shows it).
QString saveAndTell(cashsale::SaleBill& bill, bool& saved, ui::ScriptedDialogs& dialogs)
{
    QString raised;
    try {
        saved = cashsale::saveBill(bill);
    } catch (const vb::Error& e) {
        saved = false;
        raised = e.description();
    }
    QStringList told = dialogs.messages();
    if (!raised.isEmpty())
        told << raised;
    return told.join('\n');
}

TEST_F(CashSaleStall, AStoppedServerGivesTheMessageWithinTheAnswerLimitAndTheNextSaleIsSaved)
{
    cashsale::SaleBill warm = tenLines();
    ASSERT_TRUE(cashsale::saveBill(warm)) << messages().join("|").toStdString();
    cashsale::SaleBill first = tenLines();
    bool saved = false;
    const int statements = vqtest::statementsOf(conn(), [&] { saved = cashsale::saveBill(first); });
    ASSERT_TRUE(saved) << messages().join("|").toStdString();
    ASSERT_GT(statements, 2);
    // The first statement, one in the middle of the lines, the last one.
    for (const int at : {1, statements / 2, statements}) {
        SCOPED_TRACE("stopped before statement " + std::to_string(at) + " of " + std::to_string(statements));
        const QStringList before = stored();
        script().clearRecords();
        cashsale::SaleBill bill = tenLines();
        bool stalledSaved = true;
        QString told;
        const vqtest::StalledSave s =
            vqtest::saveWithStall(conn(), *server, at, [&] { told = saveAndTell(bill, stalledSaved, script()); });
        ASSERT_TRUE(s.froze);
        EXPECT_FALSE(stalledSaved);
        EXPECT_LT(s.seconds, 35.0);
        EXPECT_TRUE(told.contains("The connection to the database server was lost")) << told.toStdString();
        EXPECT_EQ(conn().transactionLevel(), 0);
        EXPECT_EQ(stored(), before);

        script().clearRecords();
        cashsale::SaleBill next = tenLines();
        EXPECT_TRUE(cashsale::saveBill(next)) << messages().join("|").toStdString();
        EXPECT_EQ(conn().scalar("select count(*) from StoreBillTr where billno = ? and tc = 'SA'", {next.billNo}).toInt(), 10);
    }
}
