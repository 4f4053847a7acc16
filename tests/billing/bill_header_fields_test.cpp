// The smaller header fields of the bill form: excise and cess amounts, the
// excise details with the manufacturer account, the party's own bill number
// and the GR date.
#include "bill_grid_fixture.h"

#include "common/globals.h"
#include "startup/schema_lists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace billtest;
using billing::Bills;

using vqtest::Keyboard;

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
        typeBillNumber(*b, "B9");
        Keyboard::focusOn(b->texdutyamt);
        ASSERT_EQ(Keyboard::focused(), b->texdutyamt);
        EXPECT_EQ(b->texdutyamt->text(), QString::fromLatin1(c.amount)) << c.clexqty << c.basis;
    }
    auto b = openForm(QStringLiteral("PURC"));
    b->teducessrate->setText(QStringLiteral("2"));
    b->teducessamt->setText(QStringLiteral("5"));
    script().clearRecords();
    typeBillNumber(*b, "B9");
    Keyboard::focusOn(b->teducessamt);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Enter excise duty details first")});
    EXPECT_EQ(b->teducessamt->text(), QStringLiteral("5"));
    b->texdutyamt->setText(QStringLiteral("30"));
    Keyboard::focusOn(b->cno);
    Keyboard::focusOn(b->teducessamt);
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
    typeBillNumber(*b, "B9");
    Keyboard::focusOn(b->texduty);
    ASSERT_EQ(Keyboard::focused(), b->texduty);
    EXPECT_EQ(b->texduty->text(), QStringLiteral("60"));
    Keyboard::retype(QStringLiteral("7"));
    Keyboard::focusOn(b->cno);
    Keyboard::focusOn(b->texduty);
    EXPECT_EQ(b->texduty->text(), QStringLiteral("7"));

    // The excise details frame is never shown, so no key reaches its boxes:
    // its check is called directly.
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
        // The number of a saved bill asks to see it: Yes loads it.
        if (QString::fromLatin1(c.billno) == QLatin1String("B1"))
            script().answerMsg(ui::MsgResult::Yes);
        typeBillNumber(*b, QString::fromLatin1(c.billno));
        Keyboard::focusOn(b->tpbillno);
        Keyboard::retype(QStringLiteral("123"));
        script().clearRecords();
        if (*c.answer)
            script().answerMsg(*c.answer == 'Y' ? ui::MsgResult::Yes : ui::MsgResult::No);
        Keyboard::tab();
        const std::string at = std::string(c.ftype) + " " + c.party + " " + c.billno + " " + c.answer;
        EXPECT_EQ(Keyboard::focused() == b->tpbillno, c.cancel) << at;   // a refusal keeps the cursor there
        EXPECT_EQ(script().messages().size(), *c.answer ? 1 : 0) << at;
    }
}

TEST_F(BillHeaderFieldsTest, TheGrDateOfANewBillTakesTheBillDate)
{
    auto b = openForm(QStringLiteral("PURC"));
    b->zuDate1->setDate(QDate(2015, 3, 5));
    b->tgdate->setDate(QDate(2015, 1, 1));
    typeBillNumber(*b, "B9");
    Keyboard::focusOn(b->tgdate);
    EXPECT_TRUE(b->tgdate->isAncestorOf(Keyboard::focused()) || Keyboard::focused() == b->tgdate);
    EXPECT_EQ(b->tgdate->date(), QDate(2015, 3, 5));
    b->setNewBill(false);
    Keyboard::focusOn(b->cno);
    b->tgdate->setDate(QDate(2015, 1, 1));
    Keyboard::focusOn(b->tgdate);
    EXPECT_EQ(b->tgdate->date(), QDate(2015, 1, 1));
}

TEST_F(BillHeaderFieldsTest, ThePartyShowsItsBalanceTaxCategoryAndLedgerAndTheDateItsWeekday)
{
    common::createOrAlterTable(first::schema::columns_partystax_1(), QStringLiteral("partystax"));
    conn().execute("update CLIENT set balance = 1234.5 where code = 'PARTY'");
    conn().execute("update CLIENT set balance = -20 where code = 'ROAC'");
    conn().execute("insert into partystax (code, staxhead) values ('PARTY', 'VAT4')");
    setSetting("syisautocr", "Y");
    struct Case {
        const char* ftype;
        bool loaded;          // a saved bill on the form
        const char* typed;    // lower case; "zz" is no party, its list left with Escape
        const char* code;
        const char* name;
        const char* balance;
        const char* category; // the category after leaving; "OLD" was there before
    };
    const Case cases[] = {
        {"SALE", false, "party", "PARTY", "Ledger PARTY", "(1,234.50 Dr)", "VAT4"},
        {"SALE", false, "roac", "ROAC", "Ledger ROAC", "(20.00 Cr)", ""},   // no partystax row
        {"SALE", false, "zz", "", "", "(0.00)", ""},
        {"SALE", true, "party", "PARTY", "Ledger PARTY", "(1,234.50 Dr)", "OLD"},
        {"PURC", false, "party", "PARTY", "Ledger PARTY", "(1,234.50 Dr)", "OLD"},
    };
    for (const Case& c : cases) {
        auto b = openForm(QString::fromLatin1(c.ftype));
        b->setNewBill(!c.loaded);
        b->tsaletaxcatg->setText(QStringLiteral("OLD"));
        if (QString::fromLatin1(c.typed) == QLatin1String("zz"))
            picks << QString();
        typeBillNumber(*b, "B9");
        Keyboard::fill(b->cno, QString::fromLatin1(c.typed));
        const std::string at = std::string(c.ftype) + " " + c.typed + (c.loaded ? " loaded" : "");
        EXPECT_NE(Keyboard::focused(), b->cno) << at;
        EXPECT_EQ(b->cno->text(), QString::fromLatin1(c.code)) << at;
        EXPECT_EQ(b->cname->text(), QString::fromLatin1(c.name)) << at;
        EXPECT_EQ(b->lblpdbt->text(), QString::fromLatin1(c.balance)) << at;
        EXPECT_EQ(b->tsaletaxcatg->text(), QString::fromLatin1(c.category)) << at;
    }

    // F2 in the party box: its ledger, or a message while there is none.
    auto b = openForm(QStringLiteral("SALE"));
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    b->bno->setText(QStringLiteral("S9"));
    b->cno->setText(QStringLiteral("PARTY"));
    b->setFocusTo(b->cno);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), b->cno);
    QStringList opened;
    Bills::setLedgerOpener([&opened](const QString& code, const QString& caption) { opened << caption + code; });
    QTest::keyClick(b->cno, Qt::Key_F2);
    Bills::setLedgerOpener({});
    EXPECT_EQ(opened, QStringList{QStringLiteral("Ledger Account of PARTY")});
    QTest::keyClick(b->cno, Qt::Key_F2);
    EXPECT_TRUE(ledgerStandInShown());   // the program's ledger routine, not in this test program

    // The weekday follows the date when it is left, also out of the lock
    // range (after its message); past the last document date it stays.
    gLockDateFrom = QVariant(QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
    gMaxDocDate = QDate(2060, 12, 15);
    script().clearRecords();
    const std::pair<QDate, const char*> days[] = {
        {QDate(2024, 4, 1), "Mon"}, {QDate(2024, 3, 30), "Sat"}, {QDate(2060, 12, 16), "Sat"}};
    for (const auto& [day, weekday] : days) {
        Keyboard::focusOn(b->zuDate1);
        b->zuDate1->setDate(day);
        Keyboard::focusOn(b->cno);
        EXPECT_EQ(b->Label38->text(), QString::fromLatin1(weekday)) << day.toString().toStdString();
    }
    EXPECT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().lastMessage().text.startsWith(QStringLiteral("Date can be between ")));
}

} // namespace
