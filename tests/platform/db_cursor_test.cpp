// A cursor reads the same typed values a recordset holds, row by row.
#include "db_fixture.h"

#include "platform/db/Cursor.h"

namespace {

// Both sides are opened on the same statement and walked in step. The recordset stands on its
// first row once opened, while the cursor needs next() to reach it, so the loop moves the cursor
// in its condition and the recordset in its step.
TEST_F(DbFixture, CursorGivesTheRecordsetsValuesRowByRow)
{
    makeItems();
    // a text repeated down the column, then none
    conn->execute(QStringLiteral("UPDATE items SET memo = 'same text' WHERE code IN ('A1', 'B2')"));
    const QString sql =
        QStringLiteral("SELECT code, name, qty, rate, dt, memo FROM items WHERE dt >= ? AND qty >= ? ORDER BY code");
    // Only C3 falls out, on both conditions: its date is 2023-12-31 and its qty 0. The binds
    // follow the order of the question marks.
    const QVariantList binds{QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1};
    db::Recordset rs = conn->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    db::Cursor cur(*conn, sql, binds);
    ASSERT_EQ(cur.fieldCount(), rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i)
        EXPECT_EQ(cur.fieldInfo(i).type, rs.fieldInfo(i).type) << i;
    // The lookup ignores case and surrounding spaces, and counts from 0: code 0, name 1, qty 2.
    EXPECT_EQ(cur.fieldIndex(QStringLiteral(" QTY ")), 2);
    EXPECT_EQ(cur.fieldIndex(QStringLiteral("nothing")), -1);
    int rows = 0;
    for (; cur.next(); rs.moveNext(), ++rows) {
        ASSERT_FALSE(rs.eof());
        for (int i = 0; i < rs.fieldCount(); ++i) {
            EXPECT_EQ(cur.value(i), rs.value(i)) << rows << " " << i;
            // QVariant can find values of different number types equal, such as an int 5 and a
            // qlonglong 5, so the type is compared on its own.
            EXPECT_EQ(cur.value(i).metaType(), rs.value(i).metaType()) << rows << " " << i;
        }
    }
    EXPECT_EQ(rows, 3);   // A1, B2, D4
    // The recordset moved once for each cursor row, so being at its end here means it held no
    // extra row; the assert in the loop catches the opposite case.
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(cur.next());   // stays past the end
    // Once next() has returned false, a field that held D4 gives an invalid QVariant, not the last
    // row's value.
    EXPECT_FALSE(cur.value(0).isValid());
    EXPECT_FALSE(cur.value(99).isValid());
}

// Expressions have no declared type on SQLite: their values still come as
// the recordset gives them (a number typed value by value).
TEST_F(DbFixture, CursorTypesExpressionsAsTheRecordsetDoes)
{
    makeItems();
    const QString sql = QStringLiteral("SELECT code, max(dt) AS latest, sum(qty) AS total, sum(rate) AS amount FROM items "
                                       "GROUP BY code ORDER BY code");
    db::Recordset rs = conn->openRecordset(sql);
    db::Cursor cur(*conn, sql);
    int rows = 0;
    for (; cur.next(); rs.moveNext(), ++rows) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            EXPECT_EQ(cur.value(i), rs.value(i)) << rows << " " << i;
        // Fixed types are named here because both sides could agree on a wrong one, such as text
        // for the latest date.
        EXPECT_EQ(cur.value(1).metaType(), QMetaType::fromType<QDateTime>());
        EXPECT_EQ(cur.value(0).metaType(), QMetaType::fromType<QString>());
    }
    EXPECT_EQ(rows, 4);
}

// Every kind of column, nulls, values repeated down a column and values the
// engine writes in unusual forms come from the cursor as from the recordset.
TEST_F(DbFixture, CursorReadsEveryKindOfColumnAsTheRecordsetDoes)
{
    conn->execute(QStringLiteral("CREATE TABLE kinds (code %1 NOT NULL PRIMARY KEY, name %2, pad char(5), big bigint, "
                                 "small smallint, flag boolean, amount numeric(14,4), real double precision, "
                                 "day date, at %3, memo %4)")
                      .arg(text(10), text(20), dateType(), text(0)));
    const QString insert = QStringLiteral("INSERT INTO kinds (code, name, pad, big, small, flag, amount, real, day, at, "
                                          "memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString unicode = QStringLiteral("Gr\u00FC\u00DFe \u20B9 \u65E5\u672C");
    const QDateTime at(QDate(2024, 3, 5), QTime(10, 20, 30));
    const QVariant null;
    // Reading by code keeps this order, so each row follows the one it is meant to be compared
    // with: K3 repeats the nulls of K2, K4 brings back K1's values after them, K5 changes just the
    // flag, the padding and a capital in the memo. K6 goes to the edges: -32768 is the lowest
    // smallint, and its memo is empty text, not null.
    const QVariantList rows[] = {
        {"K1", unicode, "ab", qlonglong(-9000000000LL), 7, true, 1234.5678, 0.1, QDate(2024, 2, 29), at, "memo"},
        {"K2", null, null, null, null, null, null, null, null, null, null},
        {"K3", null, null, null, null, null, null, null, null, null, null},
        {"K4", unicode, "ab", qlonglong(-9000000000LL), 7, true, 1234.5678, 0.1, QDate(2024, 2, 29), at, "memo"},
        {"K5", unicode, "ab ", qlonglong(-9000000000LL), 7, false, 1234.5678, 0.1, QDate(2024, 2, 29), at, "Memo"},
        {"K6", QStringLiteral("x"), "abcde", qlonglong(9000000000000000000LL), -32768, false, -0.0001, 1e300,
         QDate(1999, 12, 31), at.addMSecs(500), ""},
    };
    for (const QVariantList& r : rows)
        conn->execute(insert, r);
    // Expressions without nulls: a null of an undeclared SQLite column is typed differently.
    const struct { QString sql; int rows; } queries[] = {
        {QStringLiteral("SELECT * FROM kinds ORDER BY code"), 6},
        {QStringLiteral("SELECT code, amount * 2 AS twice, small + 1 AS next, '' AS blank, 'lit' AS word, "
                        "real / 4 AS quarter FROM kinds WHERE amount IS NOT NULL ORDER BY code"), 4},
    };
    // The filter on amount drops K2 and K3, leaving K1, K4, K5 and K6, hence 4 rows against 6.
    for (const auto& [sql, expected] : queries) {
        db::Recordset rs = conn->openRecordset(sql);
        db::Cursor cur(*conn, sql);
        ASSERT_EQ(cur.fieldCount(), rs.fieldCount());
        int row = 0;
        for (; cur.next(); rs.moveNext(), ++row) {
            ASSERT_FALSE(rs.eof());
            for (int i = 0; i < rs.fieldCount(); ++i) {
                EXPECT_EQ(cur.value(i), rs.value(i)) << sql.toStdString() << " row " << row << " field " << i;
                EXPECT_EQ(cur.value(i).metaType(), rs.value(i).metaType()) << row << " " << i;
                // A typed null can equal an empty text of the same type, so the two checks before
                // could miss a null read as empty text.
                EXPECT_EQ(cur.value(i).isNull(), rs.value(i).isNull()) << row << " " << i;
            }
        }
        EXPECT_EQ(row, expected);
    }
    if (vqtest::onPostgres()) {   // a fraction of a second is kept where the server keeps it
        db::Cursor one(*conn, QStringLiteral("SELECT at FROM kinds WHERE code = 'K6'"));
        ASSERT_TRUE(one.next());
        EXPECT_EQ(one.value(0).toDateTime(), at.addMSecs(500));
    }
    // The loops show only that cursor and recordset agree. This compares with the text that was
    // written, so characters lost on both sides would be noticed.
    db::Cursor first(*conn, QStringLiteral("SELECT name FROM kinds WHERE code = 'K1'"));
    ASSERT_TRUE(first.next());
    EXPECT_EQ(first.value(0).toString(), unicode);
}

TEST_F(DbFixture, CursorOpensEmptyAndRefusesWhatIsNoQuery)
{
    makeItems();
    db::Cursor none(*conn, QStringLiteral("SELECT code FROM items WHERE code = ?"), {QStringLiteral("ZZ")});
    EXPECT_FALSE(none.next());
    // The constructor itself has to throw, as next() is not called: once for an unknown column,
    // once for a statement that returns no rows.
    EXPECT_THROW(db::Cursor(*conn, QStringLiteral("SELECT nope FROM items")), vb::Error);
    EXPECT_THROW(db::Cursor(*conn, QStringLiteral("DELETE FROM items")), vb::Error);
    db::Recordset left = conn->openRecordset(QStringLiteral("SELECT count(*) FROM items"));
    EXPECT_EQ(left.value(0).toInt(), 4);   // the refused statement did not run
}

} // namespace
