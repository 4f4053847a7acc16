// The cash sale's grid by keys: a letter on a cell no clerk types into (the
// item's name and unit, the amounts) does nothing, on a line and on the new
// line below it (a line is two rows: code, batch and figures above, name
// and unit below).
#include "cashsale_fixture.h"
#include "GridKeys.h"

#include <QDateTimeEdit>
#include <QLabel>

#include <QApplication>
#include <QTest>

using namespace cashsaletest;
using cashsale::frmcashsale;
using vqtest::Keyboard;

TEST_F(CashSaleTest, ALetterOnACellWithoutAnEditorDoesNothing)
{
    frmcashsale f;
    startBillByKeys(f);
    ASSERT_TRUE(typeCell(f, 3, f.colCode, "N1"));
    ASSERT_TRUE(typeCell(f, 3, f.colQty, "1"));
    ui::FlexGrid* g = f.grid();
    ASSERT_EQ(g->textMatrix(4, f.colDesc), "GAUZE");
    QStringList before;
    for (int r = 0; r < g->rows(); ++r)
        before << g->rowText(r);
    const std::pair<int, int> cells[] = {{4, f.colDesc}, {4, f.colUnit}, {3, f.colAmt}, {7, f.colDesc}, {7, f.colUnit}, {6, f.colAmt}};
    for (const auto& [row, col] : cells) {
        if (col < 0 || g->colWidth(col) == 0)
            continue;
        SCOPED_TRACE(col);
        SCOPED_TRACE(row);
        g->setRowCol(row, col);
        for (const char* letter : {"G", "S", "n"}) {
            vqtest::clerkPause();
            Keyboard::type(QString::fromLatin1(letter));
            EXPECT_EQ(g->row(), row) << letter;
            EXPECT_EQ(g->col(), col) << letter;
            EXPECT_EQ(openEditor(f), nullptr) << letter;
        }
        QStringList after;
        for (int r = 0; r < g->rows(); ++r)
            after << g->rowText(r);
        EXPECT_EQ(after, before);
    }
}

// A letter, a space or Backspace on each figure of a filled line (Packets,
// Qty, Rate, Disc(%), Tax(%) and Qty/Pack of the sale, Qty of the return),
// each followed by Enter (a letter refused, then Esc): the figures stay and
// are saved as they were.
TEST_F(CashSaleTest, AKeyThatIsNoFigureKeepsTheLinesFigures)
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
    ASSERT_EQ(g->textMatrix(3, f.colRate), "20.00");
    const QString net = f.findChild<QLabel*>("tnet")->text();
    script().clearRecords();
    vqtest::figuresStayUnderSlips(g, 3, {f.colPackets, f.colQty, f.colRate, f.colDisc, f.colTax},
                                  [g](int col) { vqtest::cellByKeys(g, 3, col); });
    vqtest::figuresStayUnderSlips(g, 4, {f.colQtyPerPack}, [g](int col) { vqtest::cellByKeys(g, 4, col); });
    // The letter's refusal on each of the six figures, nothing else.
    EXPECT_EQ(messages(), QStringList(6, QStringLiteral("'q' is not a number")));
    script().clearRecords();
    EXPECT_EQ(f.findChild<QLabel*>("tnet")->text(), net);
    Keyboard::pressButton(&f, "cmdOK");
    ASSERT_EQ(messages(), QStringList{"Saved successfully"});
    const QString no = f.findChild<QLabel*>("LblBillno")->text();
    db::Recordset rs = conn().openRecordset("select qty, qty2, rate, Discp, TaxP from StoreBillTr where billno = ? and "
                                            "tc = 'SA'",
                                            db::CursorType::Static, db::LockType::ReadOnly, {no});
    ASSERT_FALSE(rs.eof());
    QStringList got;
    for (int i = 0; i < 5; ++i)
        got << QString::number(common::toDouble(rs.value(i)));
    EXPECT_EQ(got, (QStringList{"10", "2", "20", "10", "5"}));

    // The return's quantity.
    cashsale::frmSaleReturn r;
    ASSERT_NO_FATAL_FAILURE(startReturnOnBill(r, "V100"));
    chooseIssuedItemsByKeys();
    Keyboard::enter();
    ui::FlexGrid* rg = r.grid();
    ASSERT_EQ(rg->textMatrix(1, r.colCode), "N1") << messages().join("|").toStdString();
    if (Keyboard::focused() != rg->view())
        Keyboard::focusOn(rg->view());
    vqtest::cellByKeys(rg, 1, r.colQty);
    vqtest::clerkPause();
    Keyboard::typeEnter("4");
    ASSERT_EQ(rg->textMatrix(1, r.colQty), "4");
    vqtest::figuresStayUnderSlips(rg, 1, {r.colQty}, [rg](int col) { vqtest::cellByKeys(rg, 1, col); });
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(messages().join('|').toStdString(), "Saved successfully");
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and tc = 'SR'",
                            {r.findChild<QLabel*>("LblBillno")->text()}),
                     4);
}
