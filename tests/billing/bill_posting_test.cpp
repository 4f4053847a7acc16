// The voucher a bill posts, by settings: per-account sales lines with a
// percentage or fixed discount, head sides per bill type, supplier lines,
// and bill types that post nothing.
#include "bill_fixture.h"

#include "billing/billwriter.h"
#include "platform/vb/VbError.h"

using namespace billtest;

namespace {

// A bill of two lines on two sale accounts (200 on SALES, 100 on PURCH),
// a DISC head and a PACK charge of 5.
billing::BillDoc twoAccounts(const QString& tc, bool percent, double disc)
{
    billing::BillDoc d;
    d.tc = tc;
    d.billno = QStringLiteral("B1");
    d.acode = QStringLiteral("PARTY");
    d.name = QStringLiteral("Party");
    d.saleac = QStringLiteral("SALES");
    d.date = QDate(2024, 4, 1);
    itemtr a;
    a.Icode = QStringLiteral("I1");
    a.QTY = 2;
    a.Rate = 100;
    a.amt = 200;
    a.saleac = QStringLiteral("SALES");
    itemtr b = a;
    b.Icode = QStringLiteral("I2");
    b.QTY = 1;
    b.amt = 100;
    b.saleac = QStringLiteral("PURCH");
    d.lines << a << b;
    d.gtot = 300;
    const double discAmount = percent ? 300 * disc / 100 : disc;
    d.heads << billing::BillHeadRow{"DISC", "Discount", "N", "D", "DISCAC", percent, QString::number(discAmount),
                                    discAmount, percent ? disc : 0};
    d.heads << billing::BillHeadRow{"PACK", "Packing", "N", "C", "PACKAC", false, "5", 5, 0};
    d.amt = 300 - discAmount;
    d.ramt = d.amt + 5;
    return d;
}

} // namespace

class BillPostingTest : public BillSaveTest {
protected:
    QStringList post(billing::BillDoc d)
    {
        EXPECT_EQ(billing::writeBill(d), billing::SaveResult::Saved) << script().messages().join('\n').toStdString();
        return voucherOf(d.billno, d.tc);
    }
};

TEST_F(BillPostingTest, PerAccountSalesLinesCarryTheDiscountPercentageOrFixedAmount)
{
    setSetting("syimsapuac", "Y");
    EXPECT_EQ(post(twoAccounts("SA", true, 10)),
              (QStringList{"PACKAC C 5.00", "PARTY D 275.00", "PURCH C 90.00", "SALES C 180.00"}));
    // A fixed discount of 31 is spread over the accounts; the voucher balances.
    conn().execute("delete from accounts");
    conn().execute("delete from bill");
    EXPECT_EQ(post(twoAccounts("SA", false, 31)),
              (QStringList{"PACKAC C 5.00", "PARTY D 274.00", "PURCH C 89.67", "SALES C 179.33"}));
}

TEST_F(BillPostingTest, HeadSidesFollowTheBillType)
{
    struct Case {
        const char* tc;
        QStringList voucher;
    };
    // Detailed on every type through per-account mode; a charge head is
    // credited on a sale and a purchase return, debited on a purchase and a
    // sale return.
    setSetting("syimsapuac", "Y");
    const Case cases[] = {
        {"SA", {"PACKAC C 5.00", "PARTY D 275.00", "PURCH C 90.00", "SALES C 180.00"}},
        {"PU", {"PACKAC D 5.00", "PARTY C 275.00", "PURCH D 90.00", "SALES D 180.00"}},
        {"SR", {"PACKAC D 5.00", "PARTY C 275.00", "PURCH D 90.00", "SALES D 180.00"}},
        {"PR", {"PACKAC C 5.00", "PARTY D 275.00", "PURCH C 90.00", "SALES C 180.00"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(post(twoAccounts(QString::fromLatin1(c.tc), true, 10)), c.voucher) << c.tc;
}

TEST_F(BillPostingTest, ChallansAndConsigneeSalesPostNothing)
{
    for (const char* tc : {"CS", "CG", "OS"})
        post(twoAccounts(QString::fromLatin1(tc), true, 10));
    EXPECT_EQ(count("accounts"), 0);
    EXPECT_EQ(count("bill"), 3);
    // A consignee sale moves no stock; challans do.
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 0);
}

TEST_F(BillPostingTest, SupplierLinesNameAnAccountOnBothSides)
{
    setSetting("syissuppac", "PURCH");
    billing::BillDoc d = twoAccounts("SA", true, 10);
    d.supplierLines = true;
    const QStringList v = post(d);
    EXPECT_TRUE(v.contains("PURCH D 275.00")) << v.join(", ").toStdString();
    EXPECT_TRUE(v.contains("SALES C 275.00")) << v.join(", ").toStdString();
    EXPECT_EQ(count("accounts", "acode is null or acode = ''"), 0);
}

TEST_F(BillPostingTest, AHeadWithoutLedgerStopsTheWholeBill)
{
    billing::BillDoc d = twoAccounts("SA", true, 10);
    d.heads[1].vcode.clear();
    EXPECT_THROW(billing::writeBill(d), vb::Error);
    for (const char* t : {"bill", "billtr", "billhd", "accounts"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 0);
}
