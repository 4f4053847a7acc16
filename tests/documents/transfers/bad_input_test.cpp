// Rates and amounts no clerk means on every transfer save, and a save
// repeated with the document it made: refused with a message, one document.
#include "transfers_fixture.h"

#include "documents/transfers/transfers.h"

#include <limits>

using namespace transfertest;

TEST_F(TransferTest, TransferSavesRefuseRatesAndAmountsNoClerkMeans)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double qty;
        double rate;
        const char* says;
    };
    const QList<Case> cases = {{1, -10, "must be a number not below zero"}, {1, nan, "must be a number not below zero"},
                               {1, inf, "must be a number not below zero"}, {1, 1e12, "must be a number not below zero"},
                               {10, 2e11, "Amount of item 'N1' is too large"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("qty " + std::to_string(c.qty) + " rate " + std::to_string(c.rate));
        for (bool direct : {false, true}) {
            const auto r = direct ? transfers::saveApprovedIssue(header("SI", "S2"), {line("N1", c.qty, c.rate)}, true)
                                  : transfers::savePendingTransfer(header("SI", "S2"), {line("N1", c.qty, c.rate)}, true);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        }
    }
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_DOUBLE_EQ(stock("S1", "N1"), 20);
}

// Called again with the number it gave (a repeated command), each save
// refuses it as new and rewrites it as an edit: never a second document.
TEST_F(TransferTest, TransferSaveRepeatedWithItsDocumentMakesOneDocument)
{
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "approved issue" : "pending issue");
        auto save = [&](transfers::TransferHeader h, bool isNew) {
            return direct ? transfers::saveApprovedIssue(h, {line("N1", 3, 2)}, isNew)
                          : transfers::savePendingTransfer(h, {line("N1", 3, 2)}, isNew);
        };
        transfers::TransferHeader h = header("SI", "S2");
        const auto first = save(h, true);
        ASSERT_TRUE(first.ok) << first.message.toStdString();
        h.billNo = first.billNo;
        EXPECT_FALSE(save(h, true).ok);
        const auto edit = save(h, false);
        EXPECT_TRUE(edit.ok) << edit.message.toStdString();
        EXPECT_EQ(edit.billNo, first.billNo);
    }
    EXPECT_EQ(count("VQStore_SBillDoc", "tc = 'SI'"), 1);
    EXPECT_EQ(count("StoreBill", "tc = 'SI'"), 1);
    EXPECT_DOUBLE_EQ(stock("S1", "N1"), 17);
}
