// The text a bill adds under its voucher in the detailed ledger: short sale
// lines, lines in fixed-width columns by the settings, heads with their
// signs and the grand total, group names and transport details.
#include "accounts_fixture.h"

#include "accounts/billprinttable.h"
#include "accounts/ledgerbills.h"
#include "posting/sqlwriter.h"

using namespace accountstest;

namespace {

QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

class LedgerBillText : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name == QLatin1String("billhd"))
                common::createOrAlterTable(t.columns, t.name);
        common::createOrAlterTable(first::schema::columns_billhdma_1(), "billhdma");
        common::createOrAlterTable(first::schema::columns_billhduse_1(), "billhduse");
        // B1: two lines, the second entered first; its description runs
        // over three lines.
        line("B1", 2, "Gauze roll\r\n10 cm\r\nsterile", 4, 1, 30, 0, 0, 120);
        line("B1", 1, "Paracetamol 500", 10, 2, 12, 12, 10, 108);
    }
    void line(const char* bill, int sno, const char* desc, double qty, double qty2, double rate, double disc,
              double discp, double amt)
    {
        conn().execute("insert into billtr (billno, tc, sno, icode, " + posting::columnSql("desc")
                           + ", qty, qty2, rate, disc, discp, amt) values (?, 'PU', ?, 'I1', ?, ?, ?, ?, ?, ?, ?)",
                       {QString::fromLatin1(bill), sno, QString::fromLatin1(desc), qty, qty2, rate, disc, discp, amt});
    }
    void head(const char* bill, const char* code, const char* drcr, double amtp, double amtval, int pos)
    {
        conn().execute("insert into billhd (billno, tc, hcode, drcr, amtp, amtval) values (?, 'PU', ?, ?, ?, ?)",
                       {QString::fromLatin1(bill), QString::fromLatin1(code), QString::fromLatin1(drcr), amtp, amtval});
        conn().execute("insert into billhduse (bcode, tc, POS) values (?, 'PU', ?)", {QString::fromLatin1(code), pos});
    }
    static QStringList lines(const QString& text)
    {
        return text.split(QStringLiteral("\r\n"));
    }
    static QString text(const cmnform::LedgerBillOptions& o, const QString& bill, const QString& tc = "PU",
                        const QString& counter = "PURCH")
    {
        cmnform::LedgerBillDetails d(o, [](const QString&, const QString&) { return QStringLiteral(" Tablets "); });
        return d.entryText(bill, tc, counter);
    }
};

// Short lines of a bill's code with a counter account; nothing for a
// voucher without one or for a code that is no bill's.
TEST_F(LedgerBillText, SaleLines)
{
    cmnform::LedgerBillOptions o;
    o.saleLines = true;
    EXPECT_EQ(lines(text(o, "B1")), (QStringList{"", "Paracetamol 500", "Qty ::10  @12    =108 ", "Gauze roll", "10 cm",
                                                 "sterile", "Qty ::4  @30    =120 ", ""}));
    o.qty2 = true;
    o.qty2Caption = "Box";
    EXPECT_TRUE(text(o, "B1").contains("\r\nBox=2  Qty ::10  @12    =108 "));
    EXPECT_EQ(text(o, "B1", "PU", "  "), "\r\n");
    EXPECT_EQ(text(o, "B1", "BR"), "\r\n");
}

// The columns by the settings: quantity and rate decimals, the second
// quantity, the discount column as percentage, as amount or left out, and
// amounts off.
TEST_F(LedgerBillText, ColumnsBySettings)
{
    const QString para = "Paracetamol 500" + sp(15) + " ";
    const QString gauze = "Gauze roll" + sp(20) + " ";
    const QString total = "Total   " + sp(22) + " ";
    struct Case {
        const char* name;
        bool qty2, discAmount, discPercent, amounts;
        const char *qtyDecimals, *rateDecimals;
        QString item1, item2, rule, total;
    };
    const Case cases[] = {
        {"percent, three decimals", false, true, true, true, "3", "3",
         para + sp(7) + " 10.000   12.000 10.00%   108.00", gauze + sp(7) + "  4.000   30.000 " + sp(7) + "  120.00",
         sp(61) + "---------", total + sp(7) + " 14.000 " + sp(14) + "    228.00"},
        {"second quantity, discount amount", true, true, false, true, "2", "2",
         para + "Box=  2     10    12.00    12    108.00", gauze + "Box=  1      4    30.00 " + sp(7) + "  120.00",
         sp(61) + "---------", total + "Box=  3     14    " + sp(9) + "12    228.00"},
        {"no discount column", false, false, false, true, "", "7", para + sp(7) + "     10       12   108.00",
         gauze + sp(7) + "      4       30   120.00", sp(54) + "---------", total + sp(7) + "     14 " + sp(7) + "    228.00"},
        {"amounts off", false, true, true, false, "", "", para + sp(7) + "     10       12 10.00% ",
         gauze + sp(7) + "      4       30 " + sp(7), sp(61), ""},
    };
    for (const Case& c : cases) {
        setSetting("SYimdecimal", c.qtyDecimals);
        setSetting("SYimrtdecim", c.rateDecimals);
        cmnform::LedgerBillOptions o;
        o.columned = true;
        o.qty2 = c.qty2;
        o.qty2Caption = "Box";
        o.discAmount = c.discAmount;
        o.discPercent = c.discPercent;
        o.amounts = c.amounts;
        EXPECT_EQ(lines(text(o, "B1")), (QStringList{"", c.item1, c.item2, "10 cm" + sp(25), "sterile" + sp(23), c.rule,
                                                     c.total, c.rule, "", ""}))
            << c.name;
    }
}

// Heads in print order with their signs, the grand total of the bill row,
// group names once and the transport details after them.
TEST_F(LedgerBillText, HeadsGrandTotalGroupsAndTransport)
{
    line("B2", 1, "Syringe", 5, 0, 8, 0, 0, 40);
    conn().execute("insert into billhdma (code, name) values ('DISC', 'Discount'), ('FRT', 'Freight')");
    head("B2", "DISC", "D", 5, 2, 1);
    head("B2", "STAX", "C", 5, 1.9, 2);
    head("B2", "FRT", "C", 0, 10, 3);
    head("B2", "NIL", "C", 0, 0, 4);
    // 40 - 2 + 1.90 + 10
    conn().execute("insert into bill (billno, tc, ramt, pvtmark, transport, girno, girdate, girto) values "
                   "('B2', 'PU', 49.9, 'PM1', 'Fast Lines', 'GR7', '30/Mar/2024', 'Pune')");
    cmnform::LedgerBillOptions o;
    o.columned = true;
    o.groupNames = true;
    o.transport = true;
    cmnform::LedgerBillDetails d(o, [](const QString&, const QString&) { return QStringLiteral(" Tablets "); });
    EXPECT_EQ(d.particularsFont(), "");
    const QStringList got = lines(d.entryText("b2 ", "PU", "PURCH"));
    EXPECT_EQ(d.particularsFont(), "Courier New");
    const QStringList tail = got.mid(5);
    // The tax percentage takes one character more than its column.
    EXPECT_EQ(tail, (QStringList{"", sp(35) + "  Discount 5% (-)       2.00", sp(35) + "      STAX( 5.00%)       1.90",
                                 sp(35) + "   Freight    (+)      10.00", sp(52) + "-----------",
                                 sp(35) + "  G. Total" + sp(7) + "      49.90", sp(52) + "===========", "",
                                 "Group Name : Tablets", "", "", "", "Private Mark    PM1 ",
                                 "Fast Lines   GR No. GR7  dtd. 30/03/2024 ", " GR To. Pune", ""}))
        << got.join("|\n").toStdString();

    // A tax head without a rate has no sign; a GR date of 1990 or before
    // prints no date; amounts off leave the head lines empty.
    line("B3", 1, "Syringe", 1, 0, 8, 0, 0, 8);
    head("B3", "STAX", "C", 0, 3, 1);
    conn().execute("insert into bill (billno, tc, ramt, girno, girdate) values ('B3', 'PU', 11, 'GR8', '01/Jan/1990')");
    EXPECT_TRUE(text(o, "B3").contains(sp(35) + "      STAX" + sp(7) + "       3.00\r\n"));
    EXPECT_TRUE(text(o, "B3").contains("\r\n  GR No. GR8 \r\n"));
    o.amounts = false;
    o.groupNames = o.transport = false;
    EXPECT_TRUE(text(o, "B3").endsWith(sp(61) + "\r\n\r\n" + sp(61) + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
}

// A voucher of a code that is no bill's fills the heads table but adds no
// columns and leaves the font blank.
TEST_F(LedgerBillText, NotABill)
{
    head("B1", "FRT", "C", 0, 10, 1);
    cmnform::createBillPrintTable();
    cmnform::fillBillPrintTable("B1", "PU");
    ASSERT_EQ(conn().scalar("select count(*) from tmpbillprn").toInt(), 1);
    cmnform::LedgerBillOptions o;
    o.columned = true;
    cmnform::LedgerBillDetails d(o, {});
    EXPECT_EQ(d.entryText("B1", "BR", "BANK"), "\r\n");
    EXPECT_EQ(conn().scalar("select count(*) from tmpbillprn").toInt(), 0);
    EXPECT_EQ(d.particularsFont(), "");
}

} // namespace
