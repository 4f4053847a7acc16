// The document launchers: voucher code or bill number to the document, a new
// window each time, the entry forms loading the document at once.
#include "accounts_fixture.h"

#include "accounts/launchers.h"
#include "billing/Bills.h"
#include "platform/ui/Registry.h"

#include <QLineEdit>
#include <QPointer>

using namespace accountstest;

namespace {

class Launchers : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        post("PARTY", "D", 1, at(2014, 3, 1), "SA4C1001", "SA", "", "O'B7");
    }
    void TearDown() override
    {
        for (auto& w : opened)
            delete w.data();
        AccountsTest::TearDown();
    }
    QList<QPointer<QWidget>> opened;
};

TEST_F(Launchers, BillNumberFromVoucherCode)
{
    struct Case {
        const char* vcode;
        const char* billno;
        const char* expected;
    } cases[] = {
        {"", "", ""},                   // a new document, no query
        {"SA4C1001", "", "O'B7"},       // the voucher's bill
        {"NOSUCH", "", ""},             // no voucher: a new document
        {"SA4C1001", "B2", "B2"},       // the bill number wins
        {"SA4C1001", "   ", "O'B7"},    // blanks are no bill number
        {"O'Hara", "", ""},             // a quote is data
    };
    for (const Case& c : cases)
        EXPECT_EQ(cmnform::billNoOfVoucher(c.vcode, c.billno), QString::fromLatin1(c.expected)) << c.vcode;
}

TEST_F(Launchers, EntryFormsGetTheirFieldsAndNumber)
{
    QWidget* w = cmnform::openSaleOrder("SA4C1001", true, "", "S1", "SUP", "ACC", QDate(1899, 1, 1), "SALES", "SO");
    opened << w;
    EXPECT_EQ(w->property("ftype").toString(), "SALEORDER");
    EXPECT_EQ(w->property("tc").toString(), "SO");
    EXPECT_EQ(w->property("lastbdate").toDate(), QDate(1899, 1, 1));
    EXPECT_TRUE(w->property("chkrec").toBool());
    EXPECT_EQ(w->property("bno").toString(), "O'B7");
    QWidget* p = cmnform::openProductionReceipt("", false, "FR0001");
    opened << p;
    EXPECT_EQ(p->property("tc").toString(), "FR");
    EXPECT_EQ(p->property("bno").toString(), "FR0001");
    EXPECT_NE(w, p);
}

} // namespace

namespace {

TEST_F(Launchers, NoteFormsOfTheAdjustmentGrid)
{
    post("PARTY", "C", 5, at(2014, 3, 1), "CN000004", "CN", "", "C0004");
    QString note;
    QWidget* w = cmnform::openVoucherByTc("CN", note, "CN000004", "PARTY", "", true, true);
    opened << w;
    EXPECT_EQ(note, "C0004");
    EXPECT_EQ(w->property("vno").toString(), "C0004");
    // No voucher: an empty note for the party.
    QString none;
    QWidget* e = cmnform::openVoucherByTc("DN", none, "", "PARTY", "SUP", true, true);
    opened << e;
    EXPECT_EQ(e->property("showacode").toString(), "PARTY");
    EXPECT_FALSE(e->property("vno").isValid());
    QWidget* n = cmnform::openNewDrCrNote("PARTY", "B1", "CN", "");
    opened << n;
    EXPECT_EQ(n->property("refno").toString(), "B1");
}

} // namespace
