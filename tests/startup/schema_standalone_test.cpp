// Tables of the hospital's other systems: created when missing, never touched
// when there.
#include "schema_fixture_s2.h"

#include "common/dataaccess.h"
#include "common/tablebuilder.h"
#include "startup/schema_standalone.h"

class StandaloneTables : public SchemaDbTest {};

TEST_F(StandaloneTables, MissingTablesAreCreatedWithTheirColumns)
{
    first::buildStandaloneTables();
    EXPECT_TRUE(shown().isEmpty()) << shown().join("\n").toStdString();
    for (const first::StandaloneTable& t : first::standaloneTables())
        EXPECT_EQ(columnNames(t.name), colTextNames(t.columns)) << t.name.toStdString();

    // The counters take rows without a column list: name first, then value.
    conn().execute("insert into COUNTER values ('STB', 'IS000001')");
    EXPECT_EQ(conn().scalar("select Value from COUNTER where Name = 'stb'").toString(), "IS000001");
    // The settings reader finds systun's columns.
    conn().execute("insert into systun (code, descr, value, type, pos, remarks) values ('SYX', 'd', 'Y', 'C', 1, 'r')");
    EXPECT_EQ(conn().scalar("select value from systun where code = 'syx'").toString(), "Y");
    // Label elements carry their position columns.
    conn().execute("insert into minilabel (mcode, code, " + QStringLiteral("\"top\", \"left\"") + ") values ('L', 'E', 1, 2)");
    EXPECT_DOUBLE_EQ(conn().scalar("select " + QStringLiteral("\"left\"") + " from minilabel").toDouble(), 2.0);
    // The daily OPD numbers read a department's suffix.
    conn().execute("insert into DMAST (code, Name, sufx) values ('D1', 'Medicine', 'M')");
    EXPECT_EQ(common::getFieldWhere("Code", "d1", "Dmast", "sufx"), "M");
}

TEST_F(StandaloneTables, ExistingTablesAreLeftAsTheyAre)
{
    // The hospital's own userrole and COUNTER, shaped their way, with rows.
    conn().execute("create table userrole (UserName varchar(30), lpass varchar(30), role varchar(10), extra integer)");
    conn().execute("insert into userrole values ('ADMIN', 'secret', 'MANAGER', 7)");
    conn().execute("create table counter (name varchar(10), value varchar(10))");
    conn().execute("insert into counter values ('TAG', 'TG00000009')");
    const QStringList userCols = columnNames("userrole");
    const QStringList counterCols = columnNames("COUNTER");

    first::buildStandaloneTables();
    first::buildStandaloneTables();   // a second start changes nothing either
    EXPECT_TRUE(shown().isEmpty()) << shown().join("\n").toStdString();

    EXPECT_EQ(columnNames("userrole"), userCols);   // no empid added
    EXPECT_FALSE(columnNames("userrole").contains("empid"));
    EXPECT_EQ(columnNames("COUNTER"), counterCols);
    EXPECT_EQ(conn().scalar("select extra from userrole where username = 'ADMIN'").toInt(), 7);
    EXPECT_EQ(conn().scalar("select value from counter where name = 'TAG'").toString(), "TG00000009");
    // The missing ones were made all the same.
    EXPECT_TRUE(conn().tableExists("systun"));
    EXPECT_TRUE(conn().tableExists("bills"));
}

TEST(StandaloneTableTexts, KindVariants)
{
    common::resetGlobals();
    gDbType = QStringLiteral("SQL");
    const auto find = [](const QString& table, const QString& col) {
        for (const auto& t : first::standaloneTables())
            if (t.name == table)
                for (const QString& s : t.columns)
                    if (s.section(',', 0, 0).compare(col, Qt::CaseInsensitive) == 0)
                        return s;
        return QString();
    };
    EXPECT_EQ(find("systun", "value"), "value,[value] varchar(80) null");
    EXPECT_EQ(find("minilabel", "left"), "left,[left] float null");
    gDbType = QStringLiteral("ORACLE");
    EXPECT_EQ(find("progLoginStat", "progLoginTime"), "progLoginTime,progLoginTime date null");
    gDbType = QStringLiteral("ACCESS");
    EXPECT_EQ(find("vqmsg", "message"), "message,message memo null");
    common::resetGlobals();
}
