// The billing base's stock sums, ledger balance, bill deletion and
// renumbering, and the party rate over the store's item master.
#include "posting_fixture.h"

#include "posting/billbase.h"
#include "posting/billlines.h"
#include "posting/vouchers.h"
#include "posting/partyrate.h"

using namespace postingtest;

// Adds the bill and billhd tables to the inherited posting setup, with shortcuts for writing one
// stock line and reading the stock of I1.
class BillBaseTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // The column definitions come from the program's own table list, so the tests run against
        // the same layout. The list is searched by name, so a renamed table would go uncreated and
        // the inserts below would fail.
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name == QLatin1String("bill") || t.name == QLatin1String("billhd"))
                common::createOrAlterTable(t.columns, t.name);
    }
    // The second and third quantities are stored as two and three times the first, so a sum over
    // the wrong column shows up: a stock of 7 must come with 14 and 21.
    void stockLine(const char* bill, const char* tc, const char* ri, double qty, const char* batch = "B1",
                   const char* cancel = nullptr, int outsideStock = 0, const char* date = "2024-04-01 10:00")
    {
        // Item, second code field and account are fixed in the statement, so the ten bound values
        // must follow the order of the question marks. A null cancel pointer is stored as a
        // database null, the state of a line that was never cancelled.
        conn().execute(QStringLiteral("insert into billtr (billno, tc, icode, RI, qty, qty2, qty3, codefld1, codefld2, "
                                      "cancel, notIncludeinStockHand, acode, date) values (?,?,'I1',?,?,?,?,?,'X',?,?,"
                                      "'PARTY',?)"),
                       {bill, tc, ri, qty, qty * 2, qty * 3, batch, cancel ? QVariant(cancel) : QVariant(),
                        outsideStock, conn().toBindValue(QDateTime::fromString(date, "yyyy-MM-dd HH:mm"))});
    }
    // For cases that check the main quantity alone; the other two are read and dropped.
    double stockOf(const common::StockQtyArgs& a = {}, const QDateTime& at = QDateTime(QDate(2024, 4, 1), QTime(0, 0)))
    {
        double q2 = 0, q3 = 0;
        return common::getStockQty("I1", at, q2, q3, a);
    }
};

TEST_F(BillBaseTest, StockQuantityBySignBatchAndDay)
{
    // Of these seven lines only P1 and S1 count on 1 April, giving 10 - 3 = 7. P3 lies exactly on
    // the next midnight, which is already outside the day.
    stockLine("P1", "PU", "R", 10);
    stockLine("S1", "SA", "I", 3, "B2");
    stockLine("S2", "SA", "I", 4, "B1", "Y");      // cancelled
    stockLine("C1", "OS", "X", 5);                  // moves no stock
    stockLine("C2", "SA", "O", 6);                  // challan-based: no stock
    stockLine("P2", "PU", "R", 7, "B1", nullptr, 1); // outside the stock in hand
    stockLine("P3", "PU", "R", 100, "B1", nullptr, 0, "2024-04-02 00:00");

    double q2 = 0, q3 = 0;
    EXPECT_DOUBLE_EQ(common::getStockQty("I1", QDateTime(QDate(2024, 4, 1), QTime()), q2, q3), 7);
    EXPECT_DOUBLE_EQ(q2, 14);
    EXPECT_DOUBLE_EQ(q3, 21);
    struct Case {
        const char* what;
        common::StockQtyArgs args;
        double expected;
    };
    common::StockQtyArgs batch1;
    batch1.batch1 = "B1";
    // Naming an account brings in P2, the line kept outside the stock in hand, so 7 becomes 14.
    common::StockQtyArgs withAccount;
    withAccount.account = "PARTY";
    common::StockQtyArgs leaveOut;
    // Bill number and type are given together to identify the bill. Without the issue of 3 in S1,
    // the stock is 10.
    leaveOut.leaveOutBill = "S1";
    leaveOut.leaveOutTc = "SA";
    common::StockQtyArgs prevDay;
    prevDay.previousDay = true;
    const Case cases[] = {{"batch B1 only", batch1, 10},
                          {"an account counts lines outside the stock in hand", withAccount, 14},
                          {"a bill left out", leaveOut, 10},
                          {"the day before", prevDay, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(stockOf(c.args), c.expected) << c.what;
    // The cut-off takes the whole day unless the time is kept.
    common::StockQtyArgs keep;
    // With the time kept, the limit is exclusive: lines stamped 10:00 do not count at a cut-off of
    // 10:00. Without it, 2 April takes in the whole day and so P3 as well, 7 + 100 = 107.
    keep.keepTime = true;
    EXPECT_DOUBLE_EQ(stockOf(keep, QDateTime(QDate(2024, 4, 1), QTime(10, 0))), 0);
    EXPECT_DOUBLE_EQ(stockOf({}, QDateTime(QDate(2024, 4, 2), QTime(0, 0))), 107);

    // The condition is used as a factor in SQL. Issues come out as plus 3, without the minus they
    // carry in the stock, and the cancelled 4 is left out.
    EXPECT_DOUBLE_EQ(scalarD("select sum(qty * " + common::riCondition("I") + ") from billtr"), 3);
    // Case and surrounding blanks in the code do not matter. The sum is 10 + 7 + 100, so this
    // factor also takes the line outside the stock in hand.
    EXPECT_DOUBLE_EQ(scalarD("select sum(qty * " + common::riCondition(" r ") + ") from billtr"), 117);
    EXPECT_TRUE(common::riCondition("Z").isEmpty());
}

TEST_F(BillBaseTest, LedgerBalanceBeforeTheEndOfTheDay)
{
    // Writes one active ledger line for PARTY. Debits raise the balance and credits lower it.
    auto row = [&](const char* side, double amt, const char* date) {
        conn().execute("insert into accounts (acode, drcr, amt, vdate, vcode, tc, billno, active) "
                       "values ('PARTY',?,?,?,'V','SA','B','Y')",
                       {side, amt, conn().toBindValue(QDateTime::fromString(date, "yyyy-MM-dd HH:mm"))});
    };
    row("D", 100, "2024-04-01 00:00");
    row("C", 30, "2024-04-01 18:00");
    row("D", 5, "2024-04-02 00:00");
    // The whole of 1 April counts, 100 - 30 = 70, while the debit at the next midnight does not.
    EXPECT_DOUBLE_EQ(common::getLedgerBalance("PARTY", QDateTime(QDate(2024, 4, 1), QTime())), 70);
    // The last argument keeps the time of day, so at noon the credit of 18:00 has not yet
    // happened.
    EXPECT_DOUBLE_EQ(common::getLedgerBalance("PARTY", QDateTime(QDate(2024, 4, 1), QTime(12, 0)), true), 100);
    EXPECT_DOUBLE_EQ(common::getLedgerBalance("NOBODY", QDateTime(QDate(2024, 4, 9), QTime())), 0);
}

TEST_F(BillBaseTest, DeletingABillRemovesEveryRowAndFreesItsChallans)
{
    // The bill is built with the ordinary writers, so that the item and ledger balances move with
    // it and the deletion has something to take back.
    ItemLines lines{line("S9", "SA", "I", "I1", 4)};
    QString tc;
    common::saveBillLines(lines, {}, tc);
    VoucherLines v{vline("V1", "D", "PARTY", 40, "S9"), vline("V1", "C", "SALES", 40, "S9")};
    common::saveVouchers(v, {}, "S9", "SA");
    conn().execute("insert into bill (billno, tc, ramt) values ('S9', 'SA', 40)");
    conn().execute("insert into billhd (billno, tc, hcode) values ('S9', 'SA', 'DISC')");
    // C1 is tied to the bill through OURBILLNO; the last check of the test looks at this link.
    conn().execute("insert into bill (billno, tc, OURBILLNO) values ('C1', 'CS', 'S9')");
    ASSERT_DOUBLE_EQ(itemBalance("I1"), -4);
    ASSERT_DOUBLE_EQ(ledgerBalance("PARTY"), 40);

    // With the PV worked out, nothing goes.
    setSetting("syprogtype", "qynota");
    conn().execute("update bill set MARK = 'Y' where billno = 'S9'");
    QString vcode;
    // A refused deletion must leave everything in place, so both the bill row and its two voucher
    // lines are counted again.
    EXPECT_FALSE(common::deleteBill("S9", "SA", vcode));
    EXPECT_EQ(count("bill", "billno = 'S9'"), 1);
    EXPECT_EQ(count("accounts"), 2);
    // Clears the mark that held the bill, so that the next attempt can go through.
    conn().execute("update bill set MARK = null");

    setSetting("SYISCHBASE", "Y");
    // Emptied so that the value checked next can only come from the second call.
    vcode.clear();
    EXPECT_TRUE(common::deleteBill("S9", "SA", vcode));
    EXPECT_EQ(vcode, QStringLiteral("S9"));
    for (const char* t : {"billtr", "billhd", "accounts"})
        EXPECT_EQ(count(t, "billno = 'S9'"), 0) << t;
    EXPECT_EQ(count("bill", "billno = 'S9'"), 0);
    // Removing the rows is not enough: the item must return from -4 to 0 and the party from 40 to
    // 0.
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 0);
    EXPECT_DOUBLE_EQ(ledgerBalance("PARTY"), 0);
    // The link may be left null or blank; converting to text and trimming lets either pass, since
    // Qt treats a null and an empty QString as equal.
    EXPECT_EQ(common::toText(conn().scalar("select OURBILLNO from bill where billno = 'C1'")).trimmed(), QString());
}

TEST_F(BillBaseTest, RenumberingMovesOnlyTheBillTypesRows)
{
    // The same number is given to two bill types, so a renumbering that ignored the type would
    // also move the PU rows.
    for (const char* tc : {"SA", "PU"}) {
        conn().execute("insert into bill (billno, tc) values ('B1', ?)", {tc});
        conn().execute("insert into billhd (billno, tc, hcode) values ('B1', ?, 'DISC')", {tc});
        conn().execute("insert into billtr (billno, tc, icode) values ('B1', ?, 'I1')", {tc});
        conn().execute("insert into accounts (billno, tc, acode, refno, drcr, amt, active) "
                       "values ('B1', ?, 'PARTY', 'B1', 'D', 0, 'Y')", {tc});
    }
    // B2 is taken within the same type, which makes the first attempt below fail.
    conn().execute("insert into bill (billno, tc) values ('B2', 'SA')");
    conn().execute("insert into bill (billno, tc, OURBILLNO) values ('C1', 'CS', 'B1')");

    EXPECT_FALSE(common::changeBillNo("B1", "B2", "SA"));
    // The text is compared in full, including the double space and the blank at the end.
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Sorry this Billno cannot be changes since already  B2 is issued "));
    // A blank new number and an old number that does not exist are both refused.
    EXPECT_FALSE(common::changeBillNo("B1", " ", "SA"));
    EXPECT_FALSE(common::changeBillNo("B5", "B6", "SA"));

    // The apostrophe checks that the number survives being placed in SQL; the counts below double
    // it because they write it as a literal.
    EXPECT_TRUE(common::changeBillNo("B1", "B'7", "SA"));
    for (const char* t : {"bill", "billhd", "billtr", "accounts"}) {
        EXPECT_EQ(count(t, "billno = 'B''7' and tc = 'SA'"), 1) << t;
        EXPECT_EQ(count(t, "billno = 'B1' and tc = 'PU'"), 1) << t;
    }
    // refno held the bill number too, so it must follow for SA and stay for PU.
    EXPECT_EQ(count("accounts", "refno = 'B1' and tc = 'PU'"), 1);
    EXPECT_EQ(count("accounts", "refno = 'B''7' and tc = 'SA'"), 1);
    // The challan's own type is CS, yet its link must follow the renumbered bill.
    EXPECT_EQ(count("bill", "OURBILLNO = 'B''7'"), 1);
}

TEST_F(BillBaseTest, PartyItemRateReadsTheStoreItemMaster)
{
    // catitemrate is created but gets no rows, so the rates expected below cannot come from it.
    common::createOrAlterTable({"ccode,ccode varchar(10) null", "icode,icode varchar(10) null", "rate,rate float null"},
                               "catitemrate");
    common::createOrAlterTable({"ccode,ccode varchar(10) null", "gcode,gcode varchar(10) null", "disc,disc float null",
                                "salepurc,salepurc varchar(1) null"},
                               "catgroup");
    // The two item tables get different rates and groups. An answer based on 999, or a missing
    // discount for group G7, would show that the wrong table was read.
    conn().execute("update MediMast set rate = 100, prate = 80, grp = 'G7' where code = 'I1'");
    conn().execute("update item set rate = 999, prate = 999, grp = 'G9' where code = 'I1'");
    conn().execute("update CLIENT set category = 'CAT' where code = 'PARTY'");
    setSetting("sylmaskcatg", "Y");
    conn().execute("insert into catgroup (ccode, gcode, disc, salepurc) values ('CAT', 'G7', 10, 'p')");
    double d = -1;
    // The purchase rate of 80 less the 10 percent of category CAT and group G7 gives 72.
    EXPECT_DOUBLE_EQ(first::getPartyItemRate("I1", "PARTY", true, d), 72);
    // With false the rate stays at 80, but the discount is still reported through d.
    EXPECT_DOUBLE_EQ(first::getPartyItemRate("I1", "PARTY", false, d), 80);
    EXPECT_DOUBLE_EQ(d, 10);
    // With the last argument true neither a rate nor a discount is found, and d must be reset to 0
    // rather than keep the 10 from the call before.
    EXPECT_DOUBLE_EQ(first::getPartyItemRate("I1", "PARTY", true, d, QString(), true), 0);
    EXPECT_DOUBLE_EQ(d, 0);
    EXPECT_DOUBLE_EQ(first::getPartyItemRate("NONE", "PARTY", true, d), 0);
}
