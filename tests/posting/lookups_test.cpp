// The settings getter and the item price lookups.
#include "posting_fixture.h"

#include "posting/lookups.h"

using namespace postingtest;

TEST_F(PostingTest, SettingsGetter)
{
    setSetting("syisXX", "N");
    setSetting("syisBlank", "   ");
    QStringList used;
    // Names match without regard to case.
    EXPECT_EQ(vqCOMMON::getTunVal("SYISxx", "Y", &used), "N");
    // A blank value gives way to a default, but comes back unchanged when the default is empty.
    EXPECT_EQ(vqCOMMON::getTunVal("syisblank", "Y", &used), "Y");
    EXPECT_EQ(vqCOMMON::getTunVal("syisblank", "", &used), "   ");
    EXPECT_EQ(vqCOMMON::getTunVal("missing", "N", &used), "N");
    EXPECT_EQ(vqCOMMON::getTunVal("missing", "", &used), "");
    // Each call that finds a setting adds the name as the caller spelled it, repeats included;
    // missing ones add nothing.
    EXPECT_EQ(used, (QStringList{"SYISxx", "syisblank", "syisblank"}));
}

TEST_F(PostingTest, ItemPriceByBatchAndRateKind)
{
    conn().execute("update MediMast set mrp = 50, rate = 30, prate = 20 where code = 'I1'");
    conn().execute("update MediMast set mrp = 0, rate = 30, prate = 0 where code = 'I2'");
    QString tc;
    ItemLines grn{line("GR1", "PU", "R", "I1", 1), line("GR1", "PU", "R", "I1", 1)};
    grn[0].codefld1 = grn[1].codefld1 = "B7";
    grn[0].MRP = 120;
    grn[1].MRP = 125;
    ASSERT_TRUE(vqCOMMON::postItemVoucher(grn, tc));

    // Batch B7 gives 125 from the posted lines, not 120. Unknown batch B8 falls back to the
    // master's mrp, 50. Without a batch, " pr " is trimmed and matched in any case to give prate
    // 20, and I2, whose mrp and prate are zero, falls back to rate 30.
    struct Case {
        const char *batch, *item, *tc;
        double price;
    } cases[] = {
        {"B7", "I1", "PU", 125}, {"B7", "I1", "SA", 125}, {"B8", "I1", "RS", 50},  {"B7", "I1", "DR", 0},
        {"B7", "I1", "PR", 0},   {"B7", "I1", "II", 0},   {"", "I1", " pr ", 20},   {"", "I2", "PR", 30},
        {"", "I2", "SI", 30},    {"", "I1", "DR", 30},    {"", "I1", "IR", 30},     {"", "NONE", "SI", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(vqCOMMON::getItemMrp(c.batch, c.item, c.tc), c.price) << c.batch << "/" << c.item << "/" << c.tc;
}
