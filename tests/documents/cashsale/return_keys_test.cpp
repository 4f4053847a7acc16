// The cash return typed from the keyboard only: the patient's reference,
// the three lines he bought marked in the issued-items window by keys,
// quantities with decimals typed over them, saved with Alt+O while the last
// quantity is still in its editor, and the return's rows read back.
#include "cashsale_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace cashsaletest;
using cashsale::frmSaleReturn;
using vqtest::Keyboard;

TEST_F(CashSaleTest, CashReturnTypedFromTheKeyboardIsWhatIsSaved)
{
    // Loose units at the counter: quantities here keep one decimal.
    if (common::syprop* p = gSettings.find(QStringLiteral("syimdecimal")))
        p->varval = QStringLiteral("1");
    else
        gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QStringLiteral("1"), QStringLiteral("syimdecimal")});
    cashsale::SaleBill s = sale({line("I1", "B1", 5, 10), line("I1", "B2", 3, 10), line("N1", "", 4, 20)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();

    frmSaleReturn r;
    Keyboard::activate(&r);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(vqtest::shortcutClashes(&r).isEmpty()) << vqtest::shortcutClashes(&r).join('\n').toStdString();
    for (int i = 0; i < 12 && Keyboard::focusPath().section('/', -1) != "txtref"; ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtref") << Keyboard::focusPath().toStdString();
    Keyboard::type("V100");
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "cmdShowIssueItems") << Keyboard::focusPath().toStdString();
    // Every line bought is marked with Enter, then OK.
    chooseIssuedItemsByKeys(3);
    Keyboard::enter();
    ui::FlexGrid* g = r.grid();
    ASSERT_EQ(g->textMatrix(3, r.colCode), "N1") << messages().join("|").toStdString();
    ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(r.colQty))) << Keyboard::focusPath().toStdString();
    const char* qtys[] = {"1.5", "2", "0.5"};
    for (int row = 1; row <= 3; ++row) {
        g->setRowCol(row, r.colQty);
        if (Keyboard::focused() != g->view())
            r.runtime().setFocusUnchecked(g);
        Keyboard::type(qtys[row - 1]);
        if (row < 3)
            Keyboard::enter();
        else
            break;   // the last quantity stays in its editor
        EXPECT_EQ(g->textMatrix(row, r.colQty), qtys[row - 1]);
    }
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages().join('|').toStdString(), "Saved successfully") << g->snapshot().toStdString();
    const QString ret = r.findChild<QLabel*>("LblBillno")->text();
    db::Recordset rs = conn().openRecordset("select icode, codefld1, qty from StoreBillTr where billno = ? and tc = 'SR' order by sno",
                                            db::CursorType::Static, db::LockType::ReadOnly, {ret});
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << common::toText(rs.value(0)).trimmed() + "|" + common::toText(rs.value(1)).trimmed() + "|"
                   + QString::number(common::toDouble(rs.value(2)));
    EXPECT_EQ(got.join('\n').toStdString(), "I1|B1|1.5\nI1|B2|2\nN1||0.5");
}

// A whole return of a line sold at a rate of three decimals credits what the
// sale charged: 3 x 1.575 sold as 4.73 comes back as 4.73.
TEST_F(CashSaleTest, AWholeReturnCreditsWhatTheSaleCharged)
{
    cashsale::SaleBill s = sale({line("N1", "", 3, 1.575)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    ASSERT_DOUBLE_EQ(number("select amt from StoreBillTr where tc = 'SA'"), 4.73);

    frmSaleReturn r;
    Keyboard::activate(&r);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    for (int i = 0; i < 12 && Keyboard::focusPath().section('/', -1) != "txtref"; ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtref") << Keyboard::focusPath().toStdString();
    Keyboard::type("V100");
    Keyboard::tab();
    chooseIssuedItemsByKeys(1);
    Keyboard::enter();
    ui::FlexGrid* g = r.grid();
    ASSERT_EQ(g->textMatrix(1, r.colCode), "N1") << messages().join("|").toStdString();
    g->setRowCol(1, r.colQty);
    if (Keyboard::focused() != g->view())
        r.runtime().setFocusUnchecked(g);
    Keyboard::type("3");
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(1, r.colAmt), "4.73");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages().join('|').toStdString(), "Saved successfully");
    const QString ret = r.findChild<QLabel*>("LblBillno")->text();
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and tc = 'SR'", {ret}), 3);
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = ? and tc = 'SR'", {ret}), 1.575);
    EXPECT_DOUBLE_EQ(number("select amt from StoreBillTr where billno = ? and tc = 'SR'", {ret}), 4.73);
    EXPECT_DOUBLE_EQ(number("select amt from StoreBill where billno = ? and tc = 'SR'", {ret}), 4.73);
}
