// The Other Information page of the bill form: a row of controls per bill
// head placed in two columns, the header frames between the header and the
// total heads, the tab order, and the focus when the page changes.
#include "FigureTexts.h"
#include "bill_grid_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include <functional>

using namespace billtest;
using billing::Bills;

namespace {

class BillHeadPageTest : public BillGridTest {
protected:
    // A head of the challan sale bills at a position.
    void head(const QString& code, const QString& name, const QString& type, int pos, const QString& perc = "N",
              const QString& reqd = "N")
    {
        conn().execute(QStringLiteral("insert into billhdma (code, name, type, drcr, amtp, roundf, formula, isreqd, vcode) "
                                      "values (?, ?, ?, 'C', ?, 'N', '', ?, 'PACKAC')"),
                       {code, name, type, perc, reqd});
        conn().execute(QStringLiteral("insert into billhduse (tc, bcode, pos) values ('CS', ?, ?)"), {code, pos});
    }
    static QString labelAt(Bills& b, const QRect& r)
    {
        for (QLabel* l : b.findChildren<QLabel*>(QStringLiteral("lbbhead1")))
            if (b.twipRect(l) == r)
                return l->text();
        return QStringLiteral("<none>");
    }
};

TEST_F(BillHeadPageTest, HeadRowsArePlacedDownTwoColumns)
{
    head("PCT", "Percent", "N", -20, "Y", "Y");
    head("STAX", "Sales tax", "N", -19);      // kept in its own box
    head("EDUCESS", "Edu cess", "N", -18);
    head("CESS", "Cess", "N", -17);
    head("CHALLANO", "Challan", "C", -16);
    head("LOWER", "Lower", "c", -15);         // neither "C" nor "N": a caption only
    for (int i = 0; i < 9; ++i)
        head(QStringLiteral("H%1").arg(i), QStringLiteral("Head %1").arg(i), "C", -10 + i);
    auto b = openForm(QStringLiteral("CHALSALE"));
    EXPECT_EQ(b->heads().count(), 13);
    EXPECT_FALSE(b->heads().contains(QStringLiteral("STAX")));
    EXPECT_FALSE(b->heads().contains(QStringLiteral("EDUCESS")));
    EXPECT_TRUE(b->heads().contains(QStringLiteral("CESS")));
    EXPECT_TRUE(b->heads().contains(QStringLiteral("CHALLANO")));
    EXPECT_EQ(b->heads().item(QStringLiteral("LOWER")).cntVal, nullptr);

    // The first row: caption, "%", percentage box and amount box.
    const billing::billhd& pct = b->heads().item(QStringLiteral("PCT"));
    EXPECT_EQ(labelAt(*b, QRect(240, 400, 1815, 315)), QStringLiteral("*Percent"));
    EXPECT_EQ(labelAt(*b, QRect(2340, 400, 1815, 315)), QStringLiteral("%"));
    auto* percBox = qobject_cast<QLineEdit*>(pct.cntPerc.control());
    ASSERT_NE(percBox, nullptr);
    EXPECT_EQ(b->twipRect(percBox), QRect(2640, 400, 1335, 315));
    EXPECT_EQ(ui::tag(percBox), QStringLiteral("%`PCT"));
    EXPECT_EQ(b->twipRect(pct.cntVal), QRect(4340, 400, 1335, 315));
    EXPECT_EQ(ui::tag(pct.cntVal), QStringLiteral("PCT"));
    // Rows follow 395 apart; the 12th is the last of the first column and
    // the 13th starts the second one at the top.
    EXPECT_EQ(b->twipRect(b->heads().item(QStringLiteral("CESS")).cntVal).top(), 795);
    EXPECT_EQ(labelAt(*b, QRect(240, 4745, 1815, 315)), QStringLiteral("Head 7"));
    EXPECT_EQ(labelAt(*b, QRect(5887, 400, 1815, 315)), QStringLiteral("Head 8"));
    EXPECT_EQ(b->firsthead, percBox);
}

TEST_F(BillHeadPageTest, TabOrderRunsThroughHeaderHeadsFramesAndTotalHeads)
{
    head("H1", "One", "C", -2);
    head("H2", "Two", "N", -1, "Y");
    head("T", "Total", "N", 3);
    setSetting("syisexdtl", "Y");
    auto b = openForm(QStringLiteral("CHALSALE"));
    const auto& h = b->heads();
    const QList<QWidget*> expected{h.item("H1").cntVal, h.item("H2").cntPerc.control(), h.item("H2").cntVal,
                                   b->texdutyon, b->texdutyrate, b->texdutyamt, b->teducessrate, b->teducessamt,
                                   h.item("T").cntVal};
    EXPECT_EQ(b->headTabOrder(), expected);
    // The frame sits after the two header rows.
    EXPECT_EQ(b->twipRect(b->frmexduty).topLeft(), QPoint(240, 1190));
    EXPECT_EQ(b->twipRect(h.item("T").cntVal).top(), 1190 + 1575 + 20);

    // Without header heads the frame's first field takes the focus on the page.
    auto sale = openForm(QStringLiteral("SALE"));
    EXPECT_EQ(sale->firsthead, sale->texdutyon);
}

TEST_F(BillHeadPageTest, ChangingThePagePlacesTheFocusOnceABillIsLoaded)
{
    head("H1", "One", "C", -1);
    auto b = openForm(QStringLiteral("CHALSALE"));
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    b->bno->setText(QStringLiteral("CS0001"));
    ASSERT_TRUE(type(*b, 1, "icode", "I1"));
    ASSERT_TRUE(type(*b, 2, "icode", "I2"));
    b->setFocusTo(b->MSHFlexGrid1);
    b->MSHFlexGrid1->setRow(2);
    b->loading = true;
    // While loading, a page change leaves the grid's cursor alone.
    b->tab1->setCurrentIndex(1);
    b->tab1->setCurrentIndex(0);
    EXPECT_EQ(b->MSHFlexGrid1->row(), 2);
    b->loading = false;
    b->setFocusTo(b->MSHFlexGrid1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);   // F12: the Other Information page
    EXPECT_EQ(b->tab1->currentIndex(), 1);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), b->firsthead)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);      // F9: back to the items
    EXPECT_EQ(b->tab1->currentIndex(), 0);
    EXPECT_EQ(b->MSHFlexGrid1->row(), 1);
    EXPECT_EQ(b->MSHFlexGrid1->col(), 0);
}

} // namespace

namespace {

TEST_F(BillHeadPageTest, GroupDiscountFrameSumsTheLinesByGroupAndWritesNothingBack)
{
    conn().execute("update item set grp = 'a' where code = 'I1'");
    conn().execute("update item set grp = 'B' where code = 'I2'");
    conn().execute("update item set grp = 'A' where code = 'I3'");
    conn().execute("insert into item (code, name, grp, unit, rate, balance, balance2, balance3) "
                   "values ('I4', 'Item I4', '', 'TAB', 10, 0, 0, 0)");
    auto b = openForm(QStringLiteral("SALE"));
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    const char* items[] = {"I1", "I2", "I3", "I4"};
    const char* rates[] = {"100", "200", "50", "7"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(type(*b, i + 1, "icode", QString::fromLatin1(items[i])));
        ASSERT_TRUE(type(*b, i + 1, "qty", "1"));
        ASSERT_TRUE(type(*b, i + 1, "rate", QString::fromLatin1(rates[i])));
    }
    const double net = b->netAmount();
    const QString lines = columnsOf(*b) + cell(*b, 1, "amt") + cell(*b, 2, "amt") + cell(*b, 3, "amt");
    b->setFocusTo(b->MSHFlexGrid1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12, Qt::ControlModifier);
    ASSERT_TRUE(b->frmIgrp->isVisible());
    auto* g = b->MSHFlexGrid3;
    auto row = [g](int r) {
        return QStringList{g->textMatrix(r, 0), g->textMatrix(r, 1), g->textMatrix(r, 2), g->textMatrix(r, 3)}.join('|');
    };
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(row(0), QStringLiteral("Grp|Amount|Disc(%)|Disc Amt"));
    EXPECT_EQ(row(1), QStringLiteral("|7||"));      // lines without a group
    EXPECT_EQ(row(2), QStringLiteral("A|150||"));   // a and A together, where a came first
    EXPECT_EQ(row(3), QStringLiteral("B|200||"));

    // Into the frame's grid with a click, then the arrow keys to a cell and
    // keys to the focused widget.
    vqtest::Keyboard::clickCell(g, 1, 2);
    ASSERT_TRUE(g->isAncestorOf(vqtest::Keyboard::focused())) << vqtest::Keyboard::focusPath().toStdString();
    auto typeAt = [&](int r, int c, const std::function<void()>& keys) {
        for (int i = 0; i < 10 && g->row() != r; ++i)
            vqtest::Keyboard::press(g->row() < r ? Qt::Key_Down : Qt::Key_Up);
        for (int i = 0; i < 10 && g->col() != c; ++i)
            vqtest::Keyboard::press(g->col() < c ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(g->row(), r);
        ASSERT_EQ(g->col(), c);
        keys();
    };
    // 12.5 percent on B, then 10 on A.
    typeAt(3, 2, [] { vqtest::Keyboard::typeEnter("12.5"); });
    typeAt(2, 2, [] { vqtest::Keyboard::typeEnter("10"); });
    EXPECT_FALSE(b->zuTextBox4->isVisible());
    EXPECT_EQ(row(3), QStringLiteral("B|200|12.5|25"));
    EXPECT_EQ(row(2), QStringLiteral("A|150|10.|15"));
    EXPECT_EQ(b->lblnetdiscount->text(), QStringLiteral("40.00"));

    // On the filled 10: a letter stands in the box, refused by Enter with one
    // message and dropped by Esc.
    script().clearRecords();
    typeAt(2, 2, [&] {
        vqtest::Keyboard::press(Qt::Key_Q);
        ASSERT_EQ(vqtest::Keyboard::focused(), b->zuTextBox4) << vqtest::Keyboard::focusPath().toStdString();
        EXPECT_EQ(b->zuTextBox4->text(), QStringLiteral("q"));
        vqtest::Keyboard::enter();
    });
    EXPECT_EQ(script().messages(), QStringList{"'q' is not a number"});
    EXPECT_EQ(vqtest::Keyboard::focused(), b->zuTextBox4) << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::esc();
    EXPECT_FALSE(b->zuTextBox4->isVisible());
    EXPECT_EQ(row(2), QStringLiteral("A|150|10.|15"));
    // A space or Backspace opens the box on the figure, a point or a sign
    // starts one; Enter leaves the cell as it was, with no message; a digit
    // starts a new figure; Esc drops what was typed.
    const struct {
        Qt::Key key;
        const char* boxShows;
    } keep[] = {{Qt::Key_Period, "."},    {Qt::Key_Minus, "-"},
                {Qt::Key_Plus, "+"},  {Qt::Key_Space, "10."},   {Qt::Key_Backspace, "10."}};
    for (const auto& k : keep) {
        script().clearRecords();
        typeAt(2, 2, [&] {
            vqtest::Keyboard::press(k.key);
            ASSERT_EQ(vqtest::Keyboard::focused(), b->zuTextBox4) << vqtest::Keyboard::focusPath().toStdString();
            EXPECT_EQ(b->zuTextBox4->text(), QString::fromLatin1(k.boxShows)) << int(k.key);
            vqtest::Keyboard::enter();
        });
        EXPECT_FALSE(b->zuTextBox4->isVisible()) << int(k.key);
        EXPECT_EQ(script().messages(), QStringList{}) << int(k.key);
        EXPECT_EQ(row(2), QStringLiteral("A|150|10.|15")) << int(k.key);
        EXPECT_EQ(b->lblnetdiscount->text(), QStringLiteral("40.00")) << int(k.key);
    }
    typeAt(2, 2, [] {
        vqtest::Keyboard::press(Qt::Key_5);
        vqtest::Keyboard::enter();
    });
    EXPECT_EQ(row(2), QStringLiteral("A|150|5.|7.5"));
    EXPECT_EQ(b->lblnetdiscount->text(), QStringLiteral("32.50"));
    typeAt(2, 2, [] {
        vqtest::Keyboard::type("77");
        vqtest::Keyboard::esc();
    });
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(row(2), QStringLiteral("A|150|5.|7.5"));
    // Esc gives the focus back to the frame's grid, where the next key goes.
    EXPECT_TRUE(g->isAncestorOf(vqtest::Keyboard::focused())) << vqtest::Keyboard::focusPath().toStdString();
    // Only the percentage column takes an entry.
    typeAt(2, 1, [] { vqtest::Keyboard::press(Qt::Key_9); });
    vqtest::Keyboard::press(Qt::Key_9);
    EXPECT_FALSE(b->zuTextBox4->isVisible());
    EXPECT_EQ(row(2), QStringLiteral("A|150|5.|7.5"));
    // The frame is a calculator: the lines and the net amount are as they were.
    EXPECT_DOUBLE_EQ(b->netAmount(), net);
    EXPECT_EQ(columnsOf(*b) + cell(*b, 1, "amt") + cell(*b, 2, "amt") + cell(*b, 3, "amt"), lines);

    // Hidden, then shown again afresh.
    b->setFocusTo(b->MSHFlexGrid1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_FALSE(b->frmIgrp->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12, Qt::ControlModifier);
    EXPECT_EQ(row(3), QStringLiteral("B|200||"));
}

} // namespace

namespace {

TEST_F(BillHeadPageTest, APercentageDiscountIsWorkedOutOnItsFormulaAndRoundedWhenAsked)
{
    for (const auto& [roundf, amount, tamt] :
         {std::tuple{"N", "123.456", "1111.10"}, std::tuple{"Y", "123", "1111.56"}}) {
        conn().execute(QStringLiteral("update billhdma set roundf = ? where code = 'DISC'"), {QString::fromLatin1(roundf)});
        auto b = openForm(QStringLiteral("SALE"));
        ASSERT_TRUE(type(*b, 1, "icode", "I1"));
        ASSERT_TRUE(type(*b, 1, "qty", "1"));
        ASSERT_TRUE(type(*b, 1, "rate", "1234.56"));
        const billing::billhd& disc = b->heads().item(QStringLiteral("DISC"));
        qobject_cast<QLineEdit*>(disc.cntPerc.control())->setText(QStringLiteral("10"));
        b->UPDTDISCAMT();
        EXPECT_EQ(disc.cntVal->text(), QString::fromLatin1(amount)) << roundf;
        EXPECT_EQ(b->tamt->text(), QString::fromLatin1(tamt)) << roundf;
    }
}

} // namespace

namespace {

// The group discount frame's percent box, each text typed whole on a
// group's cell: the figure typed, or refused on the cell with its figure
// kept. Its minus was dropped, so "-5" over 10 % gave 5 %.
TEST_F(BillHeadPageTest, TheGroupDiscountBoxTakesATextWholeOrRefusesIt)
{
    conn().execute("update item set grp = 'A' where code = 'I1'");
    auto b = openForm(QStringLiteral("SALE"));
    b->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
    ASSERT_TRUE(type(*b, 1, "icode", QStringLiteral("I1")));
    ASSERT_TRUE(type(*b, 1, "qty", "1"));
    ASSERT_TRUE(type(*b, 1, "rate", "100"));
    b->setFocusTo(b->MSHFlexGrid1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12, Qt::ControlModifier);
    ASSERT_TRUE(b->frmIgrp->isVisible());
    ui::FlexGrid* g = b->MSHFlexGrid3;
    vqtest::Keyboard::clickCell(g, 1, 2);
    const figureboxes::BoxRow percent{
        "group discount", 1, 2, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}};
    figureboxes::Boxes(script()).everyText(g, percent, {figureboxes::Commit::Enter, figureboxes::Commit::Tab}, 0);
}

} // namespace
