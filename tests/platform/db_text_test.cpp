#include "db_fixture.h"

#include "platform/db/TextCompare.h"

#include <QDateTime>

// Text columns declared by textColumnType() compare as the server kinds
// compare: without regard to case and to trailing blanks.
TEST_F(DbFixture, TextColumnsIgnoreCaseAndTrailingBlanks)
{
    makeItems();
    EXPECT_TRUE(conn->textIgnoresCase());
    EXPECT_TRUE(conn->textIgnoresTrailingBlanks());

    const struct { const char* where; QVariantList binds; QStringList expected; } cases[] = {
        {"name = 'APPLE'", {}, {"A1"}},
        {"name = 'apple   '", {}, {"A1"}},
        {"name = 'Cherry'", {}, {"C3"}},
        {"name = ?", {QStringLiteral("CHERRY ")}, {"C3"}},
        {"'BANANA' = name", {}, {"B2"}},
        {"name <> 'APPLE '", {}, {"B2", "C3", "D4"}},
        {"name IN ('banana  ', 'DATE')", {}, {"B2", "D4"}},
        {"name > 'BANANA' AND name < 'DATE'", {}, {"C3"}},
        {"name LIKE 'b%'", {}, {"B2"}},
        {"name LIKE ?", {QStringLiteral("%ERR%")}, {"C3"}},
        {"code = 'a1'", {}, {"A1"}},
        {"name = upper(?)", {QStringLiteral("date")}, {"D4"}},
        {"name = lower(?) || 'e'", {QStringLiteral("APPL")}, {"A1"}},
        {"upper(?) = name", {QStringLiteral("banana")}, {"B2"}},
        {"name IN (upper(?), 'x')", {QStringLiteral("date")}, {"D4"}},
        {"name = 'apples'", {}, {}},
    };
    for (const auto& c : cases) {
        QStringList expected;
        for (const QString& e : c.expected)
            expected << e;
        EXPECT_EQ(codes(QStringLiteral("SELECT code FROM items WHERE %1 ORDER BY code").arg(QLatin1String(c.where)), c.binds),
                  expected)
            << c.where;
    }

    conn->execute(QStringLiteral("INSERT INTO items (code, name) VALUES ('E5', 'APPLE  ')"));
    EXPECT_EQ(codes(QStringLiteral("SELECT code FROM items ORDER BY name, code")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("E5"), QStringLiteral("B2"), QStringLiteral("C3"), QStringLiteral("D4")}));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(DISTINCT name) FROM items")).toInt(), 4);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM (SELECT name FROM items GROUP BY name) g")).toInt(), 4);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT name FROM items) g")).toInt(), 4);
    // SQLite stores text as written; PostgreSQL's citext would tell the
    // trailing blanks apart, so they go on the way in.
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT name FROM items WHERE code = 'E5'")).toString(),
              vqtest::onPostgres() ? QStringLiteral("APPLE") : QStringLiteral("APPLE  "));
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT name FROM items WHERE code = ?"), {QStringLiteral("C3")}).toString(),
              vqtest::onPostgres() ? QStringLiteral("cherry") : QStringLiteral("cherry  "));
}

TEST_F(DbFixture, KeysAndUniqueIndexesIgnoreCaseAndTrailingBlanks)
{
    makeItems();
    EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('a1')")), vb::err::DbFailure);
    EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO items (code) VALUES ('A1 ')")), vb::err::DbFailure);
    conn->execute(QStringLiteral("CREATE UNIQUE INDEX items_name ON items (name)"));
    EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO items (code, name) VALUES ('Z9', 'BANANA  ')")), vb::err::DbFailure);
    EXPECT_EQ(conn->execute(QStringLiteral("INSERT INTO items (code, name) VALUES ('Z9', 'Banana split')")), 1);
}

TEST_F(DbFixture, TextColumnTypeKeepsItsDefinedSize)
{
    conn->execute(QStringLiteral("CREATE TABLE t (a %1, b %2)").arg(text(20), text(0)));
    if (!vqtest::onPostgres()) {
        EXPECT_EQ(text(20), QStringLiteral("varchar(20) COLLATE VQTEXT"));
    } else {
        // The engine refuses a value longer than the column, as SQL Server does.
        EXPECT_VB_ERROR(conn->execute(QStringLiteral("INSERT INTO t (a) VALUES (?)"), {QString(21, QLatin1Char('x'))}),
                        vb::err::DbFailure);
    }
    db::Recordset rs = conn->openRecordset(QStringLiteral("SELECT a, b FROM t"));
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("A")).type, db::FieldType::VarChar);
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("a")).definedSize, 20);
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("b")).type, db::FieldType::LongVarChar);
    EXPECT_EQ(rs.fieldInfo(QStringLiteral("b")).definedSize, 0);
}

// A text domain made before a long transaction (a new store's build) is
// not made again in it: that transaction takes no lock another link making
// a domain of its own would queue behind.
TEST_F(DbFixture, ATextDomainMadeBeforeATransactionHoldsNoOtherBuild)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "PostgreSQL's text domains";
    // Sizes no store declares, new to this database whatever ran before.
    const int first = 20000 + int(QDateTime::currentMSecsSinceEpoch() % 100000) * 2;
    conn->prepareTextDomains({first, first});
    EXPECT_TRUE(conn->scalar(QStringLiteral("SELECT to_regtype(?) IS NOT NULL"), {text(first)}).toBool());
    const std::shared_ptr<db::Connection> other = testDb.connect();
    other->setCommandTimeout(5);
    db::Transaction build(*conn);
    conn->execute(QStringLiteral("CREATE TABLE t (a %1)").arg(text(first)));
    // The other link makes a domain of its own while the first is open.
    other->execute(QStringLiteral("CREATE TABLE u (a %1)").arg(other->textColumnType(first + 1)));
    // Inside a transaction nothing is made ahead: the build makes its own.
    conn->prepareTextDomains({first + 3});
    const QString unmade = QString::fromLatin1(conn->pgTextKeyed() ? "public.vq_varchar_%1" : "public.vq_civarchar_%1").arg(first + 3);
    EXPECT_FALSE(other->scalar(QStringLiteral("SELECT to_regtype(?) IS NOT NULL"), {unmade}).toBool());
}

TEST(DbTextCompare, InMemoryRulesMatchTheDatabases)
{
    EXPECT_EQ(db::compareText(u"Apple", u"APPLE  "), 0);
    EXPECT_LT(db::compareText(u"apple", u"Banana"), 0);
    EXPECT_GT(db::compareText(u"apple ", u"APP"), 0);
    EXPECT_EQ(db::compareText(u"ÉCOLE", u"école "), 0);
    EXPECT_NE(db::compareText(u" a", u"a"), 0);   // leading blanks count
    EXPECT_TRUE(db::likeText(u"Paracetamol 500", u"para*"));
    EXPECT_TRUE(db::likeText(u"Paracetamol 500", u"%CETA%"));
    EXPECT_TRUE(db::likeText(u"abc  ", u"ABC"));
    EXPECT_FALSE(db::likeText(u"abcd", u"ABC"));
    EXPECT_FALSE(db::likeText(u"a_c", u"abc"));
}
