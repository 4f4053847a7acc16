// F10 on an indent: the items of the login store at or below their reorder
// level today, marked and added before the blank last line.
#include "indents_fixture.h"

#include "Keyboard.h"

#include "documents/indents/frmAutoOrder.h"
#include "documents/indents/frmIndent.h"
#include "platform/ui/FlexGrid.h"

#include <QTest>

using namespace indentstest;
using vqtest::Keyboard;

namespace {

class AutoOrderTest : public IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        const QDate today = QDate::currentDate();
        // T1 below its level, N1 at it, I1 one above; other stores and
        // tomorrow's lines do not count; Z1 has no level in the store.
        stockLine("T1", 2, "S1", today.addDays(-3));
        stockLine("T1", 100, "S1", today.addDays(1));
        stockLine("N1", 10, "S1", today);
        stockLine("N1", 50, "S2", today);
        stockLine("I1", 11, "S1", today.addDays(-1));
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch) values ('Z1', 'ZINC', 'G1', 'NO', 0)");
        stockLine("Z1", -3, "S1", today);
        conn().execute("insert into StoreReorder (icode, gcode, Qty, mQty) values ('T1', 'S1', 5, 40)");
        conn().execute("insert into StoreReorder (icode, gcode, Qty, mQty) values ('N1', 'S1', 10, 30)");
        conn().execute("insert into StoreReorder (icode, gcode, Qty, mQty) values ('I1', 'S1', 10, 20)");
        conn().execute("insert into StoreReorder (icode, gcode, Qty, mQty) values ('Z1', 'S2', 10, 20)");
    }
    void stockLine(const char* item, double qty, const char* store, const QDate& day)
    {
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, qty, storedate) values "
                       "('G0', 'PU', 'R', ?, ?, ?, ?)",
                       {QString::fromLatin1(item), QString::fromLatin1(store), qty,
                        conn().toBindValue(QDateTime(day, QTime(10, 0)))});
    }
};

} // namespace

TEST_F(AutoOrderTest, ListsItemsAtOrBelowTheirLevelAndAddsTheMarkedOnesInListOrder)
{
    {
        indents::frmAutoOrder p;
        ui::FlexGrid* g = p.grid();
        ASSERT_EQ(g->rows(), 3);
        EXPECT_EQ(g->textMatrix(1, 0), "N1");
        EXPECT_EQ(g->textMatrix(1, 3), "10");
        EXPECT_EQ(g->textMatrix(2, 0), "T1");
        EXPECT_EQ(g->textMatrix(2, 3), "2");
        EXPECT_EQ(g->textMatrix(2, 4), "5");
        EXPECT_EQ(g->textMatrix(2, 5), "40");
        // Marking twice unmarks; Enter on the last row stays there.
        g->setRow(1);
        p.SelectRow();
        g->setRow(1);
        p.SelectRow();
        EXPECT_EQ(g->textMatrix(1, 7), "");
        p.SelectRow();
        EXPECT_EQ(g->row(), 2);
        EXPECT_EQ(g->cellForeColorAt(2, 0), QColor(255, 0, 255));
    }

    indents::frmIndent form;
    Keyboard::activate(&form);
    Keyboard::pressButton(&form, "cmdAdd");
    ui::FlexGrid* fg = form.grid();
    Keyboard::focusOn(fg);
    // Closed with the close box: nothing added.
    script().onModal("frmAutoOrder", [](QDialog* d) {
        auto* p = static_cast<indents::frmAutoOrder*>(d);
        p->grid()->setRow(1);
        p->SelectRow();
        d->close();
        return d->result();
    });
    Keyboard::press(Qt::Key_F10);
    EXPECT_EQ(fg->rows(), 2);
    EXPECT_EQ(fg->textMatrix(1, indents::frmIndent::ColCode), "");

    // T1 marked before N1: they come in the order of the list.
    script().onModal("frmAutoOrder", [](QDialog* d) {
        auto* p = static_cast<indents::frmAutoOrder*>(d);
        for (int r : {2, 1}) {
            p->grid()->setRow(r);
            p->SelectRow();
        }
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    Keyboard::press(Qt::Key_F10);
    EXPECT_EQ(script().pendingAnswers(), 0);
    ASSERT_EQ(fg->rows(), 4);
    EXPECT_EQ(fg->textMatrix(1, indents::frmIndent::ColCode), "N1");
    EXPECT_EQ(fg->textMatrix(1, indents::frmIndent::ColName), "GAUZE");
    EXPECT_EQ(fg->textMatrix(1, indents::frmIndent::ColQty), "");
    EXPECT_EQ(fg->textMatrix(1, indents::frmIndent::ColRate), "15");
    EXPECT_EQ(fg->textMatrix(2, indents::frmIndent::ColCode), "T1");
    EXPECT_EQ(fg->textMatrix(3, indents::frmIndent::ColCode), "");
}
