// The purchase order's grid brings every column the cursor reaches into its
// window: the Tax% past the grid's right edge is seen when the cursor is on
// it, and its figure is shown whole.
#include "indents_fixture.h"

#include "GridKeys.h"
#include "common/text.h"
#include "Keyboard.h"
#include "order_by_keys.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"

using namespace indentstest;
using indents::ucPurchaseOrder;

TEST_F(IndentsTest, EveryOrderColumnTheCursorReachesIsInTheWindow)
{
    indents::frmPurchaseOrder form;
    typeTwoOrderLines(form, "2");
    if (HasFatalFailure())
        return;
    ui::FlexGrid* fg = form.control()->grid();
    vqtest::cellByKeys(fg, 1, ucPurchaseOrder::ColTax);
    ASSERT_EQ(fg->col(), int(ucPurchaseOrder::ColTax));
    vqtest::Keyboard::typeEnter("12.5");
    EXPECT_EQ(common::toDouble(fg->textMatrix(1, ucPurchaseOrder::ColTax)), 12.5) << script().messages().join("|").toStdString();
    for (int col = 0; col < fg->cols(); ++col)
        if (fg->colWidth(col) > 0) {
            SCOPED_TRACE(col);
            vqtest::cellByKeys(fg, 1, col);
            ASSERT_EQ(fg->col(), col);
            EXPECT_TRUE(vqtest::cellShownWhole(fg, 1, col)) << fg->textMatrix(1, col).toStdString();
        }
}
