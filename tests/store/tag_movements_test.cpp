// Movements of documents and the tag choice check.
#include "store_fixture.h"

#include "platform/vb/VbError.h"
#include "store/tags/itemtags.h"

using namespace storetest;

namespace {

class TagMoveTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        first::createItemTags("T1", "GRN1", "B1", 6, "PU", 1, QDate(2024, 4, 1));   // TG00000002 .. 07
    }
    void move(const QString& tag, const QString& doc, const QString& tc, int ri)
    {
        conn().execute("insert into Store_ItemTagTr (tagcode, icode, storeBillno, Batchno, tc, ri, sessionID, Gcode, Bdate) "
                       "values (?, 'T1', ?, 'B1', ?, ?, 'S', 'S1', '2024-04-05')",
                       {tag, doc, tc, ri});
    }
    first::TagCheck check(const QString& typed, const QString& tc, const QString& sno = {}, const QString& docTc = {},
                          const QStringList& elsewhere = {})
    {
        return first::checkTagChoice(typed, "T1", "B1", tc, sno, docTc, elsewhere);
    }
};

} // namespace

// Saving replaces the movements of that document and code only; codes are
// stored trimmed, and an empty choice leaves the document without movements.
TEST_F(TagMoveTest, SaveReplacesOnlyTheDocumentsOwnMovements)
{
    move("TG00000004", "D1", "RR", 1);   // another code's document with the same number
    const TagItems first = {{"T1", "B1", " tg00000002 ", -1}, {"T1", "B1", "TG00000003", -1}};
    first::saveTagMovements(first, "IP", "D1", "ward 3", QDate(2024, 4, 5));
    first::saveTagMovements({{"T1", "B1", "TG00000003", -1}}, "IP", "D1", "again", QDate(2024, 4, 6));
    EXPECT_EQ(rows("select tagcode, tc, ri, reason, Sno from Store_ItemTagTr where storeBillno = 'D1' order by tc, tagcode"),
              QStringList({"TG00000003|IP|-1|again|<null>", "TG00000004|RR|1|<null>|<null>"}));
    EXPECT_EQ(first::loadTagMovements("IP", "D1").size(), 1);
    first::saveTagMovements({}, "IP", "D1", "", QDate(2024, 4, 6));
    EXPECT_EQ(count("Store_ItemTagTr", "storeBillno = 'D1'"), 1);

    const TagItems saved = {{"T1", "B1", "tg00000002", -1}};
    first::saveTagMovements(saved, "IP", "D2", "", QDate(2024, 4, 5));
    EXPECT_EQ(rows("select tagcode from Store_ItemTagTr where storeBillno = 'D2'"), QStringList({"tg00000002"}));
}

TEST_F(TagMoveTest, TagChosenTwiceInOneDocumentIsRefused)
{
    first::saveTagMovements({{"T1", "B1", "TG00000002", -1}}, "IP", "D1", "", QDate(2024, 4, 5));
    const TagItems twice = {{"T1", "B1", "TG00000005", -1}, {"T1", "B1", " tg00000005", -1}};
    EXPECT_THROW(first::saveTagMovements(twice, "IP", "D1", "", QDate(2024, 4, 5)), vb::Error);
    EXPECT_EQ(rows("select tagcode from Store_ItemTagTr where storeBillno = 'D1'"), QStringList({"TG00000002"}));

    // The choice refuses it as soon as it is typed on a second row or line,
    // and OK keeps a code typed twice once.
    const first::TagCheck c = check("tg00000005 ", "", "", "", {"TG00000005"});
    EXPECT_FALSE(c.accepted());
    EXPECT_EQ(c.message, first::kChosenTwice);
    TagItems coll = {{"T2", "B7", "TG00000077", -1}, {"T1", "B1", "OLD", -1}};
    first::replaceLineTags(coll, "t1", "b1 ", "", {"TG00000005", "", " tg00000005", "TG00000006 "});
    ASSERT_EQ(coll.size(), 3);
    EXPECT_EQ(coll[1].TagNo, "TG00000005");
    EXPECT_EQ(coll[2].TagNo, "TG00000006");
    EXPECT_EQ(coll[2].ri, -1);
    EXPECT_EQ(first::tagsOfOtherLines(coll, "T1", "B1"), QStringList({"TG00000077"}));
    first::replaceLineTags(coll, "T1", "B1", "RR", {});
    EXPECT_EQ(coll.size(), 1);
}

TEST_F(TagMoveTest, ChoiceCheckFollowsTheTagsHistory)
{
    // 02 received; 03 issued; 04 issued and returned; 05 purchase-returned;
    // 06 issued and its used unit returned; 07 received.
    move("TG00000003", "IP01", "IP", -1);
    move("TG00000004", "IP02", "IP", -1);
    move("TG00000004", "RR01", "RR", 1);
    move("TG00000005", "PR01", "PR", -1);
    move("TG00000006", "IP03", "IP", -1);
    move("TG00000006", "RB01", "RB", 1);
    conn().execute("insert into Store_ItemTag (code, icode, purBillno, Batchno, lastmod, sessionID, isPrinted) "
                   "values ('TG00000099', 'T1', 'GRN9', 'B1', '2024-04-01', 'S', 0)");   // no movement
    struct Case {
        const char* typed;
        const char* tc;
        const char* sno;
        bool accepted;
        QString message;
    };
    const Case cases[] = {
        {" tg00000002 ", "", "", true, ""},
        {"TG00000002", "RR", "", false, first::kNotIssued},
        {"TG00000003", "", "", false, "Item has already been issued under Sno IP01\r\n"},
        {"TG00000003", "RR", "", true, ""},
        {"TG00000003", "", "IP01", true, ""},   // editing the issue itself
        {"TG00000004", "", "", true, ""},
        {"TG00000005", "", "", false, "Item has already been Returned under Sno  PR01\r\n"},
        {"TG00000006", "RR", "", false, "Item has already been issued under Sno IP03\r\nItem has already been received under Sno RB01\r\n"},
        {"TG00000099", "RR", "", true, ""},
        {"TG00000099", "", "", false, first::kNotIssued},
        {"TG12345678", "", "", false, first::kNoSuchTag},
        {"x'; drop table Store_ItemTag; --", "", "", false, first::kNoSuchTag},
    };
    for (const Case& k : cases) {
        const first::TagCheck c = check(k.typed, k.tc, k.sno);
        EXPECT_EQ(c.accepted(), k.accepted) << k.typed << " " << k.tc;
        EXPECT_EQ(c.message, k.message) << k.typed << " " << k.tc;
    }
    EXPECT_EQ(check(" tg00000002 ", "").code, "TG00000002");
    // A tag of another item or batch is not one of this line's tags.
    EXPECT_EQ(first::checkTagChoice("TG00000002", "T1", "B2", "", "", "").message, first::kNoSuchTag);
    // Only the edited document's own code is skipped: an issue numbered like
    // the return RR01 does not hide the return's movement.
    EXPECT_FALSE(check("TG00000004", "RR", "RR01", "IP").accepted());
    EXPECT_TRUE(check("TG00000004", "RR", "RR01", "RR").accepted());
    EXPECT_EQ(count("Store_ItemTag"), 7);
}
