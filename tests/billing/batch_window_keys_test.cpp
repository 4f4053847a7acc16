// The batch window of a sale line worked from the keyboard: Down moves the
// cursor over the batches, Enter marks the one the clerk stops on (and
// unmarks it again), F5 takes the marked batches.
#include "bill_fixture.h"

#include "Keyboard.h"
#include "billing/frmentbatchw.h"
#include "platform/ui/FlexGrid.h"

#include <QTableView>

using namespace billtest;
using vqtest::Keyboard;

TEST_F(BillSaveTest, BatchWindowIsWorkedByDownEnterAndF5)
{
    // With the batch column shown, and hidden (no caption set for it).
    for (const char* caption : {"Batch", ""}) {
        SCOPED_TRACE(caption);
        setSetting("syiscodefl1", caption);
        QList<billing::clsbatchwise> batches;
        for (int i = 1; i <= 3; ++i) {
            billing::clsbatchwise b;
            b.Icode = QStringLiteral("I1");
            b.codefld1 = QStringLiteral("B%1").arg(i);
            b.bal = 10 * i;
            b.Sno = i;
            batches << b;
        }
        billing::frmentbatchw f;
        f.collbatch = &batches;
        f.Icode = QStringLiteral("I1");
        f.load();
        Keyboard::activate(&f);
        ui::FlexGrid& g = *f.MSHFlexGrid1;
        ASSERT_EQ(Keyboard::focused(), g.view()) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(g.row(), 1);
        Keyboard::press(Qt::Key_Down);
        Keyboard::press(Qt::Key_Down);
        EXPECT_EQ(g.row(), 3);
        Keyboard::enter();                 // B3 marked
        Keyboard::press(Qt::Key_Up);
        EXPECT_EQ(g.row(), 2);
        Keyboard::enter();                 // B2 marked,
        Keyboard::enter();                 // and unmarked again
        Keyboard::press(Qt::Key_Up);
        Keyboard::enter();                 // B1 marked
        EXPECT_EQ(g.textMatrix(2, 11).trimmed(), "");
        Keyboard::press(Qt::Key_F5);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(batches[0].sel);
        EXPECT_FALSE(batches[1].sel);
        EXPECT_TRUE(batches[2].sel);
    }
}
