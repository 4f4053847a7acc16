// A cursor reads the same typed values a recordset holds, row by row.
#include "db_fixture.h"

#include "platform/db/Cursor.h"

namespace {

TEST_F(DbFixture, CursorGivesTheRecordsetsValuesRowByRow)
{
    makeItems();
    // a text repeated down the column, then none
    conn->execute(QStringLiteral("UPDATE items SET memo = 'same text' WHERE code IN ('A1', 'B2')"));
    const QString sql =
        QStringLiteral("SELECT code, name, qty, rate, dt, memo FROM items WHERE dt >= ? AND qty >= ? ORDER BY code");
    const QVariantList binds{QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1};
    db::Recordset rs = conn->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    db::Cursor cur(*conn, sql, binds);
    ASSERT_EQ(cur.fieldCount(), rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i)
        EXPECT_EQ(cur.fieldInfo(i).type, rs.fieldInfo(i).type) << i;
    EXPECT_EQ(cur.fieldIndex(QStringLiteral(" QTY ")), 2);
    EXPECT_EQ(cur.fieldIndex(QStringLiteral("nothing")), -1);
    int rows = 0;
    for (; cur.next(); rs.moveNext(), ++rows) {
        ASSERT_FALSE(rs.eof());
        for (int i = 0; i < rs.fieldCount(); ++i) {
            EXPECT_EQ(cur.value(i), rs.value(i)) << rows << " " << i;
            EXPECT_EQ(cur.value(i).metaType(), rs.value(i).metaType()) << rows << " " << i;
        }
    }
    EXPECT_EQ(rows, 3);   // A1, B2, D4
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(cur.next());   // stays past the end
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
        EXPECT_EQ(cur.value(1).metaType(), QMetaType::fromType<QDateTime>());
        EXPECT_EQ(cur.value(0).metaType(), QMetaType::fromType<QString>());
    }
    EXPECT_EQ(rows, 4);
}

TEST_F(DbFixture, CursorOpensEmptyAndRefusesWhatIsNoQuery)
{
    makeItems();
    db::Cursor none(*conn, QStringLiteral("SELECT code FROM items WHERE code = ?"), {QStringLiteral("ZZ")});
    EXPECT_FALSE(none.next());
    EXPECT_THROW(db::Cursor(*conn, QStringLiteral("SELECT nope FROM items")), vb::Error);
    EXPECT_THROW(db::Cursor(*conn, QStringLiteral("DELETE FROM items")), vb::Error);
    db::Recordset left = conn->openRecordset(QStringLiteral("SELECT count(*) FROM items"));
    EXPECT_EQ(left.value(0).toInt(), 4);   // the refused statement did not run
}

} // namespace
