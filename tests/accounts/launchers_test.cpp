// The document launchers: voucher code or bill number to the document, a new
// window each time, the entry forms loading the document at once.
#include "accounts_fixture.h"

#include "accounts/launchers.h"
#include "billing/Bills.h"
#include "platform/ui/Registry.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"
#include "common/settings.h"
#include "common/globals.h"

#include <QLineEdit>
#include <QPointer>

using namespace accountstest;

namespace {

// Opens documents through the launcher functions and checks the fields and properties of the
// windows they return. SetUp posts one voucher, SA4C1001, whose bill number O'B7 holds a quote, so
// look-ups by voucher code can be followed into the forms. A test adds each window to the opened
// list as soon as it has it, and TearDown deletes them all before the base fixture is torn down,
// even after a failed assertion.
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
    // A QPointer turns null when its widget is destroyed elsewhere, so TearDown's delete then does
    // nothing.
    QList<QPointer<QWidget>> opened;
};

TEST_F(Launchers, BillNumberFromVoucherCode)
{
    // A bill number that is not blank is returned as given; otherwise the voucher's bill is looked
    // up. "SA4C1001" with three blanks therefore gives O'B7, the same as with an empty number.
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
    // The order opener reaches the bill engine's order form itself.
    using namespace first::schema;
    // The columns of billhdma come in two lists, so the second call extends the table that the
    // first one made.
    common::createOrAlterTable(columns_billhdma_1(), QStringLiteral("billhdma"));
    common::createOrAlterTable(columns_billhdma_2(), QStringLiteral("billhdma"));
    common::createOrAlterTable(columns_billhduse_1(), QStringLiteral("billhduse"));
    common::createOrAlterTable(columns_billseries_1(), QStringLiteral("billseries"));
    common::createOrAlterTable(columns_OrderM_1(), QStringLiteral("OrderM"));
    common::createOrAlterTable(columns_OrderM_2(), QStringLiteral("orderm"));
    common::createOrAlterTable(columns_orderhd_1(), QStringLiteral("orderhd"));
    common::createOrAlterTable(columns_Ordertr_1(), QStringLiteral("Ordertr"));
    // The bill number is passed empty, so the O'B7 expected in the number field can only come from
    // the voucher.
    QWidget* w = cmnform::openSaleOrder("SA4C1001", true, "", "S1", "SUP", "ACC", QDate(1899, 1, 1), "SALES", "SO");
    opened << w;
    auto* order = qobject_cast<billing::Bills*>(w);
    // Stops here if another kind of window came back, because the checks below read through the
    // pointer.
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->ftype, "SALEORDER");
    EXPECT_EQ(order->tc, "SO");
    EXPECT_TRUE(order->fromledger);
    EXPECT_TRUE(order->chkrec);
    EXPECT_EQ(order->bno->text(), "O'B7");
    // The same opener with another code and no voucher: the form takes its code from the last
    // argument.
    QWidget* pe = cmnform::openSaleOrder("", false, "", "", "", "", QDate(1899, 1, 1), "", "PE");
    opened << pe;
    ASSERT_NE(qobject_cast<billing::Bills*>(pe), nullptr);
    EXPECT_EQ(qobject_cast<billing::Bills*>(pe)->tc, "PE");
    // Without a voucher code the given number is kept as it is. This form is checked through Qt
    // properties, not as a Bills form.
    QWidget* p = cmnform::openProductionReceipt("", false, "FR0001");
    opened << p;
    EXPECT_EQ(p->property("tc").toString(), "FR");
    EXPECT_EQ(p->property("bno").toString(), "FR0001");
    EXPECT_NE(w, p);
}

// A purchase return reached from the ledger is the bill form of a return:
// its columns follow the return's own switches, not the purchase's.
TEST_F(Launchers, APurchaseReturnFromTheLedgerTakesTheReturnsSwitches)
{
    using namespace first::schema;
    common::createOrAlterTable(columns_billhdma_1(), QStringLiteral("billhdma"));
    common::createOrAlterTable(columns_billhdma_2(), QStringLiteral("billhdma"));
    common::createOrAlterTable(columns_billhduse_1(), QStringLiteral("billhduse"));
    common::createOrAlterTable(columns_billseries_1(), QStringLiteral("billseries"));
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name == QLatin1String("bill") || t.name == QLatin1String("billtr") || t.name == QLatin1String("billhd")
            || t.name == QLatin1String("item"))
            common::createOrAlterTable(t.columns, t.name);
    // The two pairs are set against each other: the return hides the item code and shows the
    // description, the purchase does the opposite. A form reading the purchase's pair would have
    // an icode column and fail below.
    for (const auto& [code, value] : {std::pair{"syprcodereq", "N"}, std::pair{"syipcodereq", "Y"},
                                      std::pair{"syprdescr", "Y"}, std::pair{"syipdescr", "N"}}) {
        // Changes an existing entry in place through the returned pointer and adds one only when
        // the code is missing, so no code is held twice.
        if (common::syprop* p = gSettings.find(QString::fromLatin1(code)))
            p->varval = QString::fromLatin1(value);
        else
            gSettings.add(common::syprop{QString::fromLatin1(code), QString::fromLatin1(value), QString::fromLatin1(code)});
    }
    QWidget* w = cmnform::openPurchaseReturnBill("", true, "R1");
    opened << w;
    auto* b = qobject_cast<billing::Bills*>(w);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tc, "PR");
    EXPECT_TRUE(b->fromledger);
    EXPECT_FALSE(b->columns().contains("icode"));
    // Must hold before the next line asks for the column's item.
    ASSERT_TRUE(b->columns().contains("desc"));
    EXPECT_TRUE(b->columns().item("desc").colenable);
}

} // namespace

namespace {

TEST_F(Launchers, NoteFormsOfTheAdjustmentGrid)
{
    post("PARTY", "C", 5, at(2014, 3, 1), "CN000004", "CN", "", "C0004");
    QString note;
    // The note argument is also an output: it receives the voucher's bill number, C0004, which the
    // form gets as its vno.
    QWidget* w = cmnform::openVoucherByTc("CN", note, "CN000004", "PARTY", "", true, true);
    opened << w;
    EXPECT_EQ(note, "C0004");
    EXPECT_EQ(w->property("vno").toString(), "C0004");
    // No voucher: an empty note for the party.
    QString none;
    QWidget* e = cmnform::openVoucherByTc("DN", none, "", "PARTY", "SUP", true, true);
    opened << e;
    EXPECT_EQ(e->property("showacode").toString(), "PARTY");
    // For a new note the property is not set at all, which differs from being set to an empty
    // string.
    EXPECT_FALSE(e->property("vno").isValid());
    QWidget* n = cmnform::openNewDrCrNote("PARTY", "B1", "CN", "");
    opened << n;
    // The bill the new note is raised against goes to refno, not to the note's own number.
    EXPECT_EQ(n->property("refno").toString(), "B1");
}

} // namespace
