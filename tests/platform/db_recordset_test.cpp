/*
 * Checks how db::Recordset moves, reads, filters, sorts, edits and writes back, both over queries
 * on a live connection and over fields and rows held in memory. A single cursor runs through each
 * recordset: moving, finding, adding or deleting changes the row that value() and setValue() act
 * on, so the steps of a test depend on those before them. Edits wait in the current row until
 * update() or a move saves them, and cancelUpdate() drops them. The database tests then confirm
 * what was stored with a second recordset or a scalar query.
 */
#include "db_fixture.h"

using db::EditMode;
using db::FieldType;
using db::LockType;
using db::Recordset;

namespace {
constexpr auto kStatic = db::CursorType::Static;
// The ORDER BY pins A1, B2, C3 and D4 to positions 1 to 4, and the column list pins code to
// ordinal 0 and name to 1. Position and value(0) checks below rest on both.
const QString kAll = QStringLiteral("SELECT code, name, qty, rate, dt, memo FROM items ORDER BY code");
}

TEST_F(DbFixture, EmptyRecordsetIsAtBothEnds)
{
    makeItems();
    Recordset rs = conn->openRecordset(QStringLiteral("SELECT * FROM items WHERE qty > 100"));
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(rs.absolutePosition(), 0);
    // With no rows, going to the first or last is quietly accepted, while a step or a read raises
    // EofOrBof because there is no row to leave or to read.
    rs.moveFirst();
    rs.moveLast();
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_VB_ERROR(rs.moveNext(), vb::err::EofOrBof);
    EXPECT_VB_ERROR(rs.movePrevious(), vb::err::EofOrBof);
    EXPECT_VB_ERROR(rs.value(QStringLiteral("code")), vb::err::EofOrBof);
    EXPECT_EQ(rs.fieldCount(), 6);   // fields are known without rows
}

TEST_F(DbFixture, NavigationFollowsEofAndBof)
{
    makeItems();
    Recordset rs = conn->openRecordset(kAll);
    ASSERT_EQ(rs.recordCount(), 4);
    EXPECT_FALSE(rs.eof());
    EXPECT_FALSE(rs.bof());
    // Positions count from 1, which leaves 0 to mean that no row is current. Field names match
    // without regard to case, so CODE reads code.
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("CODE")).toString(), QStringLiteral("A1"));

    QStringList seen;
    while (!rs.eof()) {
        seen << rs[QStringLiteral("code")].toString();
        rs.moveNext();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("A1"), QStringLiteral("B2"), QStringLiteral("C3"), QStringLiteral("D4")}));
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.bof());
    EXPECT_EQ(rs.absolutePosition(), 0);
    // The loop's last moveNext() went from D4 to the place past the end, which is allowed once; a
    // second step raises. The failed step leaves the cursor there, so movePrevious() comes back to
    // D4.
    EXPECT_VB_ERROR(rs.moveNext(), vb::err::EofOrBof);
    rs.movePrevious();
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("D4"));

    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_FALSE(rs.eof());
    EXPECT_VB_ERROR(rs.movePrevious(), vb::err::EofOrBof);
    rs.moveNext();
    EXPECT_EQ(rs.absolutePosition(), 1);

    // A relative move stops at an end instead of raising: from 1, +2 gives C3 and -1 gives B2,
    // then +10 runs past row 4 to eof. From row 4, -10 stops at bof. An absolute position is
    // stricter, and 5 of 4 rows raises 3001.
    rs.move(2);
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("C3"));
    rs.move(-1);
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("B2"));
    rs.move(10);
    EXPECT_TRUE(rs.eof());
    rs.moveLast();
    EXPECT_EQ(rs.absolutePosition(), 4);
    rs.move(-10);
    EXPECT_TRUE(rs.bof());
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("C3"));
    EXPECT_VB_ERROR(rs.setAbsolutePosition(5), 3001);

    try {
        rs.value(QStringLiteral("nosuch"));
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::ItemNotFound);
        // The wording is compared as well as the number, so a change to the message text breaks
        // this test too.
        EXPECT_EQ(e.description(),
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."));
    }
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("Name")), 1);
    EXPECT_FALSE(rs.hasField(QStringLiteral("nosuch")));
}

TEST_F(DbFixture, FieldsAreTypedByTheirDeclaredType)
{
    makeItems();
    // Only code is given, so the other columns are null. N0 sorts after D4, which is why
    // moveLast() below reaches it.
    conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('N0')"));
    Recordset rs = conn->openRecordset(kAll);
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("name")).type, FieldType::VarChar);
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("name")).definedSize, 20);
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("code")).definedSize, 10);
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("qty")).type, FieldType::Integer);
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("rate")).type, FieldType::Numeric);
    EXPECT_TRUE(db::isDateType(rs.fieldInfo(QStringLiteral("dt")).type));
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("memo")).type, FieldType::LongVarChar);

    EXPECT_EQ(rs.value(QStringLiteral("qty")).metaType().id(), QMetaType::Int);
    EXPECT_EQ(rs.value(QStringLiteral("rate")).metaType().id(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("rate")).toDouble(), 1.5);
    EXPECT_EQ(rs.value(QStringLiteral("dt")).toDateTime(), QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
    EXPECT_EQ(rs.value(QStringLiteral("name")).metaType().id(), QMetaType::QString);
    EXPECT_TRUE(rs.value(QStringLiteral("memo")).isNull());

    rs.moveLast();   // N0: all nulls, typed
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("N0"));
    for (const char* f : {"name", "qty", "rate", "dt"}) {
        const QVariant v = rs.value(QString::fromLatin1(f));
        // Valid and null are two conditions: the value is missing, yet the QVariant still carries
        // a type. A default QVariant would be null but not valid, and would fail here.
        EXPECT_TRUE(v.isValid() && v.isNull()) << f;
    }
    EXPECT_EQ(rs.value(QStringLiteral("dt")).metaType().id(), QMetaType::QDateTime);

    // Expressions and joins still come typed.
    Recordset agg = conn->openRecordset(QStringLiteral("SELECT count(*) AS n, sum(rate) AS total, max(dt) AS last FROM items"));
    EXPECT_TRUE(db::isNumericType(agg.fieldInfo(QStringLiteral("n")).type));
    // count(*) includes N0 and gives 5, while sum(rate) skips its null, so 15.5 is the total of
    // the other four rows.
    EXPECT_EQ(agg.value(QStringLiteral("n")).toInt(), 5);
    EXPECT_NEAR(agg.value(QStringLiteral("total")).toDouble(), 15.5, 1e-9);
    EXPECT_EQ(agg.value(QStringLiteral("last")).toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
}

TEST_F(DbFixture, FilterSortAndFind)
{
    makeItems();
    Recordset rs = conn->openRecordset(kAll);
    // The filters run in turn on one open recordset, so each must replace the last; added to "qty
    // > 5", the second would find nothing. They also fix the rules: text ignores case, * and % are
    // both wildcards, and "= Null" finds nulls, unlike SQL. #1/10/2024# is read month first,
    // matching A1's 10 January.
    const struct { const char* filter; const char* expected; } filters[] = {
        {"qty > 5", "B2 D4"},
        {"name = 'APPLE'", "A1"},
        {"name = 'cherry'", "C3"},
        {"name LIKE 'b*'", "B2"},
        {"name LIKE '%E%'", "A1 C3 D4"},
        {"qty >= 5 AND (name = 'date' OR rate < 1)", "B2 D4"},
        {"dt = #1/10/2024#", "A1 D4"},
        {"dt < #2024-01-01#", "C3"},
        {"rate <= 1.5 OR code = 'd4'", "A1 B2 D4"},
        {"memo = Null", "A1 B2 C3 D4"},
        {"name <> 'Banana'", "A1 C3 D4"},
        {"", "A1 B2 C3 D4"},
    };
    for (const auto& f : filters) {
        rs.setFilter(QString::fromLatin1(f.filter));
        EXPECT_EQ(column(rs, QStringLiteral("code")).join(QLatin1Char(' ')), QString::fromLatin1(f.expected)) << f.filter;
        // recordCount() counts the rows the filter lets through, not those fetched. SkipEmptyParts
        // keeps an empty expected list at 0, where a plain split would give 1.
        EXPECT_EQ(rs.recordCount(), QString::fromLatin1(f.expected).split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    }
    rs.setFilter(QStringLiteral("name = 'nothing'"));
    EXPECT_TRUE(rs.eof() && rs.bof());
    // A bad filter raises when it is set, not at the next move: an unknown field gives
    // ItemNotFound, and a quote left open gives 3001.
    EXPECT_VB_ERROR(rs.setFilter(QStringLiteral("nosuch = 1")), vb::err::ItemNotFound);
    EXPECT_VB_ERROR(rs.setFilter(QStringLiteral("qty = 'unterminated")), 3001);
    rs.setFilter(QString());

    rs.setSort(QStringLiteral("name DESC"));
    EXPECT_EQ(column(rs, QStringLiteral("code")).join(QLatin1Char(' ')), QStringLiteral("D4 C3 B2 A1"));
    // C3 is dated 2023 and comes first. D4 and A1 share 10 January 2024, so the second key
    // decides: D4's qty is above 5 and A1's is not. B2, on 1 February, comes last.
    rs.setSort(QStringLiteral("dt ASC, qty DESC"));
    EXPECT_EQ(column(rs, QStringLiteral("code")).join(QLatin1Char(' ')), QStringLiteral("C3 D4 A1 B2"));
    // Sort and Filter together; Requery keeps both.
    rs.setFilter(QStringLiteral("qty > 0"));
    // This goes through the connection, past the recordset, so rs can pick it up only by
    // requery(). C3's new qty of 1 passes the filter and its 2020 date is still the earliest, so
    // the expected order stays C3 D4 A1 B2.
    conn->execute(QStringLiteral("UPDATE items SET qty = 1, dt = ? WHERE code = 'C3'"), {QDate(2020, 1, 1)});
    rs.requery();
    EXPECT_EQ(rs.filter(), QStringLiteral("qty > 0"));
    EXPECT_EQ(column(rs, QStringLiteral("code")).join(QLatin1Char(' ')), QStringLiteral("C3 D4 A1 B2"));
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.setSort(QString());
    rs.setFilter(QString());

    rs.moveFirst();
    EXPECT_TRUE(rs.find(QStringLiteral("name = 'DATE'")));
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("D4"));
    rs.moveFirst();
    // Without a skip count the search begins on the current row, so A1 finds itself. The next call
    // skips 1 and reaches B2; the one with false searches backwards from there to A1.
    EXPECT_TRUE(rs.find(QStringLiteral("dt >= #1/1/2024#")));
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("A1"));
    EXPECT_TRUE(rs.find(QStringLiteral("dt >= #1/1/2024#"), 1));   // skips the current row
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("B2"));
    EXPECT_TRUE(rs.find(QStringLiteral("code LIKE 'a*'"), 1, false));
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("A1"));
    // A search that fails leaves the cursor off the rows, at the end it was heading for: eof going
    // forward, bof going backward. A caller must move before reading again.
    EXPECT_FALSE(rs.find(QStringLiteral("qty > 100")));
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.find(QStringLiteral("qty > 100"), 0, false));
    EXPECT_TRUE(rs.bof());
}

TEST_F(DbFixture, EditsAreWrittenBackAndReadAgain)
{
    makeItems();
    {
        Recordset rs = conn->openRecordset(kAll, kStatic, LockType::Optimistic);
        ASSERT_TRUE(rs.isUpdatable());
        rs.setValue(QStringLiteral("qty"), 50);
        rs.setValue(QStringLiteral("Name"), QStringLiteral("Green apple"));
        EXPECT_EQ(rs.editMode(), EditMode::InProgress);
        // A pending value reads back from the row at once, before update() has written it.
        EXPECT_EQ(rs.value(QStringLiteral("qty")).toInt(), 50);
        rs.update();
        EXPECT_EQ(rs.editMode(), EditMode::None);

        rs.moveNext();
        rs.setValue(QStringLiteral("rate"), QStringLiteral("2.5"));   // converted to the field's type
        rs.moveNext();                                                 // leaving the row saves it
        EXPECT_EQ(rs.value(0).toString(), QStringLiteral("C3"));
        rs.deleteRecord();
        // The count drops at once, but the cursor stays where C3 was and has no row to read until
        // it moves. One moveNext() then gives D4; if the delete had already advanced the cursor,
        // this step would pass D4 by.
        EXPECT_EQ(rs.recordCount(), 3);
        EXPECT_VB_ERROR(rs.value(0), vb::err::EofOrBof);
        rs.moveNext();   // the row after the deleted one
        EXPECT_EQ(rs.value(0).toString(), QStringLiteral("D4"));

        rs.addNew();
        EXPECT_EQ(rs.editMode(), EditMode::Add);
        rs.setValue(QStringLiteral("code"), QStringLiteral("E5"));
        rs.setValue(QStringLiteral("dt"), QDate(2024, 3, 5));
        rs.update();
        // After update() the added row is current and stands last: three rows were left, so E5 is
        // at position 4.
        EXPECT_EQ(rs.value(0).toString(), QStringLiteral("E5"));
        EXPECT_EQ(rs.recordCount(), 4);
        EXPECT_EQ(rs.absolutePosition(), 4);

        rs.addNew();
        rs.setValue(QStringLiteral("code"), QStringLiteral("F6"));
        // Cancelling an add drops the new row and goes back to the row that was current before
        // addNew(), here E5.
        rs.cancelUpdate();
        EXPECT_EQ(rs.value(0).toString(), QStringLiteral("E5"));
    }
    Recordset back = conn->openRecordset(kAll);
    // A fresh read shows what reached the table: C3 is gone and the cancelled F6 never arrived.
    // B2's rate of 2.5 below shows that moving off the row did save it, and E5's qty, never set,
    // is null and not 0.
    EXPECT_EQ(column(back, QStringLiteral("code")).join(QLatin1Char(' ')), QStringLiteral("A1 B2 D4 E5"));
    EXPECT_EQ(back.value(QStringLiteral("name")).toString(), QStringLiteral("Green apple"));
    EXPECT_EQ(back.value(QStringLiteral("qty")).toInt(), 50);
    back.moveNext();
    EXPECT_DOUBLE_EQ(back.value(QStringLiteral("rate")).toDouble(), 2.5);
    back.moveLast();
    EXPECT_EQ(back.value(QStringLiteral("dt")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_TRUE(back.value(QStringLiteral("qty")).isNull());
}

TEST_F(DbFixture, WriteBackWithoutKeyAndLostRows)
{
    // The table has no key, so a row can be told only by the values last read. The null in row b
    // matters, since "what = NULL" is never true in SQL and would miss the row.
    conn->execute(QStringLiteral("CREATE TABLE log (who %1, what %2, n int)").arg(text(10), text(0)));
    conn->execute(QStringLiteral("INSERT INTO log VALUES ('a', 'x', 1), ('b', NULL, 2), ('a', 'x', 1)"));
    Recordset rs = conn->openRecordset(QStringLiteral("SELECT * FROM log ORDER BY who, n"), kStatic, LockType::Optimistic);
    rs.moveLast();   // ('b', NULL, 2): found by all its values, the null too
    rs.setValue(QStringLiteral("n"), 3);
    rs.update();
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT n FROM log WHERE who = 'b'")).toInt(), 3);

    // Two identical rows: changing one would change both, so nothing changes.
    rs.moveFirst();
    rs.setValue(QStringLiteral("n"), 9);
    EXPECT_VB_ERROR(rs.update(), vb::err::RowNotFound);
    rs.cancelUpdate();
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM log WHERE n = 9")).toInt(), 0);

    // A row deleted by another user meanwhile.
    makeItems();
    Recordset items = conn->openRecordset(kAll, kStatic, LockType::Optimistic);
    // A second link deletes A1 after items has read it, so the recordset still shows a row the
    // table no longer holds. Both update() and deleteRecord() must report that instead of passing
    // for done.
    testDb.connect()->execute(QStringLiteral("DELETE FROM items WHERE code = 'A1'"));
    items.setValue(QStringLiteral("qty"), 1);
    try {
        items.update();
        FAIL();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::RowNotFound);
        EXPECT_EQ(e.description(), QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."));
    }
    items.cancelUpdate();
    EXPECT_VB_ERROR(items.deleteRecord(), vb::err::RowNotFound);
}

TEST_F(DbFixture, ReadOnlyRecordsetsRefuseWrites)
{
    makeItems();
    conn->execute(QStringLiteral("CREATE TABLE grp (code %1 PRIMARY KEY, gname %2)").arg(text(10), text(20)));
    // The first case is refused for its lock, the others for the shape of the query in spite of an
    // optimistic lock. grp holds no rows, so both joins come back empty: setValue() must report
    // ReadOnlyRecordset there, not the EofOrBof of a missing row.
    const struct { const char* sql; LockType lock; } cases[] = {
        {"SELECT * FROM items", LockType::ReadOnly},
        {"SELECT i.code, g.gname FROM items i JOIN grp g ON g.code = i.code", LockType::Optimistic},
        {"SELECT i.code, g.gname FROM items i, grp g WHERE g.code = i.code", LockType::Optimistic},
        {"SELECT name, count(*) AS n FROM items GROUP BY name", LockType::Optimistic},
        {"SELECT DISTINCT name FROM items", LockType::Optimistic},
    };
    for (const auto& c : cases) {
        Recordset rs = conn->openRecordset(QString::fromLatin1(c.sql), kStatic, c.lock);
        EXPECT_FALSE(rs.isUpdatable()) << c.sql;
        try {
            rs.setValue(0, QStringLiteral("x"));
            // ADD_FAILURE records the failure and goes on to the remaining cases, where FAIL would
            // leave the test.
            ADD_FAILURE() << c.sql;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), vb::err::ReadOnlyRecordset);
            EXPECT_EQ(e.description(), QStringLiteral("Current Recordset does not support updating. This may be a limitation "
                                                      "of the provider, or of the selected locktype."));
        }
        EXPECT_VB_ERROR(rs.addNew(), vb::err::ReadOnlyRecordset);
        EXPECT_VB_ERROR(rs.deleteRecord(), vb::err::ReadOnlyRecordset);
    }
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM items")).toInt(), 4);

    // A subquery in WHERE still reads one table; a computed field cannot be set.
    Recordset rs = conn->openRecordset(QStringLiteral("SELECT code, qty * 2 AS dbl FROM items WHERE code IN (SELECT code FROM items)"),
                                       kStatic, LockType::Optimistic);
    EXPECT_TRUE(rs.isUpdatable());
    // The recordset itself can be updated, so the error is OperationNotAllowed for this one field,
    // not ReadOnlyRecordset.
    EXPECT_VB_ERROR(rs.setValue(QStringLiteral("dbl"), 3), vb::err::OperationNotAllowed);
}

TEST(DbRecordset, InMemoryRecordsetEditsFiltersAndSorts)
{
    Recordset rs;
    // The fields are laid out first, then openInMemory() opens the recordset empty, and only then
    // are rows added.
    rs.appendField(QStringLiteral("code"), FieldType::VarChar, 10);
    rs.appendField(QStringLiteral("qty"), FieldType::Double);
    rs.appendField(QStringLiteral("dt"), FieldType::DBTimeStamp);
    rs.openInMemory();
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_TRUE(rs.isUpdatable());
    const struct { const char* code; double qty; QDate dt; } rows[] = {
        {"b", 2, {2024, 1, 2}}, {"A", 5, {2024, 1, 1}}, {"c ", 1, {2023, 5, 5}}, {"a2", 5, {2024, 6, 1}}};
    for (const auto& r : rows) {
        rs.addNew();
        rs.setValue(QStringLiteral("CODE"), QString::fromLatin1(r.code));
        rs.setValue(QStringLiteral("qty"), r.qty);
        rs.setValue(QStringLiteral("dt"), r.dt);
        rs.update();
    }
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.value(QStringLiteral("dt")).metaType().id(), QMetaType::QDateTime);
    // The value is converted when it is set, so text that is no number fails here and not later in
    // update().
    EXPECT_VB_ERROR(rs.setValue(QStringLiteral("qty"), QStringLiteral("lots")), vb::err::TypeMismatch);
    rs.cancelUpdate();

    // A and a2 tie at qty 5, so code puts A first; b with 2 and "c " with 1 follow.
    rs.setSort(QStringLiteral("qty DESC, code"));
    EXPECT_EQ(dbColumn(rs, QStringLiteral("code")), (QStringList{"A", "a2", "b", "c "}));
    // 'C' matches "c " because case and trailing blanks do not count. The sort set before stays in
    // force under the new filter.
    rs.setFilter(QStringLiteral("code = 'C' OR qty = 5"));
    EXPECT_EQ(dbColumn(rs, QStringLiteral("code")), (QStringList{"A", "a2", "c "}));
    EXPECT_TRUE(rs.find(QStringLiteral("code LIKE 'a%'"), 1));
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("a2"));
    // With qty 0 the row no longer meets the filter, yet the cursor stays on it after update(), so
    // deleteRecord() removes a2 and no other row. The last list proves it: a2, dated June 2024,
    // would stand at its end.
    rs.setValue(QStringLiteral("qty"), 0);
    rs.update();
    rs.deleteRecord();
    rs.setFilter(QString());
    rs.setSort(QStringLiteral("dt"));
    EXPECT_EQ(dbColumn(rs, QStringLiteral("code")), (QStringList{"c ", "A", "b"}));
}

// A row appended whole is typed as one set field by field, stands last and
// current, and a value its field refuses appends nothing.
TEST(DbRecordset, InMemoryRowAppendedWholeIsTypedAsAnEdit)
{
    const auto make = [] {
        Recordset rs;
        rs.appendField(QStringLiteral("code"), FieldType::VarChar, 10);
        rs.appendField(QStringLiteral("qty"), FieldType::Double);
        rs.appendField(QStringLiteral("dt"), FieldType::DBTimeStamp);
        rs.openInMemory();
        return rs;
    };
    Recordset edited = make(), whole = make();
    // The int and the QDate are not of their fields' types, so both ways of adding a row have to
    // convert them, to double and to date-time.
    const QVector<QVariant> values{QStringLiteral("b"), 2, QDate(2024, 1, 2)};
    edited.addNew();
    for (int i = 0; i < values.size(); ++i)
        edited.setValue(i, values[i]);
    edited.update();
    whole.appendRecord(values);
    // A row shorter than the field list is accepted, and the fields left over are null.
    whole.appendRecord({QStringLiteral("c")});
    ASSERT_EQ(whole.recordCount(), 2);
    EXPECT_EQ(whole.value(0).toString(), QStringLiteral("c"));
    EXPECT_TRUE(whole.value(1).isNull());
    whole.moveFirst();
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(whole.value(i), edited.value(i)) << i;
        // Types are compared apart from values because QVariant counts an int 2 and a double 2.0
        // as equal, so the check above would not notice a missed conversion.
        EXPECT_EQ(whole.value(i).metaType(), edited.value(i).metaType()) << i;
    }
    // The code is fine and only the qty is refused. The count staying at 2 shows that no
    // half-filled row is left behind.
    EXPECT_VB_ERROR(whole.appendRecord({QStringLiteral("d"), QStringLiteral("lots")}), vb::err::TypeMismatch);
    EXPECT_EQ(whole.recordCount(), 2);
    // values of their fields' types, a typed null among them, stand as given
    const QDateTime at(QDate(2024, 5, 6), QTime(7, 8));
    whole.appendRecord({QStringLiteral("e"), QVariant(QMetaType::fromType<double>()), at});
    ASSERT_EQ(whole.recordCount(), 3);
    EXPECT_EQ(whole.value(0).toString(), QStringLiteral("e"));
    EXPECT_TRUE(whole.value(1).isNull());
    EXPECT_EQ(whole.value(1).metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(whole.value(2).toDateTime(), at);
}

TEST_F(DbFixture, RecordsetOnBoundParametersAndBareTableName)
{
    makeItems();
    Recordset rs = conn->openRecordset(QStringLiteral("SELECT code FROM items WHERE name = ? OR name = ? ORDER BY code"), kStatic,
                                       LockType::ReadOnly, {QStringLiteral("x' OR '1'='1"), QStringLiteral("DATE")});
    // A bound value is matched as plain text, quotes and all. Pasted into the statement, the first
    // one would make the condition true for every row; bound, it finds none, and DATE alone finds
    // D4.
    EXPECT_EQ(column(rs, QStringLiteral("code")), QStringList{QStringLiteral("D4")});
    Recordset whole = conn->openRecordset(QStringLiteral("items"), kStatic, LockType::Optimistic);
    EXPECT_EQ(whole.recordCount(), 4);
    EXPECT_TRUE(whole.isUpdatable());
    // The missing table is reported by openRecordset() itself, before any row is asked for.
    EXPECT_VB_ERROR(conn->openRecordset(QStringLiteral("SELECT * FROM nowhere")), vb::err::DbFailure);
}

// The sizes a recordset reports follow the table as it is: after a column
// added by another connection, a table made again or changed on this one,
// and a change undone by a rollback.
TEST_F(DbFixture, FieldSizesFollowTableChanges)
{
    // Each call opens a new recordset, so it shows the sizes known at that moment and not those of
    // an earlier read.
    const auto sizes = [&] {
        Recordset rs = conn->openRecordset(QStringLiteral("SELECT * FROM sized"));
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << QStringLiteral("%1:%2").arg(rs.fieldInfo(i).name.toLower()).arg(rs.fieldInfo(i).definedSize);
        return out;
    };
    conn->execute(QStringLiteral("CREATE TABLE sized (a %1)").arg(text(5)));
    EXPECT_EQ(sizes(), QStringList{QStringLiteral("a:5")});

    auto other = testDb.connect();
    // The column is added over another link, so conn sees no statement of its own that would tell
    // it the table has changed.
    other->execute(QStringLiteral("ALTER TABLE sized ADD b %1").arg(other->textColumnType(7)));
    EXPECT_EQ(sizes(), (QStringList{QStringLiteral("a:5"), QStringLiteral("b:7")}));

    conn->execute(QStringLiteral("DROP TABLE sized"));
    // Table and column keep their names and only the size differs, so a size remembered by name
    // would still say 5.
    conn->execute(QStringLiteral("CREATE TABLE sized (a %1)").arg(text(9)));
    EXPECT_EQ(sizes(), QStringList{QStringLiteral("a:9")});

    {
        // The transaction is never committed, so leaving the block undoes the drop and the new
        // table. The size must go from 3 back to 9 although no further statement changes the
        // table.
        db::Transaction tx(*conn);
        conn->execute(QStringLiteral("DROP TABLE sized"));
        conn->execute(QStringLiteral("CREATE TABLE sized (a %1)").arg(text(3)));
        EXPECT_EQ(sizes(), QStringList{QStringLiteral("a:3")});
    }
    EXPECT_EQ(sizes(), QStringList{QStringLiteral("a:9")});
}
