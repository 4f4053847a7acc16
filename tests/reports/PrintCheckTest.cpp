// The print check itself: a row that runs past its table's ruler is a
// fault, one that keeps within it is not.
#include "PrintCheck.h"

#include <gtest/gtest.h>

TEST(PrintCheck, RowsPastTheirRulerAreFaults)
{
    const QString table = QStringLiteral("--------------\n"
                                         "No|Item |Amount\n"
                                         "--------------\n"
                                         " 1|A    | 4.00|\n"
                                         "  |     |  12.00 |\n"
                                         " 2|B    |18.00|\n");
    const QStringList faults = vqtest::printFaultsInTextPrint(table);
    ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("line 5: 18 characters wide against a table of 15")))
        << faults[0].toStdString();
    // Rows with the closing rule of a table whose caption has one fit it.
    EXPECT_TRUE(vqtest::printFaultsInTextPrint(QStringLiteral("--------------\n"
                                                              "No|Item |Amount|\n"
                                                              "--------------\n"
                                                              " 1|A    |  4.00|\n"))
                    .isEmpty());
    // Printer codes do not count: ESC G and ESC C with its page length byte.
    EXPECT_EQ(vqtest::withoutPrinterCodes(QStringLiteral("\x1b" "C(\x1bGNo\x1bH|\f\n")), QStringLiteral("No|\n"));
}
