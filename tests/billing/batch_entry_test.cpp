// Batch-wise entry of a purchased item: the rows handed back, automatic
// batch numbers that skip numbers already on bill lines, and cancel.
#include "bill_fixture.h"

#include "Keyboard.h"
#include "billing/frmentbatchw.h"
#include "billing/frmpubatch.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

using namespace billtest;
using vqtest::Keyboard;

class BatchEntryTest : public BillSaveTest {
protected:
    std::unique_ptr<billing::frmpubatch> openEntry()
    {
        auto f = std::make_unique<billing::frmpubatch>();
        f->Icode = QStringLiteral("I1");
        f->load();
        Keyboard::activate(f.get());
        return f;
    }
};

TEST_F(BatchEntryTest, RowsWithABatchNumberComeBack)
{
    setSetting("syiscodefl1", "Batch");
    setSetting("syimblfl2ca", "Strips");
    auto f = openEntry();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Batch Wise Entry for Item I1"));
    EXPECT_EQ(f->lastVisibleCol(), 4);
    EXPECT_TRUE(f->Cmdadd->isHidden());
    ui::FlexGrid& g = *f->MSHFlexGrid1;
    g.setRows(4);
    g.setTextMatrix(1, 0, "B1");
    g.setTextMatrix(1, 3, "10");
    g.setTextMatrix(1, 4, "2.5");
    g.setTextMatrix(2, 3, "99");   // no batch number: not handed back
    g.setTextMatrix(3, 0, "B2");
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // &Ok
    EXPECT_FALSE(f->quit);
    ASSERT_EQ(f->Coll.size(), 2);
    EXPECT_EQ(f->Coll[0].codefld1, QStringLiteral("B1"));
    EXPECT_DOUBLE_EQ(f->Coll[0].bal, 10);
    EXPECT_DOUBLE_EQ(f->Coll[0].bal2, 2.5);
    EXPECT_EQ(f->Coll[1].Sno, 2);
    EXPECT_DOUBLE_EQ(f->Coll[1].bal, 0);

    auto c = openEntry();
    c->MSHFlexGrid1->setTextMatrix(1, 0, "B9");
    Keyboard::press(Qt::Key_C, Qt::AltModifier);   // &Cancel
    EXPECT_TRUE(c->quit);
    EXPECT_TRUE(c->Coll.isEmpty());
}

TEST_F(BatchEntryTest, AutomaticNumbersSkipBatchesAlreadyOnBillLines)
{
    setSetting("syisautobat", "Y");
    conn().execute("insert into ccounter (code, cvalue) values ('BCH', 'BT0001')");
    conn().execute("insert into billtr (billno, tc, icode, codefld1) values ('P1', 'PU', 'I1', 'BT0002')");
    auto f = openEntry();
    // Add has no shortcut: Tab from the grid past Ok and Cancel, then Space.
    ASSERT_EQ(Keyboard::focused(), f->MSHFlexGrid1->view()) << Keyboard::focusPath().toStdString();
    for (int i = 0; i < 3; ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), f->Cmdadd) << Keyboard::focusPath().toStdString();
    Keyboard::press(Qt::Key_Space);
    Keyboard::press(Qt::Key_Space);
    // Each Add opens the row below the current one.
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(1, 0), QString());
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 0), QStringLiteral("BT0003"));
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 3), QStringLiteral("1"));
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(3, 0), QStringLiteral("BT0004"));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(f->Coll.size(), 2);
}

TEST_F(BatchEntryTest, ChosenBatchesShowTheirPurchaseAndAreConfirmedByOk)
{
    setSetting("syiscodefl1", "Batch");
    setSetting("syismfgdate", "Y");
    conn().execute("insert into bill (billno, tc, pbillno) values ('P1', 'PU', 'SUP-77')");
    conn().execute("insert into billtr (billno, tc, icode, codefld1, rate, manfdate) values ('P1', 'PU', 'I1', 'B1', 12.5, ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)))});
    QList<billing::clsbatchwise> batches;
    for (int i = 1; i <= 3; ++i) {
        billing::clsbatchwise b;
        b.Icode = QStringLiteral("I1");
        b.codefld1 = QStringLiteral("B%1").arg(i);
        b.bal = 10 * i;
        b.Sno = i;
        batches << b;
    }
    batches[1].purcbillno = QStringLiteral("P1");   // found through its purchase bill
    batches[1].ExpiryDt = QDateTime(QDate(2026, 1, 31), QTime(0, 0));
    billing::frmentbatchw f;
    f.collbatch = &batches;
    f.Icode = QStringLiteral("I1");
    f.load();
    ui::FlexGrid& g = *f.MSHFlexGrid1;
    EXPECT_EQ(g.rows(), 5);   // header, three batches, one empty row
    // Through its batch number: the day of the manufacturing date shows as 01.
    EXPECT_EQ(g.textMatrix(1, 8), QStringLiteral("12.5"));
    EXPECT_EQ(g.textMatrix(1, 9), QStringLiteral("SUP-77"));
    EXPECT_EQ(g.textMatrix(1, 10), QStringLiteral("P1"));
    EXPECT_EQ(g.textMatrix(1, 12), QStringLiteral("01/03/2024"));
    EXPECT_EQ(batches[0].manufactdt.date(), QDate(2024, 3, 15));
    // Through its purchase bill: the full date.
    EXPECT_EQ(g.textMatrix(2, 12), QStringLiteral("15/03/2024"));
    EXPECT_EQ(g.textMatrix(2, 7), QStringLiteral("31/01/2026"));
    EXPECT_EQ(g.textMatrix(3, 7), QString());
    EXPECT_EQ(g.textMatrix(3, 8), QString());   // B3 was never purchased

    // Down and Up move the cursor to the row, Enter marks or unmarks it.
    Keyboard::activate(&f);
    ASSERT_EQ(Keyboard::focused(), g.view()) << Keyboard::focusPath().toStdString();
    auto toggle = [&](int row) {
        for (int i = 0; i < 10 && g.row() != row; ++i)
            Keyboard::press(g.row() < row ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(g.row(), row);
        Keyboard::enter();
    };
    toggle(1);
    toggle(3);
    toggle(3);   // unmarked again
    toggle(4);   // the empty row: marked, confirms nothing
    EXPECT_EQ(g.textMatrix(3, 11), QStringLiteral(" "));
    EXPECT_TRUE(g.cellFontBoldAt(1, 0));
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // &Ok
    EXPECT_TRUE(batches[0].sel);
    EXPECT_FALSE(batches[1].sel);
    EXPECT_FALSE(batches[2].sel);
}

// The batches offered for a sale line: a batch with nothing left in any of
// its quantities is not offered; one that is short (negative) still is.
TEST_F(BatchEntryTest, BatchesWithNothingLeftAreNotOffered)
{
    const QDateTime day(QDate(2024, 4, 1), QTime(0, 0));
    struct Line {
        const char* batch;
        const char* ri;
        double qty;
    } lines[] = {
        {"B1", "R", 10}, {"B1", "I", 4},     // 6 left
        {"B2", "R", 5},  {"B2", "I", 5},     // nothing left
        {"B3", "R", 0.3}, {"B3", "I", 0.1}, {"B3", "I", 0.2},   // nothing left, up to binary noise
        {"B4", "I", 2},                      // short
    };
    setSetting("syiscodefl1", "Batch");
    int sno = 0;
    for (const Line& l : lines)
        conn().execute(QStringLiteral("insert into billtr (billno, tc, icode, codefld1, ri, qty, qty2, qty3, Date, sno) "
                                      "values (?, 'PU', 'I1', ?, ?, ?, 0, 0, ?, ?)"),
                       {QStringLiteral("P%1").arg(++sno), QString::fromLatin1(l.batch), QString::fromLatin1(l.ri), l.qty,
                        day, sno});
    auto b = openForm(QStringLiteral("SALE"));
    QStringList offered;
    for (const billing::clsbatchwise& c : b->itemBatchStock(QStringLiteral("I1"), QDate(2098, 1, 1), false))
        offered << QStringLiteral("%1 %2 %3").arg(c.codefld1).arg(c.bal).arg(c.Sno);
    EXPECT_EQ(offered, (QStringList{"B1 6 1", "B4 -2 2"}));
}
