// Tags of received units: count, codes, receipt movements, repeated
// approvals, two lines of one item and batch, and failures that leave nothing.
#include "store_fixture.h"

#include "platform/vb/VbError.h"
#include "store/tags/itemtags.h"

using namespace storetest;

TEST(TagCount, QuantityRoundsHalfToEvenAndFitsBeyondSixteenBits)
{
    const std::pair<double, int> cases[] = {{0, 0}, {0.5, 0}, {-3, 0}, {1, 1}, {1.5, 2}, {2.4, 2}, {2.5, 2},
                                            {2.6, 3}, {3.5, 4}, {32767, 32767}, {32768, 32768}, {40000.4, 40000}};
    for (const auto& [qty, n] : cases)
        EXPECT_EQ(first::tagCountFor(qty), n) << qty;
    try {
        first::tagCountFor(1e12);
        ADD_FAILURE() << "no overflow";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

TEST_F(StoreTest, ReceiptLineGetsOneTagPerUnitWithReceiptMovement)
{
    EXPECT_EQ(first::createItemTags("T1", "GRN1", "B1", 2.5, "PU", 1, QDate(2024, 4, 3)), 2);
    EXPECT_EQ(tagsOf("GRN1"), QStringList({"TG00000002", "TG00000003"}));
    EXPECT_EQ(conn().scalar("select Value from COUNTER where Name = 'TAG'").toString(), "TG00000003");
    EXPECT_EQ(rows("select code, icode, purBillno, Batchno, sessionID, isPrinted from Store_ItemTag order by code"),
              QStringList({"TG00000002|T1|GRN1|B1|SES1|0", "TG00000003|T1|GRN1|B1|SES1|0"}));
    EXPECT_EQ(rows("select tagcode, icode, storeBillno, Batchno, tc, ri, sessionID, Gcode, reason, Sno from "
                   "Store_ItemTagTr order by tagcode"),
              QStringList({"TG00000002|T1|GRN1|B1|PU|1|SES1|S1|<null>|<null>",
                           "TG00000003|T1|GRN1|B1|PU|1|SES1|S1|<null>|<null>"}));
    EXPECT_EQ(balance("TG00000002"), 1);

    // The same line again adds nothing; untagged items and nothing-to-count
    // quantities add nothing either.
    EXPECT_EQ(first::createItemTags("T1", "GRN1", "B1", 5, "PU", 1, QDate(2024, 4, 3)), 0);
    EXPECT_EQ(first::createItemTags("N1", "GRN1", "B1", 5, "PU", 1, QDate(2024, 4, 3)), 0);
    EXPECT_EQ(first::createItemTags("N2", "GRN1", "B1", 5, "PU", 1, QDate(2024, 4, 3)), 0);
    EXPECT_EQ(first::createItemTags("T2", "GRN1", "B1", 0.5, "PU", 1, QDate(2024, 4, 3)), 0);
    EXPECT_EQ(count("Store_ItemTag"), 2);
}

// Two lines of one item and batch each get their tags; approving the whole
// receipt again adds none. A purchase return creates none.
TEST_F(StoreTest, ReceiptWithRepeatedItemAndBatchTagsEveryLineOnce)
{
    const QList<first::ReceiptLine> lines = {{"T1", "B1", 2, QDate(2024, 4, 3)},
                                             {"N1", "B1", 4, QDate(2024, 4, 3)},
                                             {"t1 ", "b1", 3, QDate(2024, 4, 3)},
                                             {"T2", "B9", 1, QDate(2024, 4, 3)}};
    EXPECT_EQ(first::createReceiptTags("GRN7", "pu ", lines), 6);
    EXPECT_EQ(tagsOf("GRN7").size(), 5);
    EXPECT_EQ(first::createReceiptTags("GRN7", "PU", lines), 0);
    EXPECT_EQ(count("Store_ItemTag"), 6);
    EXPECT_EQ(first::createReceiptTags("PR7", "PR", lines), 0);
    EXPECT_EQ(count("Store_ItemTagTr", "tc = 'PU'"), 6);
}

// A failure on a later line takes back every tag, movement and counter value
// of the approval, whether the routine ran alone or in the caller's transaction.
TEST_F(StoreTest, FailedTagCreationLeavesNothing)
{
    const QList<first::ReceiptLine> lines = {{"T1", "B1", 2, QDate(2024, 4, 3)}, {"T2", "B2", 3, QDate(2024, 4, 3)}};
    // The second line's movements cannot be written.
    if (vqtest::onPostgres()) {
        conn().execute("create or replace function vq_fail() returns trigger language plpgsql as "
                       "$$ begin if new.icode = 'T2' then raise exception 'forced failure'; end if; return new; end $$");
        conn().execute("create trigger vq_fail before insert on Store_ItemTagTr for each row execute function vq_fail()");
    } else {
        conn().execute("create trigger vq_fail before insert on Store_ItemTagTr when new.icode = 'T2' "
                       "begin select raise(abort, 'forced failure'); end");
    }
    EXPECT_THROW(first::createReceiptTags("GRN1", "PU", lines), vb::Error);
    EXPECT_EQ(count("Store_ItemTag"), 0);
    EXPECT_EQ(count("Store_ItemTagTr"), 0);
    EXPECT_EQ(conn().scalar("select Value from COUNTER where Name = 'TAG'").toString(), "TG00000001");

    {
        db::Transaction outer(conn());
        conn().execute("insert into Store_Returnmast (StoreBillno, tc, ri, Vdate) values ('X1', 'RB', 1, '2024-04-01')");
        EXPECT_THROW(first::createReceiptTags("GRN1", "PU", lines), vb::Error);
        // The caller decides: it gives up the whole approval.
    }
    EXPECT_EQ(count("Store_ItemTag") + count("Store_Returnmast"), 0);

    // Without the counter row: error 1122, nothing written.
    conn().execute("delete from COUNTER");
    try {
        first::createItemTags("T1", "GRN2", "B1", 2, "PU", 1, QDate(2024, 4, 3));
        ADD_FAILURE() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 1122);
        EXPECT_EQ(e.description(), "No counter definition for (TAG).");
    }
    EXPECT_EQ(count("Store_ItemTag"), 0);
}

TEST_F(StoreTest, ItemTagViewIsCreatedAndRecreated)
{
    EXPECT_FALSE(first::itemTagViewExists());
    first::createItemTags("T1", "GRN1", "B1", 1, "PU", 1, QDate(2024, 4, 3));
    conn().execute("insert into Store_ItemTag (code, icode, purBillno, Batchno, lastmod, sessionID, isPrinted) "
                   "values ('TG99', 'GONE', 'GRN1', 'B1', '2024-04-03', 'S', 0)");
    first::createItemTagView(false);
    ASSERT_TRUE(first::itemTagViewExists());
    first::createItemTagView(true);
    first::createItemTagView(false);
    EXPECT_EQ(rows("select Code, Name, PurchaseSno, batchno, isPrinted from ViewStoreItemTag order by Code"),
              QStringList({"TG00000002|INSULIN PEN|GRN1|B1|0", "TG99|<null>|GRN1|B1|0"}));
}
