// Error log, query log, recent statements, slow statements and query analysis.
#include "dataaccess_fixture.h"

#include "common/querylog.h"
#include "common/secrets.h"
#include "common/utility.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace common;
using datest::DataAccessTest;
using datest::raised;

class LogsTest : public DataAccessTest {
protected:
    // Replaces all settings with one row, because loadSettings clears the list first. The row
    // holds a description, the value and the code by which it is looked up.
    void setLogging(const QString& yesNo)
    {
        loadSettings({{QStringLiteral("Log"), yesNo, QStringLiteral("syenablelog")}});
    }
};

TEST_F(LogsTest, ErrorLogLineAndSwitch)
{
    gUserName = QStringLiteral("ravi");
    setLogging(QStringLiteral("Y"));
    // The error waits in a shared slot. writeErrorLog, called with nullptr, takes it from there
    // and empties the slot once the entry is written.
    setPendingError(vb::Error(1122, QStringLiteral("Something failed"), QStringLiteral("common")));
    writeErrorLog(nullptr, 1, QStringLiteral("inside save StoreBill"), false);
    const QString log = errorLog();
    // The fields are date and time, user, the number passed in with the error's source, error
    // number, description, a test field and the caller's text. The anchors also require exactly
    // one line, ended by CR LF. Only the digits of the date are checked, not whether day or month
    // comes first.
    const QRegularExpression line(QStringLiteral(
        R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d : ravi 1:common \| 1122 \| Something failed \|test \d+ \| inside save StoreBill\r\n$)"));
    EXPECT_TRUE(line.match(log).hasMatch()) << log.toStdString();
    EXPECT_FALSE(pendingError().has_value());

    // Switched off: nothing written and the error stays pending; forced: written.
    setLogging(QStringLiteral("N"));
    setPendingError(vb::Error(5, QStringLiteral("Second")));
    writeErrorLog(nullptr, 1, QStringLiteral("off"), false);
    // Compared with the earlier copy of the whole file, so even a partial line would show.
    EXPECT_EQ(errorLog(), log);
    ASSERT_TRUE(pendingError().has_value());
    EXPECT_EQ(pendingError()->description(), QStringLiteral("Second"));
    writeErrorLog(nullptr, 1, QStringLiteral("forced"), true);
    EXPECT_TRUE(errorLog().endsWith(QStringLiteral(" | forced\r\n")));

    // Before the settings load only forced entries are written; a missing row means yes.
    gSettings.clear();
    logCaughtError(vb::Error(1, QStringLiteral("x")), 1, QStringLiteral("not loaded"), false);
    EXPECT_FALSE(errorLog().contains(QStringLiteral("not loaded")));
    // An empty settings list counts as not loaded and blocks unforced entries. One unrelated row
    // is enough to count as loaded, and then the missing syenablelog row means yes.
    loadSettings({{QString(), QStringLiteral("x"), QStringLiteral("syother")}});
    logCaughtError(vb::Error(1, QStringLiteral("x")), 1, QStringLiteral("missing row"), false);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("missing row")));

    // Before the login the user field is empty.
    gUserName.clear();
    logCaughtError(vb::Error(7, QStringLiteral("y")), 1, QStringLiteral("t"), true);
    // With neither user nor source, the separators stay: two spaces before "1:" and nothing after
    // its colon, so the field positions don't shift.
    EXPECT_TRUE(errorLog().contains(QStringLiteral(" :  1: | 7 | y |test ")));
}

TEST_F(LogsTest, NoPasswordInLogs)
{
    // Registered text is kept out of everything written to the logs. The calls below place it in
    // the error description, in the caller's text and inside a quoted literal of a statement.
    registerSecret(QStringLiteral("S3cret!"));
    setLogging(QStringLiteral("Y"));
    logCaughtError(vb::Error(1, QStringLiteral("login failed for uid=VQ;pwd=S3cret!;")), 1,
                   QStringLiteral("connect with password=S3cret!"), true);
    logQuery(QStringLiteral("select 1 where 'S3cret!' = 'x'"), QString());
    EXPECT_FALSE(errorLog().contains(QStringLiteral("S3cret!"))) << errorLog().toStdString();
    EXPECT_FALSE(queryLog().contains(QStringLiteral("S3cret!"))) << queryLog().toStdString();
    // The checks above are EXPECT, which lets the test go on after a failure, so the registration
    // is cleared in either case.
    clearSecrets();
}

TEST_F(LogsTest, WriteFailureIsShown)
{
    // The folder is never created, so the log file can't be opened.
    gErrorLogFile = home.file(QStringLiteral("nofolder/Error.txt"));
    setPendingError(vb::Error(3, QStringLiteral("desc"), QStringLiteral("src")));
    writeErrorLog(nullptr, 1, QStringLiteral("text"), true);
    // The entry is shown in a single dialog instead, with source, number, description and text.
    // The pending error is used up as well, so it isn't reported a second time.
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().startsWith(QStringLiteral("Error while writing to logfile [")));
    EXPECT_TRUE(dialogs->messages().first().endsWith(QStringLiteral(":src | 3 | desc | text")));
    EXPECT_FALSE(pendingError().has_value());
}

TEST_F(LogsTest, QueryLogFollowsSettingAndAnalysis)
{
    // Settings not loaded: nothing, and the statement comes back.
    EXPECT_EQ(logQuery(QStringLiteral("select 1"), QStringLiteral(" note")), QStringLiteral("select 1"));
    EXPECT_TRUE(queryLog().isEmpty());

    setLogging(QStringLiteral("N"));
    executeSql(QStringLiteral("create table qt1 (a integer)"));
    EXPECT_TRUE(queryLog().isEmpty());

    setLogging(QStringLiteral("Y"));
    executeSql(QStringLiteral("insert into qt1 (a) values (1)"));
    db::Recordset rs;
    openRecordset(rs, QStringLiteral("select a from qt1"));
    const QString log = queryLog();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(insert into qt1 \(a\) values \(1\) \| Time Taken \d+(\.\d+)?\n)"))
                    .match(log).hasMatch())
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("select a from qt1 | Time Taken ")));
    EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("query.txt"))));

    // Analysis on: written whatever the setting says, with the line before the open.
    setLogging(QStringLiteral("N"));
    // The table must exist before showQueryAnalysis, which works on its rows when it switches the
    // analysis on.
    ensureQueryAnalysisTable();   // the start makes it on every store
    showQueryAnalysis();
    ASSERT_TRUE(gQueryAnalysisOn);
    openRecordset(rs, QStringLiteral("select a from qt1 where a = 1"));
    // This line is written before the statement runs, so it carries no time. A statement that
    // never comes back would still be in the log.
    EXPECT_TRUE(queryLog().contains(QStringLiteral("Query to RUN select a from qt1 where a = 1 |\n")));
}

TEST_F(LogsTest, QueryLogIsRotatedAtItsLimit)
{
    setLogging(QStringLiteral("Y"));
    const QString path = QDir(home.path()).filePath(QStringLiteral("query.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The size is checked before writing. At one byte under the limit, 'one' still goes into
        // this file and takes it past the limit, so only the next call rotates it.
        ASSERT_TRUE(f.resize(kQueryLogLimit - 1));
    }
    logQuery(QStringLiteral("select 'one'"), QString());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".1")));
    // Past the limit: the full log makes way for a new one, and only one old log is kept.
    logQuery(QStringLiteral("select 'two'"), QString());
    EXPECT_TRUE(QFileInfo(path + QStringLiteral(".1")).size() >= kQueryLogLimit);
    EXPECT_TRUE(queryLog().contains(QStringLiteral("select 'two'")));
    EXPECT_FALSE(queryLog().contains(QStringLiteral("select 'one'")));
    {
        QFile f(path);
        // Append keeps the 'two' line; WriteOnly alone would empty the file. The resize then pads
        // the file up to the limit, so the next write rotates it at once.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_TRUE(f.resize(kQueryLogLimit));
    }
    logQuery(QStringLiteral("select 'three'"), QString());
    EXPECT_TRUE(queryLog().contains(QStringLiteral("select 'three'")));
    EXPECT_FALSE(queryLog().contains(QStringLiteral("select 'two'")));
    QFile old(path + QStringLiteral(".1"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // 'two' opened the log that has now been moved, so it stands within the first 200 bytes, ahead
    // of the padding. This shows that the second rotation replaced the first old log.
    EXPECT_TRUE(old.read(200).contains("select 'two'"));
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("query.txt*")}).size(), 2);
}

TEST_F(LogsTest, RecentStatementsKeepTheLast51)
{
    for (int i = 1; i <= 60; ++i)
        rememberQuery(QStringLiteral("q%1").arg(i));
    // The list runs from oldest to newest and drops from the front: of q1 to q60, the first nine
    // go, and q10 to q60 make 51.
    ASSERT_EQ(gRecentQueries.size(), 51);
    EXPECT_EQ(gRecentQueries.first(), QStringLiteral("q10"));
    EXPECT_EQ(gRecentQueries.last(), QStringLiteral("q60"));
}

TEST_F(LogsTest, SlowStatementsAreRecorded)
{
    gSessionId = QStringLiteral("S1");
    // The comparison is strict, so 4.0 is not recorded and 4.5 is. The table is created only when
    // the first slow statement needs it.
    logQueryTiming(QStringLiteral("select 'fast'"), 4.0, 0);   // exactly the threshold: not slow
    EXPECT_FALSE(conn().tableExists(QStringLiteral("COMM_LONG_Query")));
    logQueryTiming(QStringLiteral("select 'it''s slow'"), 4.5, 0);
    ASSERT_TRUE(conn().tableExists(QStringLiteral("COMM_LONG_Query")));
    db::Recordset rs;
    openRecordset(rs, QStringLiteral("select qry, timetaken_sec, sessionid, lastmod from COMM_LONG_Query"));
    ASSERT_EQ(rs.recordCount(), 1);
    // The statement comes back with its doubled quote exactly as passed in, so the insert must
    // quote it once more.
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("select 'it''s slow'"));
    EXPECT_DOUBLE_EQ(rs.value(1).toDouble(), 4.5);
    EXPECT_EQ(rs.value(2).toString().trimmed(), QStringLiteral("S1"));
    // Compares the stored time with this machine's clock and allows two minutes either way.
    EXPECT_LT(std::abs(toDate(rs.value(3), zeroDate()).secsTo(QDateTime::currentDateTime())), 120);

    // A failed open lands there too, with 333333 seconds.
    raised([&] { openRecordset(rs, QStringLiteral("select * from nosuchtable")); });
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from COMM_LONG_Query where timetaken_sec = 333333")).toInt(), 1);

    // Access keeps no record.
    gDbType = QStringLiteral("ACCESS");
    logQueryTiming(QStringLiteral("select 2"), 10, 0);
    gDbType = vqtest::kind();
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from COMM_LONG_Query")).toInt(), 2);
}

TEST_F(LogsTest, QueryAnalysisRows)
{
    int shown = 0;
    // The counter stands in for the viewer window. It refers to a local variable, so it must be
    // removed before the test ends.
    setQueryAnalysisViewer([&] { ++shown; });
    ensureQueryAnalysisTable();
    executeSql(QStringLiteral("insert into qynQueryAnalyse (qryId, qry) values (99, 'left over')"));
    // Each call flips the switch and shows the rows. Emptying the table on the way in keeps 'left
    // over' out of the rows checked below.
    showQueryAnalysis();   // on: shows the old rows, then empties the table
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(gQueryAnalysisOn);

    executeSql(QStringLiteral("create table qa (name varchar(20))"));
    executeSql(QStringLiteral("insert into qa (name) values ('O''Brien')"));
    loadSettings({{QStringLiteral("Heading"), QStringLiteral("X"), QStringLiteral("syhead1")}});
    // Setting lookups are traced too while the analysis is on, one for a code that exists and one
    // that falls back to its default "d".
    getTuningValue(QStringLiteral("syhead1"), QString());
    getTuningValue(QStringLiteral("nosuch"), QStringLiteral("d"));

    showQueryAnalysis();   // off: shows this run's rows
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(gQueryAnalysisOn);
    db::Recordset rs;
    // Runs after the switch-off, so this select adds no row of its own to the table it reads.
    openRecordset(rs, QStringLiteral("select qry, qyncmdtype, qryId from qynQueryAnalyse order by qryId"));
    QStringList rows;
    // Each row becomes "type:text", where type 0 marks an executed statement and 1 a setting
    // lookup.
    for (; !rs.eof(); rs.moveNext())
        rows << rs.value(1).toString() + QLatin1Char(':') + rs.value(0).toString();
    EXPECT_TRUE(rows.contains(QStringLiteral("0:insert into qa (name) values ('O''Brien')"))) << rows.join("\n").toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("1:Tunning syhead1 Heading  value X")));
    EXPECT_TRUE(rows.contains(QStringLiteral("1:Tunning nosuch Not Found in tunnig    value d")));
    EXPECT_FALSE(rows.contains(QStringLiteral("0:left over")));
    setQueryAnalysisViewer(nullptr);
}

TEST_F(LogsTest, TimeLog)
{
    writeTimeLog(QStringLiteral("step one"));
    const QString t = datest::readText(home.file(QStringLiteral("logt.text")));
    // The line has two fields without spaces, three spaces, a number with optional decimals, two
    // spaces and the text. It ends in a bare line feed, unlike the error log.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\S+ \S+   \d+(\.\d+)?  step one\n$)")).match(t).hasMatch())
        << t.toStdString();
}
