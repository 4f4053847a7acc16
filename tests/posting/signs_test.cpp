// The sign functions of the billing base's codes.
#include "posting_fixture.h"

#include "posting/signs.h"

using namespace postingtest;

TEST_F(PostingTest, SignFunctions)
{
    // Each value goes through both functions, so a code of one kind must give 0 in the other; " S
    // " and " d " show that blanks and case don't matter.
    struct Case {
        QVariant value;
        short ri, drcr;
    } cases[] = {
        {"r", 1, 0}, {" S ", 1, 0}, {"i", -1, 0}, {"X", 0, 0}, {"O", 0, 0}, {"", 0, 0},
        {QVariant(), 0, 0}, {" d ", 0, 1}, {"c", 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(common::riSign(c.value), c.ri) << c.value.toString().toStdString();
        EXPECT_EQ(common::drcrSign(c.value), c.drcr) << c.value.toString().toStdString();
    }
    // The loop already passed a null to drcrSign; clearing makes the record read below this call's
    // own.
    script().clearRecords();
    EXPECT_EQ(common::drcrSign(QVariant()), 0);
    // The null leaves nothing between the two blanks.
    EXPECT_EQ(script().records().back().text, "drcr  not defined ");
    EXPECT_EQ(script().records().back().icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(common::tcSign("pu"), 1);
    EXPECT_EQ(common::tcSign("sa"), -1);
    EXPECT_EQ(common::tcSign(" SR"), 1);
    EXPECT_EQ(common::tcSign("CS"), 0);
    EXPECT_EQ(script().records().back().text, "TC CS not defined ");
}
