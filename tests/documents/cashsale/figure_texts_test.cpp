// The figure boxes of the counter's grid and of its return, each text a
// clerk may type committed by Enter, Tab, a click elsewhere or the save key:
// the figure typed, or one refusal on its cell with the cell's figure kept
// and the text selected. "1e1" on Qty was saved as 10 while the cell
// showed "1e1".
#include "cashsale_fixture.h"
#include "FigureTexts.h"

#include <QLabel>

using namespace cashsaletest;
using namespace figureboxes;
using cashsale::frmcashsale;
using vqtest::Keyboard;

TEST_F(CashSaleTest, EveryFigureBoxOfTheCounterTakesATextWholeOrRefusesIt)
{
    // No reference yet: a save while the texts are tried is refused, so a
    // text wrongly taken is never saved under the next ones.
    frmcashsale f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = f.grid();
    Keyboard::clickCell(g, 3, f.colCode);
    Keyboard::typeEnter("N1");
    ASSERT_EQ(g->textMatrix(3, f.colCode), "N1") << messages().join("|").toStdString();
    // Quantities are whole numbers on a new store.
    const BoxRow boxes[] = {
        {"Qty", 3, f.colQty, {nullptr, "5", nullptr, nullptr, nullptr, nullptr, "1000", nullptr, "1250"}},
        {"Rate", 3, f.colRate, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
        // A per cent: nothing past 100.
        {"Disc(%)", 3, f.colDisc, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
    };
    Boxes keys(script());
    for (const BoxRow& b : boxes) {
        keys.everyText(g, b, {Commit::Enter, Commit::Tab, Commit::Click}, f.colCode);
        // The save key from the open box: a refusal keeps the bill and the cell.
        for (int i = 0; i < kTexts; ++i)
            if (!takenOf(b.taken, i))
                keys.typeAndCommit(g, b, i, Commit::Save, f.colCode);
    }
    EXPECT_EQ(count("StoreBill"), 0);
    // A figure taken is the one saved, and the one the totals showed.
    Keyboard::fill(f.findChild<QLineEdit*>("txtref"), "V100");
    vqtest::cellByKeys(g, 3, f.colQty);
    Keyboard::typeEnter("2");
    vqtest::cellByKeys(g, 3, f.colDisc);
    Keyboard::typeEnter("0");
    vqtest::cellByKeys(g, 3, f.colRate);
    Keyboard::type("1,250.50");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = ? and tc = 'SA'", {no}), 1250.5);
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and tc = 'SA'", {no}), 2);
    EXPECT_DOUBLE_EQ(number("select amt from StoreBill where billno = ? and tc = 'SA'", {no}), 2501);
}

TEST_F(CashSaleTest, TheReturnsQuantityTakesATextWholeOrRefusesIt)
{
    cashsale::SaleBill s = sale({line("N1", "", 4, 20), line("I1", "B1", 2, 50)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    cashsale::frmSaleReturn r;
    startReturnOnBill(r, "V100");
    chooseIssuedItemsByKeys(2);
    Keyboard::enter();
    ui::FlexGrid* g = r.grid();
    ASSERT_FALSE(g->textMatrix(2, r.colCode).isEmpty()) << messages().join("|").toStdString();
    const BoxRow qty{"return Qty", 1, r.colQty,
                       {nullptr, "5", nullptr, nullptr, nullptr, nullptr, "1000", nullptr, "1250"}};
    Boxes keys(script());
    keys.everyText(g, qty, {Commit::Enter, Commit::Tab, Commit::Click}, r.colCode);
    for (int i = 0; i < kTexts; ++i)
        if (!takenOf(qty.taken, i))
            keys.typeAndCommit(g, qty, i, Commit::Save, r.colCode);
    EXPECT_EQ(count("StoreBill", "tc = 'SR'"), 0);
}
