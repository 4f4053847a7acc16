// Batch and item balances of the billing base, checked against the stock
// ledger's own sums.
#include "accounts_fixture.h"

#include "accounts/balances.h"
#include "common/dataaccess.h"
#include "billing/batchbalances.h"
#include "posting/billbase.h"

using namespace accountstest;

namespace {

// Writes bill lines straight into billtr and checks what the balance functions make of them: batch
// lists with expiry dates, an item's quantity around a date, its last rate and the item balance
// table. Receipts (RI "R") add and issues (RI "I") subtract, whatever the bill code, and lines
// with cancel "Y" stay out of the sums. Expected values are worked out by hand from the inserted
// rows, so changing one row can shift several expectations of the same test.
class ItemBalances : public AccountsTest {
protected:
    // The defaults give a live line of PARTY with no purchase bill, free quantity, expiry or rate.
    // A null expiry is stored as null, which the expiry test relies on.
    void line(const char* bill, const char* tc, const char* item, const char* batch, const char* ri, double qty,
              const QDateTime& when, const char* cancel = "N", const char* purc = "", double qty2 = 0,
              const QVariant& expiry = {}, const char* acode = "PARTY", double rate = 0)
    {
        conn().execute("insert into billtr (billno, tc, icode, codefld1, codefld2, codefld3, RI, qty, qty2, qty3, cancel, "
                       "purcbillno, expdt, acode, rate, " + common::quoteName("date") +
                           ") values (?,?,?,?,'','',?,?,?,0,?,?,?,?,?,?)",
                       {QString::fromLatin1(bill), QString::fromLatin1(tc), QString::fromLatin1(item),
                        QString::fromLatin1(batch), QString::fromLatin1(ri), qty, qty2, QString::fromLatin1(cancel),
                        QString::fromLatin1(purc), expiry, QString::fromLatin1(acode), rate, when});
    }
    // Flattens each batch of item I1 to "purchase bill, batch, balance, free balance, #serial".
    // Unless batches are split by purchase bill the first part is empty, so the expected strings
    // start with a blank, as in " A1 7 0 #1".
    QStringList batches(const QDate& to, const QString& bill = {}, const QString& tc = {}, bool byPurchase = false)
    {
        QList<billing::clsbatchwise> list;
        cmnform::getItemBatchBalances(list, "I1", to, bill, tc, byPurchase);
        QStringList out;
        for (const auto& b : list)
            out << QStringLiteral("%1 %2 %3 %4 #%5").arg(b.purcbillno, b.codefld1).arg(b.bal).arg(b.bal2).arg(b.Sno);
        return out;
    }
};

TEST_F(ItemBalances, BatchBalancesEqualTheStockLedgersSums)
{
    // Naming the first code field makes codefld1 split the item into batches; the end of the test
    // blanks it again and gets one batch.
    setSetting("syiscodefl1", "Batch No");
    line("P1", "PU", "I1", "A1", "R", 10, at(2014, 4, 1), "N", "P1");
    // Names P1 as its purchase bill, so split by purchase bill A1 becomes 10 - 4 = 6 from P1 and 1
    // from P6. Leaving S1 out as the edited bill returns its 4: 7 + 4 = 11.
    line("S1", "SA", "I1", "A1", "I", 4, at(2014, 4, 2), "N", "P1");
    line("P1", "PU", "I1", "B2", "R", 5, at(2014, 4, 1), "N", "P1");
    line("S1", "SA", "I1", "B2", "I", 5, at(2014, 4, 2));
    line("P2", "PU", "I1", "C3", "R", 7, at(2014, 4, 3), "Y");           // cancelled only
    line("P3", "PU", "I1", "D4", "R", 2, at(2014, 4, 9, 23, 0), "N", "P3");   // on the to-date
    line("P4", "PU", "I1", "D4", "R", 1, at(2014, 4, 10));               // after it
    line("P5", "PU", "I1", "F5", "R", 0, at(2014, 4, 1), "N", "", 3);    // free quantity only
    line("P6", "PU", "I1", "A1", "R", 1, at(2014, 4, 1), "N", "P6");
    // A1 is 10 - 4 + 1 = 7. B2 nets to 5 - 5 = 0 and drops out, while F5 stays because its free
    // quantity is not zero. D4 counts the line at 23:00 on the to-date but not the next day's, and
    // serials run over the batches that remain.
    EXPECT_EQ(batches(QDate(2014, 4, 9)), (QStringList{" A1 7 0 #1", " D4 2 0 #2", " F5 0 3 #3"}));
    // The bill being edited gives back what it took.
    EXPECT_EQ(batches(QDate(2014, 4, 9), "S1", "SA").first(), " A1 11 0 #1");
    // By purchase bill: the same batch number from two bills is two batches.
    EXPECT_EQ(batches(QDate(2014, 4, 9), {}, {}, true).filter(" A1 ").size(), 2);

    // Each balance is the stock ledger's sum of that batch.
    double q2 = 0, q3 = 0;
    common::StockQtyArgs a;
    a.batch1 = "A1";
    EXPECT_DOUBLE_EQ(7, common::getStockQty("I1", QDateTime(QDate(2014, 4, 9), QTime(0, 0)), q2, q3, a));

    // Without a code field the item is one batch.
    setSetting("syiscodefl1", "");
    // All live lines up to the date together: 10 - 4 + 5 - 5 + 2 + 0 + 1 = 9, with 3 free. Two
    // leading blanks stand for the empty purchase bill and batch.
    EXPECT_EQ(batches(QDate(2014, 4, 9)), (QStringList{"  9 3 #1"}));
}

TEST_F(ItemBalances, ExpiryOfTheLastDatedPurchaseLine)
{
    setSetting("syiscodefl1", "Batch No");
    setSetting("syisexpdt", "Y");
    line("P1", "PU", "I1", "A1", "R", 10, at(2014, 4, 1), "N", "", 0, at(2015, 3, 31));
    // Dated a day after P1 but expiring sooner, so the test can tell the last dated line from the
    // latest expiry.
    line("P2", "PU", "I1", "A1", "R", 10, at(2014, 4, 2), "N", "", 0, at(2014, 9, 30));
    line("P3", "PU", "I1", "B1", "R", 1, at(2014, 4, 2));
    QList<billing::clsbatchwise> list;
    cmnform::getItemBatchBalances(list, "I1", QDate(2098, 1, 1), {}, {}, false);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].ExpiryDt.date(), QDate(2014, 9, 30));
    // B1 has no expiry on its line, and the list reports 1 January 1900 in its place.
    EXPECT_EQ(list[1].ExpiryDt.date(), QDate(1900, 1, 1));
}

TEST_F(ItemBalances, QuantityBeforeADateAndLastRate)
{
    // Consignment lines carry the party OTHER; the sale account SALES is found only on this bill
    // row.
    conn().execute("insert into bill (billno, tc, saleac, " + common::quoteName("date") + ") values ('C1', 'SA', 'SALES', ?)",
                   {at(2014, 1, 10, 0)});
    line("G1", "PU", "I1", "", "R", 10, at(2014, 1, 9), "N", "", 0, {}, "PARTY", 5);
    line("G2", "PU", "I1", "", "R", 3, at(2014, 1, 10, 8), "N", "", 0, {}, "PARTY", 6);
    line("G3", "PU", "I1", "", "I", 2, at(2014, 1, 10, 9), "N", "", 0, {}, "PARTY", 7);
    line("G4", "PU", "I1", "", "I", 9, at(2014, 1, 9), "Y");
    line("C1", "SA", "I1", "", "X", 5, at(2014, 1, 10, 0), "N", "", 0, {}, "OTHER");
    line("C1", "SA", "I1", "", "O", 1, at(2014, 1, 10, 0), "N", "", 0, {}, "OTHER");
    // The third argument decides whether the given day counts. With false it does: 10 + 3 - 2 =
    // 11; with true only G1 from the day before remains, 10. The cancelled G4 counts in neither.
    EXPECT_DOUBLE_EQ(cmnform::getItemQtyBefore("I1", at(2014, 1, 10, 0), false, "PARTY", false, false), 11);
    EXPECT_DOUBLE_EQ(cmnform::getItemQtyBefore("I1", at(2014, 1, 10, 0), true, "PARTY", false, false), 10);
    // The sale account's bills: an "O" issue counts; a consignment of that very day does not.
    EXPECT_DOUBLE_EQ(cmnform::getItemQtyBefore("I1", at(2014, 1, 10, 0), false, "SALES", true, false), -1);
    EXPECT_DOUBLE_EQ(cmnform::getItemQtyBefore("I1", at(2014, 1, 10, 0), false, "SALES", true, true), -1);
    // Strictly before the 11th, the consignment of the 10th now counts: 5 - 1 = 4.
    EXPECT_DOUBLE_EQ(cmnform::getItemQtyBefore("I1", at(2014, 1, 11, 0), true, "SALES", true, true), 4);

    // G3 is the latest live PU line, so its rate of 7 wins over 5 and 6, although it is an issue.
    // A code without lines gives 0.
    EXPECT_DOUBLE_EQ(cmnform::getLastItemRate("I1", "PU"), 7);
    EXPECT_DOUBLE_EQ(cmnform::getLastItemRate("I1", "PR"), 0);
}

} // namespace

#include "accounts/itembalancetable.h"

namespace {

TEST_F(ItemBalances, ItemBalanceTable)
{
    // Moves I2 out of group G1 so that the group filter below has something to leave out.
    conn().execute("update item set prate = 2, rate = 3, orate = 1, grp = 'G2' where code = 'I2'");
    conn().execute("update item set prate = 2, rate = 3, orate = 1 where code <> 'I2'");
    line("P1", "PU", "I1", "", "R", 10, at(2014, 1, 5));
    line("S1", "SA", "I1", "", "I", 4, at(2014, 1, 10));
    line("P2", "PU", "I2", "", "R", 1, at(2014, 1, 5));
    // Stores the closing balances that the later call for 2099 shows: I1 has 10 - 4 = 6, I2 has 1
    // and I3 has 0.
    cmnform::updateItemClosingBalances(true, QDate(2099, 1, 1));
    db::Recordset rs;
    // As of a past date the dated balances are recomputed and shown.
    cmnform::buildItemBalanceTable(rs, QDate(2014, 1, 7), false, "", "code", "ASC", false, false, "");
    // On 7 January the sale of the 10th has not happened, so I1 is 10, worth 10 x 2 = 20 at prate
    // and 10 x 3 = 30 at rate. I3 has no balance and is left out; calls with the third argument
    // true list it with 0.
    EXPECT_EQ(rowsOf(rs, {"code", "balance", "purcstval", "salestval"}), (QStringList{"I1|10|20|30", "I2|1|2|3"}));
    // Now: the stored balances; a group list alone filters.
    cmnform::buildItemBalanceTable(rs, QDate(2099, 1, 1), true, "", "code", "ASC", false, false, "('G1')");
    EXPECT_EQ(rowsOf(rs, {"code", "balance"}), (QStringList{"I1|6", "I3|0"}));

    // For one account, with its consignment lines on bills of that sale account.
    conn().execute("insert into bill (billno, tc, saleac, " + common::quoteName("date") + ") values ('C1', 'SA', 'SALES', ?)",
                   {at(2014, 1, 3, 0)});
    line("C1", "SA", "I3", "", "X", 5, at(2014, 1, 3), "N", "", 0, {}, "OTHER");
    cmnform::buildItemBalanceTable(rs, QDate(2014, 1, 7), false, "SALES", "code", "ASC", true, true, "");
    // The line belongs to OTHER but its bill to SALES, and the consignment of 5 shows as -5 for
    // that account.
    EXPECT_EQ(rowsOf(rs, {"code", "balance", "active"}), QStringList{"I3|-5|Y"});
    cmnform::buildItemBalanceTable(rs, QDate(2014, 1, 7), true, "PARTY", "code", "DESC", false, false, "");
    EXPECT_EQ(rowsOf(rs, {"code", "balance"}), (QStringList{"I3|0", "I2|1", "I1|10"}));
}

} // namespace
