// Every golden text print of this folder keeps its rows within their
// columns and ruler.
#include "PrintCheck.h"

#include <gtest/gtest.h>

TEST(GoldenPrints, EachKeepsItsRowsWithinColumnsAndRuler)
{
    EXPECT_EQ(vqtest::goldenFolderPrintFaults(QStringLiteral(VQ_TEST_SOURCE_DIR)), QStringList());
}
