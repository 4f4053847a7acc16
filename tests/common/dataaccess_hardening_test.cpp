// What a real server and many workstations do to the data access services:
// a database that reads backslashes in quotes as escapes, stored text with
// LIKE wildcards, traces written on a connection that is gone, and log files
// that hold statements with their data.
#include "dataaccess_fixture.h"

#include "common/codelookup.h"
#include "common/docnumbers.h"
#include "common/querylog.h"
#include "common/text.h"
#include "common/utility.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <sys/stat.h>

using namespace common;
using datest::raised;

namespace {

// A database of its own on the test server with standard_conforming_strings
// off, as an administrator may leave it; dropped at the end.
class NonConformingDatabase {
public:
    NonConformingDatabase()
    {
        base = vqtest::serverAdminParams();
        // Id128 gives hex digits without braces or dashes, so the ten kept here fit into an
        // unquoted database name. They are lower case, and so is the prefix: the server folds
        // unquoted names to lower case, and the connections ask for the name exactly as it is
        // spelled here.
        name = QStringLiteral("vq_nonconforming_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
        db::Connection admin;
        admin.open(base);
        admin.execute(QStringLiteral("CREATE DATABASE %1").arg(name));
        // A database setting reaches only sessions that start after it, so each check opens a new
        // connection to this database.
        admin.execute(QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(name));
    }
    ~NonConformingDatabase()
    {
        // An exception leaving a destructor would end the whole test run, so a failed drop is
        // swallowed and the database then stays on the server. FORCE ends sessions still connected
        // to it, as happens when a failed ASSERT leaves the test before its own close.
        try {
            db::Connection admin;
            admin.open(base);
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (...) {
        }
    }
    db::ConnectParams params() const
    {
        db::ConnectParams p = base;
        p.database = name;
        return p;
    }
    // What a connection that does not ask for the standard reading gets.
    QString settingWithoutOurOptions() const
    {
        QString value;
        {
            // The inner block destroys the query and the handle before removeDatabase runs,
            // because Qt must not remove a connection that is still in use. If the open or the
            // query fails, the result stays empty and the caller's comparison with "off" fails.
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("vq_raw_check"));
            d.setHostName(base.host);
            d.setPort(base.port);
            d.setDatabaseName(name);
            if (d.open(base.user, base.password)) {
                QSqlQuery q(d);
                if (q.exec(QStringLiteral("SHOW standard_conforming_strings")) && q.next())
                    value = q.value(0).toString();
            }
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("vq_raw_check"));
        return value;
    }

    // Administrator parameters, used for creating and dropping the database; params() copies them
    // and changes only the database name.
    db::ConnectParams base;
    QString name;
};

class HardeningTest : public datest::DataAccessTest {};

} // namespace

TEST_F(HardeningTest, BackslashQuotePayloadIsInertWhereTheServerWouldReadEscapes)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "a setting of PostgreSQL";
    NonConformingDatabase nc;
    // Establishes the starting point: a plain connection reads "off", so the "on" expected further
    // down must come from the way db::Connection opens.
    ASSERT_EQ(nc.settingWithoutOurOptions(), QStringLiteral("off")) << "the database does not read escapes";

    // The functions under test take no connection argument, so the shared one is replaced by a
    // connection to the special database.
    gDbConnection->close();
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(nc.params());
    EXPECT_EQ(conn().scalar(QStringLiteral("SHOW standard_conforming_strings")).toString(), QStringLiteral("on"));

    makeTable(QStringLiteral("item"), {QStringLiteral("code,code varchar(40) null"), QStringLiteral("name,name varchar(40) null")});
    makeTable(QStringLiteral("victim"), {QStringLiteral("x,x varchar(5) null")});
    conn().execute(QStringLiteral("insert into item (code, name) values ('A1', 'apple')"));
    // The text is x\'; drop table victim; -- once C++ has read it. Doubling the quote gives 'x\'';
    // drop table victim; --'. Where backslash escapes, \' is a quote character and the next quote
    // ends the literal, so the drop would run. In the standard reading the backslash is plain, ''
    // is one quote, and everything stays inside the literal.
    const QString payload = QStringLiteral("x\\'; drop table victim; --");

    // Every entry point that quotes text: the value is looked for, found
    // nowhere, and the table is still there.
    QString v = payload;
    EXPECT_TRUE(isValueAbsent(QStringLiteral("S"), v, QStringLiteral("code"), QStringLiteral("item")));
    // The results for "not found" differ: getFieldValue and getFieldByCode hand back the text that
    // was searched for, while getFieldWhere gives an empty string.
    EXPECT_EQ(getFieldValue(QStringLiteral("S"), payload, QStringLiteral("code"), QStringLiteral("item")), payload);
    EXPECT_EQ(getFieldByCode(payload, QStringLiteral("item")), payload);
    EXPECT_EQ(getFieldWhere(QStringLiteral("code"), payload, QStringLiteral("item"), QStringLiteral("name")), QString());
    // lookupTextCode turns to the pick list when the code is unknown. The hook answers with an
    // empty result, so the lookup returns an empty string without waiting for a user. It is
    // cleared again below so that it doesn't answer for later tests.
    setPickListHook([](const PickRequest&) { return PickResult{}; });   // the user closes the list
    EXPECT_EQ(lookupTextCode(payload, {QStringLiteral("item"), QStringLiteral("code"),
                                       QStringLiteral("select code, name from item"), QStringLiteral("code"),
                                       QString(), QString()}),
              QString());
    setPickListHook({});
    EXPECT_TRUE(conn().tableExists(QStringLiteral("victim")));

    // Stored as typed, backslash and quote alike, bound or quoted.
    conn().execute(QStringLiteral("insert into item (code) values (?)"), {QStringLiteral("b\\1")});
    // The value is c\'2, four characters. The length of 4 read back below shows that the doubled
    // quote was stored as one and that the backslash was neither lost nor doubled.
    conn().execute(QStringLiteral("insert into item (code) values ('") + sqlEscape(QStringLiteral("c\\'2")) + QStringLiteral("')"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from item where code = ?"), {QStringLiteral("b\\1")}).toInt(), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("select length(code) from item where name is null and code like 'c%'")).toInt(), 4);
    // Closed before nc goes out of scope, since its destructor drops the database this connection
    // uses.
    gDbConnection->close();
}

TEST_F(HardeningTest, LikePrefixTakesWildcardsAsText)
{
    struct Case {
        const char* prefix;
        const char* condition;
    };
    // Two layers of quoting meet here. For LIKE, a backslash goes before _, % and the backslash
    // itself; for the SQL literal, a quote is doubled. So S_1 becomes 'S\_1%', where only the last
    // % is a wildcard. The ESCAPE clause names the backslash explicitly.
    const Case cases[] = {
        {"AB", " LIKE 'AB%' ESCAPE '\\'"},
        {"S_1", " LIKE 'S\\_1%' ESCAPE '\\'"},
        {"50%", " LIKE '50\\%%' ESCAPE '\\'"},
        {"a\\b", " LIKE 'a\\\\b%' ESCAPE '\\'"},
        {"O'B", " LIKE 'O''B%' ESCAPE '\\'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(likePrefixCondition(QString::fromLatin1(c.prefix)).toStdString(), c.condition) << c.prefix;

    makeTable(QStringLiteral("t"), {QStringLiteral("c,c varchar(20) null")});
    // Look-alikes sit beside the real matches. Unescaped, S_1% would also find SX1009 and 50%%
    // would also find 500, giving 2 instead of 1. An unescaped a\b% would take the backslash as an
    // escape, look for text starting with ab and find nothing.
    for (const char* v : {"S_1001", "SX1009", "50%off", "500", "a\\b1", "axb2", "O'Brien"})
        conn().execute(QStringLiteral("insert into t (c) values (?)"), {QString::fromLatin1(v)});
    const auto matching = [&](const QString& prefix) {
        return conn().scalar(QStringLiteral("select count(*) from t where c") + likePrefixCondition(prefix)).toInt();
    };
    EXPECT_EQ(matching(QStringLiteral("S_1")), 1);
    EXPECT_EQ(matching(QStringLiteral("50%")), 1);
    EXPECT_EQ(matching(QStringLiteral("a\\b")), 1);
    EXPECT_EQ(matching(QStringLiteral("O'B")), 1);
}

TEST_F(HardeningTest, StoreSeriesWithAnUnderscoreIgnoresLookAlikeNumbers)
{
    makeTable(QStringLiteral("VqStore"), {QStringLiteral("code,code varchar(10) null"), QStringLiteral("SI,SI varchar(3) null")});
    makeTable(QStringLiteral("StoreBill"), {QStringLiteral("BillNo,BillNo varchar(20) null"), QStringLiteral("tc,tc char(2) null"),
                                            QStringLiteral("gcode,gcode varchar(10) null")});
    // The store's SI column holds its number prefix, here S_, whose underscore is a LIKE wildcard.
    conn().execute(QStringLiteral("insert into VqStore (code,SI) values ('S1','S_')"));
    // Another series whose prefix the underscore would match.
    conn().execute(QStringLiteral("insert into StoreBill (BillNo,tc,gcode) values ('SX0000041','SI','S1')"));
    conn().execute(QStringLiteral("insert into StoreBill (BillNo,tc,gcode) values ('S_0000007','SI','S1')"));
    db::Transaction tx(conn());
    // Only S_0000007 belongs to the series, so the next number is S_0000008 with its seven digits
    // kept. If SX0000041 were counted in, its 41 could decide the result.
    EXPECT_EQ(nextStoreDocNumber(QStringLiteral("SI"), QStringLiteral("SI"), QStringLiteral("S1"), {QStringLiteral("StoreBill")}),
              QStringLiteral("S_0000008"));
}

TEST_F(HardeningTest, RecordingStatementsOnAClosedConnectionSaysNothing)
{
    gSessionId = QStringLiteral("S1");
    // Five seconds counts as slow, so this call creates the table while the connection still
    // works. Later calls then fail because of the closed connection and not because of a missing
    // table.
    logQueryTiming(QStringLiteral("select 1"), 5, 0);   // the table is there
    ASSERT_TRUE(conn().tableExists(QStringLiteral("COMM_LONG_Query")));
    gQueryAnalysisOn = true;
    conn().close();

    EXPECT_NO_THROW(logQueryTiming(QStringLiteral("select 'slow'"), 9, 0));
    // A failed open reports its own error and nothing about its trace.
    db::Recordset rs;
    // raised() gives -1 when nothing was thrown, so any other number proves that the caller got
    // the error of the open itself. The message check below proves that the failed trace added no
    // dialog.
    const vb::Error e = raised([&] { openRecordset(rs, QStringLiteral("select * from COMM_LONG_Query")); });
    EXPECT_NE(e.number(), -1);
    EXPECT_FALSE(raised([] { executeSql(QStringLiteral("delete from COMM_LONG_Query"), nullptr, true); }).number() == -1);
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
    gQueryAnalysisOn = false;
}

TEST_F(HardeningTest, LogFilesAreTheOwnersOnly)
{
    // Masks the mode down to the permission bits. A missing file gives -1, which can't be mistaken
    // for 0600.
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    // An existing error log readable by everyone is closed up on the next line.
    {
        // The block closes the file, and so flushes it, before its mode is changed and the logger
        // appends to it.
        QFile old(home.file(QStringLiteral("Error.txt")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old line\r\n");
    }
    ::chmod(QFile::encodeName(home.file(QStringLiteral("Error.txt"))).constData(), 0644);
    // The last argument forces the entry, so it doesn't depend on the logging setting, which is
    // loaded only further down.
    logCaughtError(vb::Error(5, QStringLiteral("boom")), 1, QStringLiteral("select 'data'"), true);
    EXPECT_EQ(modeOf(home.file(QStringLiteral("Error.txt"))), 0600);
    // The old text must survive: the mode is tightened on the existing file, and the log isn't
    // started afresh.
    EXPECT_TRUE(errorLog().startsWith(QStringLiteral("old line")));

    // A new query log is made for the owner only.
    gQueryAnalysisOn = true;
    loadSettings({{QStringLiteral("Log"), QStringLiteral("Y"), QStringLiteral("syenablelog")}});
    logQuery(QStringLiteral("select 'secret' from t"), QString());
    // Switched off before the ASSERT, which would leave the test at once and keep the global flag
    // on for later tests.
    gQueryAnalysisOn = false;
    ASSERT_TRUE(QFile::exists(home.file(QStringLiteral("query.txt"))));
    EXPECT_EQ(modeOf(home.file(QStringLiteral("query.txt"))), 0600);
}
