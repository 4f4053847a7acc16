// The print layout record and its printed columns: load, save in one
// transaction, the unique key, and the column list the check boxes ask for.
#include "LayoutTestEnv.h"

#include "common/text.h"
#include "platform/vb/VbError.h"
#include "prints/layout/ColumnList.h"
#include "prints/layout/PrintLayout.h"
#include "startup/keys_triggers.h"

#include <QSet>

namespace {

using layouttest::LayoutTest;

// A set drops repeats, so a set as large as the field list proves that no column is listed twice.
// The controls come to 132 - 9 = 123: nine fields have an empty control name and are skipped, and
// the rest name distinct controls. A field added to the table has to move these numbers too.
TEST_F(LayoutTest, FieldTableCoversTheEditedColumnsOnce)
{
    QSet<QString> names, controls;
    for (const layouts::LayoutField& f : layouts::layoutFields()) {
        // Upper-casing first makes two spellings of one column that differ only in case count as a
        // repeat.
        names.insert(QString::fromLatin1(f.column).toUpper());
        if (*f.control)
            controls.insert(QString::fromLatin1(f.control));
    }
    EXPECT_EQ(names.size(), 132);
    EXPECT_EQ(layouts::layoutFields().size(), 132);
    EXPECT_EQ(controls.size(), 132 - 9);
    // Every edited column is a column of the table.
    db::Recordset rs;
    // The condition is never true, so no rows come back, but the recordset still carries the
    // table's column names for hasField.
    rs.open(QStringLiteral("select * from storepageset where 1 = 2"), conn(), db::CursorType::Static,
            db::LockType::ReadOnly);
    for (const QString& n : names)
        EXPECT_TRUE(rs.hasField(n)) << n.toStdString();
}

TEST_F(LayoutTest, SaveWritesRowAndColumnsAndReloadsThem)
{
    layouts::PrintLayout l = layouts::loadLayout(QStringLiteral("O"));
    ASSERT_TRUE(l.found);
    EXPECT_EQ(l.columns.size(), 8);
    l.values[QStringLiteral("plength")] = QStringLiteral("40");
    // The apostrophe would end a quoted SQL literal early if the save put the text into its
    // statement unescaped.
    l.values[QStringLiteral("head1")] = QStringLiteral("It's the main store");
    l.values[QStringLiteral("batchno")] = 0;
    l.values[QStringLiteral("groupas")] = QStringLiteral("Grp");
    // Dropping the fourth of the eight loaded columns leaves the seven keys expected after the
    // reload, so a save that only added or updated columns would fail here.
    l.columns.removeAt(3);
    l.columns[0].ln = 1.5;
    l.columns[0].cwidth = 600;
    layouts::saveLayout(l);

    const layouts::PrintLayout back = layouts::loadLayout(QStringLiteral("O"));
    EXPECT_EQ(common::toDouble(back.value(QStringLiteral("plength"))), 40);
    EXPECT_EQ(common::toText(back.value(QStringLiteral("head1"))), QStringLiteral("It's the main store"));
    EXPECT_EQ(common::toDouble(back.value(QStringLiteral("batchno"))), 0);
    // Trimmed so that blanks padding the stored value do not fail the comparison.
    EXPECT_EQ(common::toText(back.value(QStringLiteral("groupas"))).trimmed(), QStringLiteral("Grp"));
    // The columns the form leaves alone keep their start-up values.
    EXPECT_EQ(count(QStringLiteral("select tlines from storepageset where code = 'O'")), 72);
    EXPECT_EQ(count(QStringLiteral("select count(*) from storepageset where code = 'O'")), 1);
    EXPECT_EQ(columnKeys(QStringLiteral("O")),
              (QStringList{"SNO", "ICODE", "DESCRIPTION", "EXPIRY DATE", "RATE", "QTY", "AMOUNT"}));
    EXPECT_DOUBLE_EQ(back.columns[0].ln, 1.5);
    EXPECT_DOUBLE_EQ(back.columns[0].cwidth, 600);
}

TEST_F(LayoutTest, NewCodeIsInsertedAndLongCodesKeepTheirColumns)
{
    // Built from nothing rather than loaded, so there is no row for GRN and the save has to insert
    // one.
    layouts::PrintLayout l;
    l.code = QStringLiteral("GRN");
    l.columns = {{QStringLiteral("SNO"), 600, 0}, {QStringLiteral("QTY"), 600, 2}};
    layouts::saveLayout(l);
    EXPECT_EQ(count(QStringLiteral("select count(*) from storepageset where code = 'GRN'")), 1);
    EXPECT_EQ(count(QStringLiteral("select isWinPrint from storepageset where code = 'GRN'")), 0);
    // The three-letter code is stored whole with its columns.
    EXPECT_EQ(columnKeys(QStringLiteral("GRN")), (QStringList{"SNO", "QTY"}));
    // Guards against the code being cut to two letters on its way into billpos, which would file
    // the columns under GR.
    EXPECT_EQ(count(QStringLiteral("select count(*) from billpos where tc = 'GR'")), 0);
    // The second save updates the one row.
    l.values[QStringLiteral("plength")] = 66;
    layouts::saveLayout(l);
    EXPECT_EQ(count(QStringLiteral("select count(*) from storepageset where code = 'GRN'")), 1);
    EXPECT_EQ(count(QStringLiteral("select plength from storepageset where code = 'GRN'")), 66);
}

TEST_F(LayoutTest, FailedSaveKeepsTheOldLayoutWhole)
{
    // Read before anything is changed, as the list the failed save must leave behind.
    const QStringList before = columnKeys(QStringLiteral("O"));
    refuseColumnKey();
    layouts::PrintLayout l = layouts::loadLayout(QStringLiteral("O"));
    l.values[QStringLiteral("plength")] = 40;
    l.values[QStringLiteral("head1")] = QStringLiteral("changed");
    // BOOM goes in between existing columns, not at the end, so the refused key has ordinary
    // columns on both sides of it.
    l.columns.insert(2, {QStringLiteral("BOOM"), 600, 0});
    EXPECT_THROW(layouts::saveLayout(l), vb::Error);
    // A header row written outside the columns' transaction would read 40 here.
    EXPECT_EQ(count(QStringLiteral("select plength from storepageset where code = 'O'")), 72);
    // QString's == treats null and empty as equal, so this holds whichever of the two toText
    // returns for a head1 that was never set.
    EXPECT_EQ(common::toText(conn().scalar(QStringLiteral("select head1 from storepageset where code = 'O'"))),
              QString());
    EXPECT_EQ(columnKeys(QStringLiteral("O")), before);
}

TEST_F(LayoutTest, DuplicateRowsReadTheFirstAndTheSaveLeavesOne)
{
    // Written before the key existed: a second row of the same code.
    conn().execute(QStringLiteral("insert into storepageset (code, plength, prntgatepass) values ('O', 55, 'Y')"));
    first::ensureLayoutKey(conn());   // duplicates: no key, a log line, start-up goes on
    EXPECT_TRUE(first::layoutKeyPresent(conn()));
    layouts::PrintLayout l = layouts::loadLayout(QStringLiteral("O"));
    l.values[QStringLiteral("items")] = 20;
    layouts::saveLayout(l);
    EXPECT_EQ(count(QStringLiteral("select count(*) from storepageset where code = 'O'")), 1);
    EXPECT_EQ(count(QStringLiteral("select items from storepageset where code = 'O'")), 20);
    // The surviving row keeps the columns the save does not write.
    EXPECT_EQ(count(QStringLiteral("select tlines from storepageset where code = 'O'")), 72);

    // Now the key can be made, and it holds against a second row.
    first::ensureLayoutKey(conn());
    // The lower-case code must collide with the stored 'O', so the key has to ignore case.
    EXPECT_THROW(conn().execute(QStringLiteral("insert into storepageset (code) values ('o')")), vb::Error);
    EXPECT_EQ(count(QStringLiteral("select count(*) from storepageset where code = 'O'")), 1);
}

TEST(ColumnList, RefreshBuildsColumnsFromTheCheckBoxes)
{
    // One run of buildColumns: the columns reported as ticked, the captions given, and the
    // captions and widths expected in order.
    struct Case {
        QStringList ticked;
        layouts::ColumnCaptions captions;
        QStringList captionsOut;
        QList<int> widths;
    };
    // Rate, Qty and Amount appear without being ticked, and hidert and hideamt take Rate and
    // Amount away, which leaves Qty alone in the second case. A blank caption falls back to a
    // built-in one: in the third case " " gives ICODE, while "Price" and "Units" replace Rate and
    // Qty.
    const Case cases[] = {
        {{"psno", "pdesc"}, {"Item", "Description", "Rate", ""}, {"SNO", "Description", "Rate", "Qty", "Amount"},
         {600, 600, 600, 600, 900}},
        {{"hidert", "hideamt"}, {}, {"Qty"}, {600}},
        {{"picode", "SHOWDESQTY", "showlastIdate"}, {" ", "", "Price", "Units"},
         {"ICODE", "Last Indent Dat", "Price", "Units", "Despatched Qty in Nos.", "Amount"},
         {800, 600, 600, 600, 600, 900}},
    };
    for (const Case& c : cases) {
        // The lookup is case-sensitive, so names in ticked must be spelled exactly as buildColumns
        // asks for them, as with SHOWDESQTY and showlastIdate.
        const auto cols = layouts::buildColumns(
            [&c](const char* column) { return c.ticked.contains(QString::fromLatin1(column)); }, c.captions);
        QStringList caps;
        QList<int> widths;
        for (const auto& g : cols) {
            caps << g.caption;
            widths << g.width;
        }
        // Comparing whole lists checks the order and number of the columns as well as their text.
        EXPECT_EQ(caps, c.captionsOut);
        EXPECT_EQ(widths, c.widths);
    }
}

TEST(ColumnList, CaptionsAreStoredUnderTheirKeys)
{
    // Item maps to ICODE only because it is the first caption in this set; other captions are
    // stored in upper case.
    const layouts::ColumnCaptions defaults{"Item", "Description", "Rate", ""};
    EXPECT_EQ(layouts::storedKey("Item", defaults), "ICODE");
    EXPECT_EQ(layouts::storedKey("ICODE", layouts::ColumnCaptions{}), "ICODE");
    EXPECT_EQ(layouts::storedKey("Description", defaults), "DESCRIPTION");
    EXPECT_EQ(layouts::storedKey("Qty", defaults), "QTY");
    EXPECT_EQ(layouts::storedKey("Expiry Date", defaults), "EXPIRY DATE");
    // The key keeps the first 15 characters, here including the blank after QTY, so captions that
    // differ only beyond that point would share a key.
    EXPECT_EQ(layouts::storedKey("Despatched Qty in Nos.", defaults), "DESPATCHED QTY ");
    // A caption changed after the grid was built no longer matches.
    EXPECT_EQ(layouts::storedKey("Item", {"Code", "Description", "Rate", ""}), "ITEM");
}

}  // namespace
