// Return of used medicine: the tag check, numbering by store, lines, refusals
// and failures that leave nothing.
#include "store_fixture.h"

#include "store/tags/itemtags.h"
#include "store/tags/usedreturn.h"

using namespace storetest;

namespace {

// Every test starts with two units that can come back, TG00000002 and TG00000003, one issued and
// already back, TG00000004, and one never issued, TG00000005. The refusals below rest on this
// split.
class UsedReturnTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        first::createItemTags("T1", "GRN1", "B1", 4, "PU", 1, QDate(2024, 4, 1));   // TG00000002 .. 05
        first::saveTagMovements({{"T1", "B1", "TG00000002", -1}, {"T1", "B1", "TG00000003", -1},
                                 {"T1", "B1", "TG00000004", -1}},
                                "IP", "IP01", "", QDate(2024, 4, 2));
        first::saveTagMovements({{"T1", "B1", "TG00000004", 1}}, "RR", "RR01", "", QDate(2024, 4, 3));
    }
    // Builds an unsaved return with one line for each tag given. Item and batch come from the tag
    // check, but its verdict is ignored, so blank, repeated or refused tags still become lines and
    // reach saveUsedReturn. The number stays empty until the save fills it in.
    first::UsedReturnDoc doc(const QStringList& tags)
    {
        first::UsedReturnDoc d;
        d.date = QDate(2024, 4, 10);
        d.user = gUserName;
        d.remarks = "ward 2";
        for (const QString& t : tags) {
            const first::TagCheck c = first::checkUsedReturnTag(t);
            d.lines << first::UsedReturnLine{t, c.icode, QString(), c.batchNo};
        }
        return d;
    }
};

} // namespace

TEST_F(UsedReturnTest, TagCheckAcceptsOnlyIssuedUnitsNotYetBack)
{
    const first::TagCheck ok = first::checkUsedReturnTag(" tg00000002 ");
    EXPECT_TRUE(ok.accepted());
    EXPECT_EQ(ok.code + "|" + ok.icode + "|" + ok.batchNo, "TG00000002|T1|B1");
    EXPECT_EQ(first::checkUsedReturnTag("TG00000005").message, first::kNotIssued);
    EXPECT_EQ(first::checkUsedReturnTag("TG00000004").message,
              "Item has already been issued under Sno IP01\r\nItem has already been received under Sno  RR01\r\n");
    EXPECT_EQ(first::checkUsedReturnTag("NOPE").message, first::kNoSuchTag);
    EXPECT_EQ(first::checkUsedReturnTag("x'; drop table Store_ItemTag; --").message, first::kNoSuchTag);
    // The second argument holds the tags already chosen; they too are matched without regard to
    // case or outer spaces.
    EXPECT_EQ(first::checkUsedReturnTag("TG00000002", {"tg00000002 "}).message, first::kChosenTwice);
}

TEST_F(UsedReturnTest, SaveNumbersByStoreAndWritesOneMovementPerLine)
{
    // The blank line in the middle is skipped and takes no serial: the two tags are stored with
    // Sno 1 and 2, not 1 and 3.
    first::UsedReturnDoc d = doc({"TG00000002", "", "TG00000003"});
    ASSERT_TRUE(first::saveUsedReturn(d));
    EXPECT_EQ(d.number, "RET0000001");
    EXPECT_EQ(shownTexts(), QStringList({"Saved successfully"}));
    EXPECT_EQ(rows("select StoreBillno, tc, ri, remarks, Gcode, username from Store_Returnmast"),
              QStringList({"RET0000001|RB|1|ward 2|S1|tester"}));
    EXPECT_EQ(rows("select tagcode, icode, Batchno, tc, ri, Gcode, Sno, reason from Store_ItemTagTr where storeBillno = "
                   "'RET0000001' order by Sno"),
              QStringList({"TG00000002|T1|B1|RB|1|S1|1|<null>", "TG00000003|T1|B1|RB|1|S1|2|<null>"}));

    // Another store's series does not count; the next return of S1 follows on.
    conn().execute("insert into Store_Returnmast (StoreBillno, tc, ri, Gcode, Vdate) values ('RET0000009', 'RB', 1, 'S2', "
                   "'2024-04-01')");
    first::createItemTags("T2", "GRN2", "B2", 1, "PU", 1, QDate(2024, 4, 1));
    first::saveTagMovements({{"T2", "B2", "TG00000006", -1}}, "IP", "IP02", "", QDate(2024, 4, 2));
    first::UsedReturnDoc d2 = doc({"TG00000006"});
    ASSERT_TRUE(first::saveUsedReturn(d2));
    // Counting the row of S2 would give RET0000010 here.
    EXPECT_EQ(d2.number, "RET0000002");

    first::UsedReturnDoc shown;
    ASSERT_TRUE(first::loadUsedReturn("RET0000001", shown));
    ASSERT_EQ(shown.lines.size(), 2);
    // doc() left the item name empty, so the name seen here is found by the load.
    EXPECT_EQ(shown.lines[1].tagCode + "|" + shown.lines[1].itemName, "TG00000003|INSULIN PEN");
    EXPECT_EQ(shown.date, QDate(2024, 4, 10));
    // RET0000009 of S2 is left out of the list, and below it is not offered as the one after
    // RET0000002.
    EXPECT_EQ(first::usedReturnNumbers(), QStringList({"RET0000001", "RET0000002"}));
    EXPECT_EQ(first::neighbourUsedReturn("RET0000002", "<"), "RET0000001");
    EXPECT_EQ(first::neighbourUsedReturn("RET0000002", ">"), "");
    EXPECT_EQ(first::neighbourUsedReturn("", ">"), "RET0000001");
}

// Refusals write nothing: no line, a tag on two lines, a tag returned since
// it was typed, no prefix for the store, an unknown tag on a later line.
TEST_F(UsedReturnTest, RefusedOrFailedSaveWritesNothing)
{
    const long moves = count("Store_ItemTagTr");
    struct Case {
        QStringList tags;
        QStringList texts;
    };
    // In the first case both lines are blank and count as no item. In the second the two spellings
    // are one tag, and the message quotes the repeated line as it was typed.
    const Case cases[] = {
        {{"", " "}, {"Please enter atleast one item"}},
        {{"TG00000002", "tg00000002"}, {"tg00000002: " + first::kChosenTwice, "Bill Not saved"}},
    };
    for (const Case& k : cases) {
        script().clearRecords();
        first::UsedReturnDoc d = doc(k.tags);
        EXPECT_FALSE(first::saveUsedReturn(d));
        EXPECT_EQ(shownTexts(), k.texts);
    }
    // Returned by someone else after it was typed.
    first::UsedReturnDoc late = doc({"TG00000003"});
    // Both documents are built before either is saved, so the tag check passed for both; only a
    // fresh check during the save can refuse the later one.
    first::UsedReturnDoc other = doc({"TG00000003"});
    ASSERT_TRUE(first::saveUsedReturn(other));
    script().clearRecords();
    EXPECT_FALSE(first::saveUsedReturn(late));
    // value(1) gives an empty string when fewer than two messages came, so a missing message fails
    // the comparison instead of stopping the run.
    EXPECT_EQ(shownTexts().value(1), "Bill Not saved");
    EXPECT_EQ(count("Store_Returnmast"), 1);
    EXPECT_EQ(count("Store_ItemTagTr"), moves + 1);

    // REV holds the prefix of the store's return numbers. TG00000002 is still out, so the empty
    // prefix alone causes this refusal.
    conn().execute("update VqStore set REV = '' where code = 'S1'");
    script().clearRecords();
    first::UsedReturnDoc noPrefix = doc({"TG00000002"});
    EXPECT_FALSE(first::saveUsedReturn(noPrefix));
    EXPECT_EQ(shownTexts(), QStringList({"Please set the Starting No from Store Group", "Transaction No cannot be left blank",
                                         "Bill Not saved"}));

    conn().execute("update VqStore set REV = 'RET' where code = 'S1'");
    first::UsedReturnDoc unknownLater = doc({"TG00000002"});
    // Appended by hand, without the tag check, behind a line that is good by itself. The unchanged
    // counts below show that neither the head nor the first line's movement stays when a later
    // line fails.
    unknownLater.lines << first::UsedReturnLine{"TG00000002X", QString(40, 'Z'), "", ""};
    script().clearRecords();
    EXPECT_FALSE(first::saveUsedReturn(unknownLater));
    EXPECT_EQ(count("Store_Returnmast"), 1);
    EXPECT_EQ(count("Store_ItemTagTr"), moves + 1);
}
