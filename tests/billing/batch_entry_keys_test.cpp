// Batch-wise entry typed row by row: a key floats the column's editor over
// the cell, Enter takes it and walks the shown columns of the row, then
// opens a new row; OK hands the batches back. The purchase bill and the
// purchase return bill open it for an item entered batch-wise.
#include "bill_grid_fixture.h"

#include "billing/frmpubatch.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>

using namespace billtest;
using vqtest::Keyboard;

namespace {

class BatchEntryKeys : public BillGridTest {
protected:
    std::unique_ptr<billing::frmpubatch> openEntry()
    {
        auto f = std::make_unique<billing::frmpubatch>();
        f->Icode = QStringLiteral("I1");
        f->load();
        Keyboard::activate(f.get());
        return f;
    }
    // The cursor moved to a cell with the arrow keys, as a clerk does.
    static void moveTo(ui::FlexGrid& g, int r, int c)
    {
        for (int i = 0; i < 20 && g.row() != r; ++i)
            Keyboard::press(g.row() < r ? Qt::Key_Down : Qt::Key_Up);
        for (int i = 0; i < 20 && g.col() != c; ++i)
            Keyboard::press(g.col() < c ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(g.row(), r);
        ASSERT_EQ(g.col(), c);
    }
    static QString rowOf(const ui::FlexGrid& g, int r)
    {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        return cells.join('|');
    }
};

TEST_F(BatchEntryKeys, TypedRowByRowTheBatchesComeBack)
{
    setSetting("syiscodefl1", "Batch");
    setSetting("syipurexpdt", "Y");
    setSetting("syisexpdt", "Y");
    setSetting("syimblfl2ca", "Strips");
    auto f = openEntry();
    ui::FlexGrid& g = *f->MSHFlexGrid1;
    ASSERT_EQ(Keyboard::focused(), g.view()) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(f->lastVisibleCol(), 4);
    ASSERT_EQ(g.row(), 1);
    ASSERT_EQ(g.col(), 0);
    // Batch, expiry, quantity, strips: Enter after the strips opens row 2.
    Keyboard::typeEnter("B1");
    EXPECT_EQ(g.col(), 2);   // the hidden second code column is passed over
    Keyboard::typeEnter("31/12/2028");
    EXPECT_EQ(g.col(), 3);
    Keyboard::typeEnter("10");
    Keyboard::typeEnter("2.5");
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.row(), 2);
    EXPECT_EQ(g.col(), 0);
    Keyboard::type("B2");
    Keyboard::press(Qt::Key_Tab);   // Tab takes the cell as Enter does
    EXPECT_EQ(g.col(), 2);
    Keyboard::enter();   // Enter on a cell opens it as it is,
    Keyboard::enter();   // and takes it unchanged
    EXPECT_EQ(g.col(), 3);
    Keyboard::typeEnter("5");
    EXPECT_EQ(rowOf(g, 1), "B1||31/12/2028|10|2.5|");
    EXPECT_EQ(rowOf(g, 2), "B2|||5||");

    // On the filled quantity of row 1: a letter stands in the box, refused by
    // Enter with one message and dropped by Esc; a point, a sign, a space or
    // Backspace keeps the figure; a digit replaces it; Esc leaves the cell as
    // it was.
    moveTo(g, 1, 3);
    script().clearRecords();
    Keyboard::press(Qt::Key_Q);
    ASSERT_EQ(Keyboard::focused(), f->zutxtedit) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(f->zutxtedit->text(), QStringLiteral("q"));
    Keyboard::enter();
    EXPECT_EQ(script().messages(), QStringList{"'q' is not a number"});
    EXPECT_EQ(Keyboard::focused(), f->zutxtedit) << Keyboard::focusPath().toStdString();
    Keyboard::esc();
    EXPECT_EQ(rowOf(g, 1), "B1||31/12/2028|10|2.5|");
    for (Qt::Key key : {Qt::Key_Period, Qt::Key_Minus, Qt::Key_Plus, Qt::Key_Space, Qt::Key_Backspace}) {
        moveTo(g, 1, 3);
        Keyboard::press(key);
        ASSERT_EQ(Keyboard::focused(), f->zutxtedit) << int(key) << Keyboard::focusPath().toStdString();
        Keyboard::enter();
        EXPECT_EQ(rowOf(g, 1), "B1||31/12/2028|10|2.5|") << int(key);
        EXPECT_EQ(g.row(), 1) << int(key);
        EXPECT_EQ(g.col(), 4) << int(key);
    }
    moveTo(g, 1, 0);
    Keyboard::typeEnter("X");   // a code types on after the cell's text
    EXPECT_EQ(g.textMatrix(1, 0), "B1X");
    moveTo(g, 1, 0);
    Keyboard::press(Qt::Key_Backspace);
    Keyboard::typeEnter("B1");
    EXPECT_EQ(g.textMatrix(1, 0), "B1");
    moveTo(g, 1, 3);
    Keyboard::typeEnter("12");
    moveTo(g, 1, 4);
    Keyboard::type("9");
    Keyboard::esc();
    EXPECT_EQ(rowOf(g, 1), "B1||31/12/2028|12|2.5|");
    // Enter after the last shown column opens row 3; a quantity without a
    // batch is not handed back.
    moveTo(g, 2, 4);
    Keyboard::typeEnter("1");
    EXPECT_EQ(g.rows(), 4);
    moveTo(g, 3, 3);
    Keyboard::typeEnter("99");

    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // &Ok
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->quit);
    ASSERT_EQ(f->Coll.size(), 2);
    EXPECT_EQ(f->Coll[0].codefld1, "B1");
    EXPECT_EQ(f->Coll[0].codefld3, "31/12/2028");
    EXPECT_EQ(f->Coll[0].ExpiryDt.date(), QDate(2028, 12, 31));
    EXPECT_DOUBLE_EQ(f->Coll[0].bal, 12);
    EXPECT_DOUBLE_EQ(f->Coll[0].bal2, 2.5);
    EXPECT_EQ(f->Coll[1].codefld1, "B2");
    EXPECT_DOUBLE_EQ(f->Coll[1].bal, 5);
    EXPECT_DOUBLE_EQ(f->Coll[1].bal2, 1);
    EXPECT_EQ(f->Coll[1].Sno, 2);
}

TEST_F(BatchEntryKeys, OkTakesTheCellStillBeingTypedAndAutomaticNumbersKeepTheirQuantity)
{
    setSetting("syiscodefl1", "Batch");
    {
        auto f = openEntry();
        Keyboard::typeEnter("B1");
        Keyboard::type("7");
        ASSERT_TRUE(f->zutxtedit->isVisible());
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(f->Coll.size(), 1);
        EXPECT_DOUBLE_EQ(f->Coll[0].bal, 7);
    }
    setSetting("syisautobat", "Y");
    setSetting("syimblfl2ca", "Strips");
    conn().execute("insert into ccounter (code, cvalue) values ('BCH', 'BT0001')");
    auto f = openEntry();
    ui::FlexGrid& g = *f->MSHFlexGrid1;
    for (int i = 0; i < 3; ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), f->Cmdadd) << Keyboard::focusPath().toStdString();
    Keyboard::press(Qt::Key_Space);
    ASSERT_EQ(g.textMatrix(2, 0), "BT0002");
    // The drawn unit cannot be typed over; the strips can.
    moveTo(g, 2, 3);
    Keyboard::press(Qt::Key_5);
    EXPECT_FALSE(f->zutxtedit->isVisible());
    EXPECT_EQ(g.textMatrix(2, 3), "1");
    moveTo(g, 2, 4);
    Keyboard::typeEnter("4");
    EXPECT_EQ(g.textMatrix(2, 4), "4");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(f->Coll.size(), 1);
    EXPECT_DOUBLE_EQ(f->Coll[0].bal, 1);
    EXPECT_DOUBLE_EQ(f->Coll[0].bal2, 4);
}

struct BillKind {
    const char* ftype;
    const char* number;
};

class BatchEntryFromBills : public BatchEntryKeys, public ::testing::WithParamInterface<BillKind> {};

TEST_P(BatchEntryFromBills, AnItemEnteredBatchWiseGetsALinePerTypedBatch)
{
    setSetting("syimbatchw", "Y");
    setSetting("syiscodefl1", "Batch");
    auto b = openForm(QString::fromLatin1(GetParam().ftype));
    Keyboard::activate(b.get());
    b->setFocusTo(b->bno);
    Keyboard::press(Qt::Key_Home);
    Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
    Keyboard::type(QString::fromLatin1(GetParam().number));
    b->setFocusTo(b->cno);
    Keyboard::type("PARTY");
    b->setFocusTo(b->sac);
    Keyboard::type("PURCH");
    b->setFocusTo(b->MSHFlexGrid1);
    b->MSHFlexGrid1->setRow(1);
    b->MSHFlexGrid1->setCol(b->gridCol("icode"));
    bool shown = false;
    Keyboard::answerByKeys(script(), QStringLiteral("frmpubatch"), [&shown] {
        shown = true;
        Keyboard::typeEnter("B1");
        Keyboard::typeEnter("10");
        Keyboard::typeEnter("B2");
        Keyboard::typeEnter("4");
        Keyboard::press(Qt::Key_O, Qt::AltModifier);
    });
    Keyboard::typeEnter("I1");
    ASSERT_TRUE(shown);
    EXPECT_EQ(cell(*b, 1, "icode"), "I1");
    EXPECT_EQ(cell(*b, 1, "codefld1"), "B1");
    EXPECT_DOUBLE_EQ(common::toDouble(cell(*b, 1, "qty")), 10);
    EXPECT_EQ(cell(*b, 2, "icode"), "I1");
    EXPECT_EQ(cell(*b, 2, "codefld1"), "B2");
    EXPECT_DOUBLE_EQ(common::toDouble(cell(*b, 2, "qty")), 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BatchEntryFromBills,
                         ::testing::Values(BillKind{"PURC", "PU0001"}, BillKind{"PURCRETU", "PR0001"}),
                         [](const auto& info) { return std::string(info.param.ftype); });

} // namespace
