// Keys at a clerk's pace on the cash sale and its return: Backspace on a
// figure opens the box on the figure, selected, as a letter or a space does,
// and what is typed next replaces it; Up from a return's quantity box goes
// up (or stays on the first line), so the next figure lands where the
// cursor shows.
#include "cashsale_fixture.h"
#include "GridKeys.h"

#include <QDateTimeEdit>
#include <QLineEdit>

using namespace cashsaletest;
using cashsale::frmcashsale;
using cashsale::frmSaleReturn;
using vqtest::Keyboard;

namespace {

// Backspace on the cell opens its box holding the cell's figure, all of it
// selected; a figure typed then and Enter replace it.
void backspaceOpensTheFigure(ui::FlexGrid* g, int row, int col, const char* typed)
{
    SCOPED_TRACE(col);
    SCOPED_TRACE(row);
    vqtest::cellByKeys(g, row, col);
    ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(row, col));
    const QString figure = g->textMatrix(row, col).trimmed();
    vqtest::clerkPause();
    Keyboard::press(Qt::Key_Backspace);
    QLineEdit* ed = vqtest::focusedLineEdit();
    ASSERT_NE(ed, nullptr) << vqtest::focusPathText();
    EXPECT_EQ(vqtest::figureOf(ed->text()), vqtest::figureOf(figure)) << ed->text().toStdString();
    EXPECT_EQ(ed->selectedText(), ed->text());
    Keyboard::type(QString::fromLatin1(typed));
    Keyboard::enter();
    EXPECT_EQ(vqtest::figureOf(g->textMatrix(row, col)), vqtest::figureOf(QString::fromLatin1(typed)));
    EXPECT_EQ(Keyboard::focused(), g->view()) << vqtest::focusPathText();
}

} // namespace

TEST_F(CashSaleTest, BackspaceOnAFigureOpensItsBoxOnTheFigure)
{
    frmcashsale f;
    startBillByKeys(f);
    f.findChild<QDateTimeEdit*>("zuDate1")->setDateTime(billDate());
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "N1"));
    ASSERT_TRUE(typeCell(f, 3, f.colPackets, "2"));
    ASSERT_TRUE(typeCell(f, 4, f.colQtyPerPack, "5"));
    ASSERT_TRUE(typeCell(f, 3, f.colDisc, "10"));
    ASSERT_TRUE(typeCell(f, 3, f.colTax, "5"));
    ui::FlexGrid* g = f.grid();
    ASSERT_EQ(g->textMatrix(3, f.colQty), "10");
    script().clearRecords();
    const std::pair<int, const char*> cells[] = {{f.colPackets, "3"}, {f.colQty, "12"}, {f.colRate, "25"},
                                                 {f.colDisc, "4"},    {f.colTax, "2"}};
    for (const auto& [col, typed] : cells)
        backspaceOpensTheFigure(g, 3, col, typed);
    backspaceOpensTheFigure(g, 4, f.colQtyPerPack, "6");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    // Packets times units per pack, from the last of the two typed.
    EXPECT_EQ(g->textMatrix(3, f.colQty), "18");
}

// On the return's quantity the box is opened by Enter, or opened and left by
// Backspace and Enter; Up then goes to the line above it (or stays on the
// first line) and the figure typed next lands there, the rest as it was.
TEST_F(CashSaleTest, UpFromTheReturnsQuantityGoesUp)
{
    cashsale::SaleBill s = sale({line("N1", "", 4, 20), line("N1", "", 3, 20)});
    ASSERT_TRUE(cashsale::saveBill(s)) << messages().join("\n").toStdString();
    struct Case {
        const char* name;
        std::vector<Qt::Key> opening;
        int row;        // where the keys start
        int landsOn;    // where the figure typed after Up lands
    };
    const Case cases[] = {
        {"Enter on the first line", {Qt::Key_Return}, 1, 1},
        {"Enter on the second line", {Qt::Key_Return}, 2, 1},
        {"Backspace and Enter on the first line", {Qt::Key_Backspace, Qt::Key_Return}, 1, 1},
        {"Backspace and Enter on the second line", {Qt::Key_Backspace, Qt::Key_Return}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSaleReturn r;
        ASSERT_NO_FATAL_FAILURE(startReturnOnBill(r, "V100"));
        chooseIssuedItemsByKeys(2);
        Keyboard::enter();
        ui::FlexGrid* g = r.grid();
        ASSERT_EQ(g->textMatrix(2, r.colCode), "N1") << messages().join("|").toStdString();
        if (Keyboard::focused() != g->view())
            Keyboard::focusOn(g->view());
        vqtest::cellByKeys(g, c.row, r.colQty);
        ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(c.row, int(r.colQty)));
        const QStringList before = vqtest::gridCells(g);
        script().clearRecords();
        for (const Qt::Key k : c.opening) {
            vqtest::clerkPause();
            Keyboard::press(k);
        }
        vqtest::clerkPause();
        Keyboard::press(Qt::Key_Up);
        EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(c.landsOn, int(r.colQty)));
        EXPECT_EQ(Keyboard::focused(), g->view()) << vqtest::focusPathText();
        // Nothing changed on the lines (a blank row may be added below them).
        EXPECT_EQ(vqtest::linesText(vqtest::gridCells(g).mid(0, before.size())), vqtest::linesText(before));
        vqtest::clerkTypes("2");
        Keyboard::enter();
        // The quantity typed on the line the cursor showed, the other line's as it was.
        EXPECT_EQ(g->textMatrix(c.landsOn, r.colQty), "2");
        const int other = c.landsOn == 1 ? 2 : 1;
        EXPECT_EQ(g->textMatrix(other, r.colQty), before[other].split('|').value(r.colQty));
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    }
}
