#pragma once
// New indents and purchase orders typed by keys up to their grids.
#include "GridKeys.h"
#include "Keyboard.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace indentstest {

// A new store indent by keys up to its grid: Alt+A, indent to S2, the
// cursor on the first line's Code cell; the grid it stands in.
inline ui::FlexGrid* startStoreIndent(indents::frmIndent& form)
{
    using vqtest::Keyboard;
    form.tc = "II";
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    form.findChild<QLineEdit*>("txtIndTo")->setFocus();
    Keyboard::type("S2");
    ui::FlexGrid* fg = form.grid();
    fg->setRowCol(1, indents::frmIndent::ColCode);
    fg->setFocus();
    return fg;
}

// A new purchase order: Alt+A, the supplier, then two lines (I1 and N1)
// with the quantity given; the cursor ends on the new line's Code cell.
inline void typeTwoOrderLines(indents::frmPurchaseOrder& form, const char* qty)
{
    using indents::ucPurchaseOrder;
    using vqtest::Keyboard;
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ucPurchaseOrder* uc = form.control();
    ASSERT_TRUE(uc->editing());
    for (int i = 0; i < 8 && Keyboard::focusPath().section('/', -1) != "txtcno"; ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtcno") << Keyboard::focusPath().toStdString();
    Keyboard::type("SUPP");
    ui::FlexGrid* fg = uc->grid();
    for (int i = 0; i < 10 && Keyboard::focused() != fg->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
    for (const char* code : {"I1", "N1"}) {
        vqtest::clerkPause();
        Keyboard::typeEnter(code);
        ASSERT_EQ(fg->col(), int(ucPurchaseOrder::ColQty));
        Keyboard::typeEnter(qty);
        const int r = fg->row();
        while (fg->row() == r && fg->col() != ucPurchaseOrder::ColCode)
            Keyboard::enter(), Keyboard::enter();
    }
    ASSERT_EQ(fg->row(), 3);
}

} // namespace indentstest
