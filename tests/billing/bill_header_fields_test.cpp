// The smaller header fields of the bill form: excise and cess amounts, the
// excise details with the manufacturer account, the party's own bill number
// and the GR date.
#include "bill_grid_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

using namespace billtest;
using billing::Bills;

namespace {

using BillHeaderFieldsTest = BillGridTest;

TEST_F(BillHeaderFieldsTest, TheExciseAmountIsWorkedOutOnEachEntryAndTheCessFollowsIt)
{
    struct Case {
        const char* clexqty;   // syimclexqty
        const char* basis;
        const char* rate;
        const char* amount;
    };
    // Lines: I1 3 at 100 and I2 2 at 50 (amount 400); second quantities 10 and 5.
    const Case cases[] = {
        {" y ", "Qty", "2", "30.00"},     // on the second quantity
        {"N", "Qty", "2", "10.00"},       // on the quantity
        {"Y", "Amount", "10", "40.00"},   // a percentage of the amount
        {"N", "Amount", "0.1", ".40"},
    };
    for (const Case& c : cases) {
        setSetting("syimbalfl2", "Y");
        setSetting("syimclexqty", QString::fromLatin1(c.clexqty));
        auto b = openForm(QStringLiteral("PURC"));
        ASSERT_TRUE(type(*b, 1, "icode", "I1"));
        ASSERT_TRUE(type(*b, 1, "qty", "3"));
        ASSERT_TRUE(type(*b, 1, "rate", "100"));
        ASSERT_TRUE(type(*b, 2, "icode", "I2"));
        ASSERT_TRUE(type(*b, 2, "qty", "2"));
        ASSERT_TRUE(type(*b, 2, "rate", "50"));
        b->setCellText(1, QStringLiteral("qty2"), QStringLiteral("10"));
        b->setCellText(2, QStringLiteral("qty2"), QStringLiteral("5"));
        b->texdutyon->setCurrentText(QString::fromLatin1(c.basis));
        b->texdutyrate->setText(QString::fromLatin1(c.rate));
        b->texdutyamt->setText(QStringLiteral("999"));   // typed by hand, replaced on entry
        b->texdutyamt_GotFocus();
        EXPECT_EQ(b->texdutyamt->text(), QString::fromLatin1(c.amount)) << c.clexqty << c.basis;
    }
    auto b = openForm(QStringLiteral("PURC"));
    b->teducessrate->setText(QStringLiteral("2"));
    b->teducessamt->setText(QStringLiteral("5"));
    script().clearRecords();
    b->teducessamt_GotFocus();
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Enter excise duty details first")});
    EXPECT_EQ(b->teducessamt->text(), QStringLiteral("5"));
    b->texdutyamt->setText(QStringLiteral("30"));
    b->teducessamt_GotFocus();
    EXPECT_EQ(b->teducessamt->text(), QStringLiteral(".60"));

    // The frame shows only where excise details are entered.
    EXPECT_TRUE(b->frmexduty->isHidden());
    setSetting("syisexdtl", "Y");
    EXPECT_FALSE(openForm(QStringLiteral("PURC"))->frmexduty->isHidden());
}

TEST_F(BillHeaderFieldsTest, ExciseDetailsDutyAndManufacturerAccount)
{
    auto b = openForm(QStringLiteral("PURC"));
    b->texrate->setText(QStringLiteral("12"));
    b->taccess->setText(QStringLiteral("500"));
    b->texduty->setText(QStringLiteral("abc"));
    b->texduty_GotFocus();
    EXPECT_EQ(b->texduty->text(), QStringLiteral("60"));
    b->texduty->setText(QStringLiteral("7"));
    b->texduty_GotFocus();
    EXPECT_EQ(b->texduty->text(), QStringLiteral("7"));

    bool cancel = false;
    b->tmcode->setText(QStringLiteral("packac"));
    b->tmcode_Validate(cancel);
    EXPECT_EQ(b->tmcode->text(), QStringLiteral("PACKAC"));
    EXPECT_EQ(b->lblmname->text(), QStringLiteral("Ledger PACKAC"));
    picks << QString();
    b->tmcode->setText(QStringLiteral("nobody"));
    b->tmcode_Validate(cancel);
    EXPECT_EQ(b->tmcode->text(), QString());
    EXPECT_EQ(b->lblmname->text(), QStringLiteral("Ledger PACKAC"));
    EXPECT_FALSE(cancel);
}

TEST_F(BillHeaderFieldsTest, APartyBillNumberInUseIsQuestionedOnPurchasesAndSaleReturns)
{
    conn().execute("insert into bill (billno, tc, acode, pbillno) values ('B1', 'PU', 'PARTY', '123')");
    struct Case {
        const char* ftype;
        const char* party;
        const char* billno;
        const char* answer;   // "" when no question is expected
        bool cancel;
    };
    const Case cases[] = {
        {"PURC", "PARTY", "B2", "N", true},
        {"PURC", "PARTY", "B2", "Y", false},
        {"SALERETU", "PARTY", "B2", "N", true},
        {"PURC", "PARTY", "B1", "", false},    // the bill that carries it
        {"PURC", "ROAC", "B2", "", false},     // another party
        {"PURC", "O'X", "B2", "", false},      // a quote in the party code stays text
        {"SALE", "PARTY", "B2", "", false},    // sales never ask
    };
    for (const Case& c : cases) {
        auto b = openForm(QString::fromLatin1(c.ftype));
        b->cno->setText(QString::fromLatin1(c.party));
        b->bno->setText(QString::fromLatin1(c.billno));
        b->tpbillno->setText(QStringLiteral("123"));
        script().clearRecords();
        if (*c.answer)
            script().answerMsg(*c.answer == 'Y' ? ui::MsgResult::Yes : ui::MsgResult::No);
        bool cancel = false;
        b->tpbillno_Validate(cancel);
        const std::string at = std::string(c.ftype) + " " + c.party + " " + c.billno + " " + c.answer;
        EXPECT_EQ(cancel, c.cancel) << at;
        EXPECT_EQ(script().messages().size(), *c.answer ? 1 : 0) << at;
    }
}

TEST_F(BillHeaderFieldsTest, TheGrDateOfANewBillTakesTheBillDate)
{
    auto b = openForm(QStringLiteral("PURC"));
    b->zuDate1->setDate(QDate(2015, 3, 5));
    b->tgdate->setDate(QDate(2015, 1, 1));
    b->tgdate_GotFocus();
    EXPECT_EQ(b->tgdate->date(), QDate(2015, 3, 5));
    b->setNewBill(false);
    b->tgdate->setDate(QDate(2015, 1, 1));
    b->tgdate_GotFocus();
    EXPECT_EQ(b->tgdate->date(), QDate(2015, 1, 1));
}

} // namespace
