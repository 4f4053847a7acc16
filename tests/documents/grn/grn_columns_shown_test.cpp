// The GRN's grid shows a figure whole and brings every column the cursor
// reaches into its window: a rate of 2,500.75 is never cut to "2500...".
#include "grn_fixture.h"

#include "GridKeys.h"
#include "common/text.h"
#include "documents/grn/grndocument.h"

namespace grntest {
namespace {

TEST_F(GrnTest, AFigureIsShownWholeAndEveryColumnTheCursorReachesIsInTheWindow)
{
    const int r = newWithN1Keyed();
    vqtest::Keyboard::typeEnter("1000");
    const int rateWidth = grid()->colWidth(ucGRN::colRate);
    grid()->setRowCol(r, ucGRN::colRate);
    vqtest::Keyboard::typeEnter("2500.75");
    ASSERT_EQ(common::toDouble(grid()->textMatrix(r, ucGRN::colRate)), 2500.75) << messages().join("|").toStdString();
    for (int col : {int(ucGRN::colQty), int(ucGRN::colRate), int(ucGRN::colAmount)}) {
        SCOPED_TRACE(col);
        vqtest::cellByKeys(grid(), r, col);
        EXPECT_TRUE(vqtest::cellShownWhole(grid(), r, col)) << grid()->textMatrix(r, col).toStdString();
    }
    // Only the screen widens: the width the prints and a saved layout read stays.
    EXPECT_EQ(grid()->colWidth(ucGRN::colRate), rateWidth);
    // Right to the last shown column, then back Home: each cell in the window.
    vqtest::cellByKeys(grid(), r, ucGRN::colCode);
    for (int col = ucGRN::colCode; col <= ucGRN::colPoNo; ++col)
        if (grid()->colWidth(col) > 0) {
            SCOPED_TRACE(col);
            vqtest::cellByKeys(grid(), r, col);
            EXPECT_EQ(grid()->col(), col);
            EXPECT_TRUE(vqtest::cellShownWhole(grid(), r, col)) << grid()->textMatrix(r, col).toStdString();
        }
}

} // namespace
} // namespace grntest
