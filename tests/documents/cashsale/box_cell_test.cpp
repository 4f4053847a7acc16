// A figure refused as the clerk clicks another line's cell belongs to the
// cell it was typed on: the correction typed next lands there, never on the
// clicked cell (line 2's hand-typed rate became the 3 meant for line 1's
// quantity), and the bill saved is the one the grid shows.
#include "cashsale_fixture.h"
#include "BoxCell.h"

#include <QLabel>

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

TEST_F(CashSaleTest, ACorrectionAfterAClickAwayLandsOnTheRefusedCell)
{
    frmcashsale f;
    startBillByKeys(f);
    ui::FlexGrid* g = f.grid();
    // Line 1: N1 2 x 20; line 2: I1 of batch B1, 1 x a hand-typed 2,500.75.
    Keyboard::clickCell(g, 3, f.colCode);
    vqtest::clerkTypes("N1");
    Keyboard::enter();
    vqtest::cellByKeys(g, 3, f.colQty);
    vqtest::clerkTypes("2");
    Keyboard::enter();
    ASSERT_EQ(g->textMatrix(3, f.colQty), "2") << messages().join("|").toStdString();
    chooseBatchNext("B1");
    Keyboard::clickCell(g, 6, f.colCode);
    vqtest::clerkTypes("I1");
    Keyboard::enter();
    ASSERT_EQ(g->textMatrix(6, f.colBatch), "B1") << messages().join("|").toStdString();
    vqtest::cellByKeys(g, 6, f.colQty);
    vqtest::clerkTypes("1");
    Keyboard::enter();
    vqtest::cellByKeys(g, 6, f.colRate);
    vqtest::clerkTypes("2500.75");
    Keyboard::enter();
    ASSERT_EQ(g->textMatrix(6, f.colRate).remove(','), "2500.75");

    const vqtest::BoxClickAway cases[] = {
        {"line 1's Qty -5, a click on line 2's Rate", 3, f.colQty, "-5", 6, f.colRate, "3"},
        {"line 2's Rate 1e3, a click on line 1's Qty", 6, f.colRate, "1e3", 3, f.colQty, "2400"},
        {"line 1's Disc 0,500, a click on line 2's Disc", 3, f.colDisc, "0,500", 6, f.colDisc, "5"},
    };
    for (const auto& c : cases)
        vqtest::refusedThenRetyped(g, c, script());

    // Saved: what the grid shows, line by line.
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    struct Saved {
        const char* item;
        double qty, rate, discp;
    };
    for (const Saved& s : {Saved{"N1", 3, 20, 5}, Saved{"I1", 1, 2400, 0}}) {
        SCOPED_TRACE(s.item);
        EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and tc = 'SA' and icode = ?", {no, s.item}), s.qty);
        EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = ? and tc = 'SA' and icode = ?", {no, s.item}), s.rate);
        EXPECT_DOUBLE_EQ(number("select discp from StoreBillTr where billno = ? and tc = 'SA' and icode = ?", {no, s.item}), s.discp);
    }
    // 3 x 20 less 5 %, and 2,400.
    EXPECT_NEAR(number("select amt from StoreBill where billno = ? and tc = 'SA'", {no}), 57 + 2400, 0.005);
    EXPECT_EQ(f.findChild<QLabel*>("lblgtot")->text().remove(','), "2457.00");
}

// A discount above 100 is refused on its cell: the cursor stays there with
// the text selected, so the figure typed next replaces the discount (never
// the quantity), and the bill saves with it.
TEST_F(CashSaleTest, ADiscountAbove100IsRefusedOnItsCell)
{
    frmcashsale f;
    startBillByKeys(f);
    ui::FlexGrid* g = f.grid();
    Keyboard::clickCell(g, 3, f.colCode);
    vqtest::clerkTypes("N1");
    Keyboard::enter();
    vqtest::cellByKeys(g, 3, f.colQty);
    vqtest::clerkTypes("7");
    Keyboard::enter();
    vqtest::cellByKeys(g, 3, f.colDisc);
    const QString before = g->textMatrix(3, f.colDisc);
    script().clearRecords();
    vqtest::clerkTypes("150");
    Keyboard::enter();
    EXPECT_EQ(messages(), QStringList{"Only a figure from 0 to 100 can be entered here"});
    EXPECT_EQ(g->textMatrix(3, f.colDisc), before);
    ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(vqtest::focusedLineEdit()->selectedText(), "150");
    script().clearRecords();
    vqtest::clerkTypes("3");
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(3, f.colDisc), "3");
    EXPECT_EQ(g->textMatrix(3, f.colQty), "7");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and tc = 'SA'", {no}), 7);
    EXPECT_DOUBLE_EQ(number("select discp from StoreBillTr where billno = ? and tc = 'SA'", {no}), 3);
}

// Enter in Refrence No on a visit number or a patient code the store knows
// fills the patient and goes on; only an unknown one opens Patient Search.
TEST_F(CashSaleTest, EnterOnAKnownReferenceOpensNoSearch)
{
    for (const char* ref : {"V100", "P1", "v100 "}) {
        SCOPED_TRACE(ref);
        frmcashsale f;
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        Keyboard::focusOn(f.findChild<QWidget*>("txtref"));
        script().clearRecords();
        vqtest::clerkTypes(QString::fromLatin1(ref));
        Keyboard::enter();
        QStringList opened;
        for (const auto& r : script().records())
            if (r.kind == ui::DialogKind::Modal)
                opened << r.text;
        EXPECT_EQ(opened, QStringList{});
        EXPECT_EQ(f.findChild<QLabel*>("lblPatientcode")->text(), "P1");
        EXPECT_EQ(messages(), QStringList{});
        EXPECT_NE(Keyboard::focusPath().section('/', -1), "txtref") << Keyboard::focusPath().toStdString();
    }
}
