// The SQL of the engine under test (SQLITE or PGSQL), run on a real database.
#include "common/dialect.h"
#include "common/globals.h"
#include "TestEnv.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

namespace {

class DialectEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::resetGlobals();
        conn = db.connect();
        gDbConnection = conn;
        gDbType = vqtest::kind();
        const QString dateType = vqtest::onPostgres() ? QStringLiteral("timestamp") : QStringLiteral("datetime");
        conn->execute(QStringLiteral("create table itm (code varchar(20), name varchar(50), qty double precision, "
                                     "expdt %1)")
                          .arg(dateType));
        const QString ins = QStringLiteral("insert into itm (code, name, qty, expdt) values (?,?,?,?)");
        conn->execute(ins, {QStringLiteral("A1"), QStringLiteral("abc   "), 12.5,
                            QDateTime(QDate(2014, 3, 5), QTime(9, 7, 30))});
        conn->execute(ins, {QStringLiteral("B2"), QStringLiteral("O'Neil"), 3.0,
                            QDateTime(QDate(2013, 12, 25), QTime(0, 0))});
        conn->execute(ins, {QStringLiteral("12.25"), QVariant(), QVariant(), QVariant()});
    }
    void TearDown() override { common::resetGlobals(); }

    // The values of the first column, in row order.
    QVariantList column(const QString& sql)
    {
        db::Recordset rs = conn->openRecordset(sql);
        QVariantList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0);
        return out;
    }
    QVariant one(const QString& sql) { return conn->scalar(sql); }

    vqtest::TestDatabase db;
    std::shared_ptr<db::Connection> conn;
};

TEST_F(DialectEngine, DateColumnsAsText)
{
    using namespace common;
    EXPECT_EQ(one("select " + sqlFormatDate("max(expdt)", "maxExpdate", false) + " from itm").toString(),
              QStringLiteral("05/Mar/2014"));
    EXPECT_EQ(one("select " + sqlFormatDate("expdt", "d", false) + " from itm where code='B2'").toString(),
              QStringLiteral("25/Dec/2013"));
    // the sortable text sorts in date order (Dec 2013 before Mar 2014)
    const QVariantList sorted = column("select " + sqlFormatDate("expdt", "ignored", true)
                                       + " from itm where expdt is not null order by 1");
    ASSERT_EQ(sorted.size(), 2);
    // (the db layer may hand an ISO date text back as a date)
    EXPECT_EQ(sorted[0].toDate(), QDate(2013, 12, 25));
    EXPECT_EQ(sorted[1].toDate(), QDate(2014, 3, 5));
    EXPECT_TRUE(one("select " + sqlFormatDate("expdt", "d", false) + " from itm where code='12.25'").isNull());
}

TEST_F(DialectEngine, TextNumberAndDecimals)
{
    using namespace common;
    EXPECT_EQ(one("select " + sqlToText("name", 10, true) + " from itm where code='A1'").toString(),
              QStringLiteral("abc"));
    // PostgreSQL stores text without its trailing blanks.
    EXPECT_EQ(one("select " + sqlToText("name", 10, false) + " from itm where code='A1'").toString(),
              vqtest::onPostgres() ? QStringLiteral("abc") : QStringLiteral("abc   "));
    EXPECT_EQ(one("select " + sqlToText("name", 2, false) + " from itm where code='A1'").toString(),
              QStringLiteral("ab"));
    EXPECT_EQ(one("select " + sqlToText("qty", 10, true) + " from itm where code='A1'").toString(),
              QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(one("select " + sqlToDouble("code") + " from itm where code='12.25'").toDouble(), 12.25);
    EXPECT_DOUBLE_EQ(one("select " + sqlToDouble("qty") + " * 2 from itm where code='A1'").toDouble(), 25.0);

    const QVariant fixed = one("select " + sqlFormatNumber("qty", 2, "amt", 18) + " from itm where code='A1'");
    EXPECT_DOUBLE_EQ(fixed.toDouble(), 12.5);
    if (!vqtest::onPostgres())
        EXPECT_EQ(fixed.toString(), QStringLiteral("12.50"));
    EXPECT_DOUBLE_EQ(one("select " + sqlFormatNumber("qty / 3", 2, "", 18) + " from itm where code='A1'").toDouble(),
                     4.17);
    EXPECT_TRUE(one("select " + sqlFormatNumber("qty", 2, "amt", 18) + " from itm where code='12.25'").isNull());
}

TEST_F(DialectEngine, DateLiteralsCompareWithStoredDates)
{
    using namespace common;
    const QDateTime stored(QDate(2014, 3, 5), QTime(9, 7, 30));
    auto count = [&](const QString& where) { return one("select count(*) from itm where " + where).toInt(); };
    EXPECT_EQ(count("expdt = " + sqlDateTime(stored)), 1);
    EXPECT_EQ(count("expdt >= " + sqlDateTime(stored.addSecs(1))), 0);
    // minutes precision: 9:07:59 becomes 9:07, which the row at 9:07:30 passes
    EXPECT_EQ(count("expdt >= " + sqlDate(stored.addSecs(29))), 1);
    EXPECT_EQ(count("expdt > " + sqlDate(QDate(2014, 3, 5))), 1);
    EXPECT_EQ(count("expdt between " + sqlDateTime(QDate(2013, 12, 25)) + " and " + sqlDate(QDate(2014, 3, 4))), 1);
}

TEST_F(DialectEngine, ConditionalsNullsAndTrims)
{
    using namespace common;
    EXPECT_EQ(column("select " + sqlIif("qty > 10", "'big'", "'small'") + sqlAs()
                     + "sz from itm where qty is not null order by code"),
              (QVariantList{QStringLiteral("big"), QStringLiteral("small")}));
    EXPECT_TRUE(one("select " + sqlIif("qty > 100", "'big'", "") + " from itm where code='A1'").isNull());
    EXPECT_EQ(one("select " + sqlIsNull("name", "'none'") + " from itm where code='12.25'").toString(),
              QStringLiteral("none"));
    EXPECT_DOUBLE_EQ(one("select " + sqlIsNull("qty", "0") + " from itm where code='12.25'").toDouble(), 0.0);
    const QVariantList lengths = column("select " + sqlTrimmedLength("name") + " from itm order by code");
    ASSERT_EQ(lengths.size(), 3);
    EXPECT_EQ(lengths[0].toInt(), 0);  // 12.25: NULL name
    EXPECT_EQ(lengths[1].toInt(), 3);  // A1: 'abc   '
    EXPECT_EQ(lengths[2].toInt(), 6);  // B2: O'Neil
    EXPECT_EQ(one("select " + sqlRtrim("name") + sqlAs() + "n from itm where code='A1'").toString(),
              QStringLiteral("abc"));
}

TEST_F(DialectEngine, ConcatIsNullSafe)
{
    using namespace common;
    EXPECT_EQ(one("select " + sqlConcat("code", "name", true, "'-'") + " from itm where code='A1'").toString(),
              QStringLiteral("A1-abc"));
    EXPECT_EQ(one("select " + sqlConcat("code", "name", false, "'-'") + " from itm where code='12.25'").toString(),
              QStringLiteral("12.25-"));
    EXPECT_EQ(one("select " + sqlConcat("code", "name", true, "", "", "'!'") + " from itm where code='B2'").toString(),
              QStringLiteral("B2O'Neil!"));
    // numbers and dates join as text
    EXPECT_EQ(one("select " + sqlConcat("code", "qty", false, "':'") + " from itm where code='B2'").toString().left(4),
              QStringLiteral("B2:3"));
}

TEST_F(DialectEngine, InConditionIsEscaped)
{
    using namespace common;
    auto count = [&](const QString& where) { return one("select count(*) from itm where " + where).toInt(); };
    EXPECT_EQ(count(buildInCondition(QStringList{"O'Neil", "abc   "}, true, true, "name")), 2);
    EXPECT_EQ(count("code in " + buildInCondition(QVariantList{QStringLiteral("A1"), 12.25})), 2);
    EXPECT_EQ(count(buildInCondition(QStringList{"x'); drop table itm; --"}, true, true, "name")), 0);
    EXPECT_EQ(count(buildInCondition(QStringList{}, true, true, "name")), 0);
    EXPECT_EQ(count("name in " + buildInCondition(QStringList{}, false)), 0);
    EXPECT_TRUE(conn->tableExists(QStringLiteral("itm")));
}

TEST_F(DialectEngine, SmallQueries)
{
    using namespace common;
    conn->execute(QStringLiteral("create table vqmsg (code varchar(20))"));
    EXPECT_EQ(getMaxValue("code", "vqmsg", "M-0000001"), QStringLiteral("M-0000001"));
    conn->execute(QStringLiteral("insert into vqmsg (code) values (NULL)"));
    EXPECT_EQ(getMaxValue("code", "vqmsg", "M-0000001"), QStringLiteral("M-0000001"));
    conn->execute(QStringLiteral("insert into vqmsg (code) values ('M-0000009'), ('M-0000003')"));
    EXPECT_EQ(getMaxValue("code", "vqmsg", "M-0000001"), QStringLiteral("M-0000010"));
    EXPECT_EQ(getMaxValue("code", "vqmsg", "M-0000001", "code < 'M-0000005'"), QStringLiteral("M-0000004"));
    EXPECT_ANY_THROW(getMaxValue("code", "no_such_table", "X"));

    EXPECT_TRUE(countRows("itm"));
    EXPECT_TRUE(countRows("itm where code = 'A1'"));
    EXPECT_FALSE(countRows("itm where code = 'none'"));
    EXPECT_FALSE(countRows("no_such_table"));
    EXPECT_TRUE(tableExists("itm"));
    EXPECT_FALSE(tableExists("no_such_table"));
}

TEST_F(DialectEngine, ProbesKeepTheCallersTransactionUsable)
{
    using namespace common;
    db::Transaction tx(*conn);
    conn->execute(QStringLiteral("insert into itm (code) values ('T1')"));
    EXPECT_FALSE(tableExists("no_such_table"));
    EXPECT_FALSE(countRows("no_such_table"));
    EXPECT_TRUE(countRows("itm where code = 'T1'"));
    conn->execute(QStringLiteral("insert into itm (code) values ('T2')"));
    tx.commit();
    EXPECT_EQ(one("select count(*) from itm where code in ('T1','T2')").toInt(), 2);
}

} // namespace
