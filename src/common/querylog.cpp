/*
 * Records which statements ran, how long they took and which failed, in log files, a list in
 * memory and two tables. logQueryTiming does the table work: it passes slow statements to
 * recordSlowStatement and adds analysis rows while gQueryAnalysisOn is set. showQueryAnalysis
 * switches that flag and opens the viewer, which must have been registered through
 * setQueryAnalysisViewer before anything can appear.
 */
#include "common/querylog.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Notices.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cmath>

namespace common {

namespace {
long long g_analysisCounter = 0;      // numbers the analysis rows of the whole run
bool g_recordingSlow = false;         // a slow-statement record must not record itself
std::function<void()> g_viewer;
} // namespace

// Resolution is one millisecond: 01:00:00.250 gives 3600.25. The value falls back to 0 at
// midnight, so a difference taken across midnight is negative.
double secondsSinceMidnight()
{
    const QTime t = QTime::currentTime();
    return t.msecsSinceStartOfDay() / 1000.0;
}

QString logQuery(const QString& statement, const QString& note)
{
    createUtilityObject();
    // Until the settings are loaded nothing is logged, even with the analysis on.
    if (gSettings.isEmpty())
        return statement;
    if (!gQueryAnalysisOn && !isYes(getTuningValue(QStringLiteral("syenablelog"), QStringLiteral("Y"))))
        return statement;
    gUtility->logQuery(statement, note);
    return statement;
}

void rotateQueryLog(const QString& path, qint64 limit)
{
    if (QFileInfo(path).size() < limit)
        return;
    const QString old = path + QStringLiteral(".1");
    // QFile::rename does not overwrite an existing file, so the older log has to go first.
    QFile::remove(old);
    QFile::rename(path, old);
}

void logSqlError(const QString& statement, const QString& /*description*/)
{
    writeErrorLog(nullptr, 1, QStringLiteral("Error in Query ") + statement, true);
}

void ensureSlowQueryTable()
{
    createOrAlterTable(slowQueryColumns(), QStringLiteral("COMM_LONG_Query"));
}

QStringList queryAnalysisColumns()
{
    return {QStringLiteral("qryId,qryId float null"), QStringLiteral("qry,qry memo null"),
            QStringLiteral("qryTime,qryTime float null"), QStringLiteral("qyncmdtype,qyncmdtype integer null"),
            QStringLiteral("qynQueryEndTime,qynQueryEndTime DateTime null"),
            QStringLiteral("qynQueryTimer,qynQueryTimer float null")};
}

void ensureQueryAnalysisTable()
{
    createOrAlterTable(queryAnalysisColumns(), QStringLiteral("qynQueryAnalyse"));
}

// Built once and kept for the whole run, so the returned reference stays valid.
const QStringList& slowQueryColumns()
{
    static const QStringList cols{QStringLiteral("qry,qry memo null"), QStringLiteral("lastmod,lastmod DateTime null"),
                                  QStringLiteral("timetaken_sec,timetaken_sec float null"),
                                  QStringLiteral("sessionid,sessionid varchar(20) null")};
    return cols;
}

namespace {

// Straight on the connection, never through the services that report their
// failures: a trace that cannot be written is dropped without a word.
void recordSlowStatement(db::Connection& c, const QString& statement, double seconds)
{
    if (!c.isOpen() || c.linkLost())
        return;
    const QString table = QStringLiteral("COMM_LONG_Query");
    // The table is made on the first slow statement if it is not there yet.
    if (!c.tableExists(table))
        c.execute(createTableStatement(slowQueryColumns(), table, gDbType, false, false, &c));
    // The server's clock is preferred, which keeps rows from several workstations comparable; the
    // local clock stands in when there is no date query or it yields nothing.
    QVariant when;
    const QString dateSql = dialect_da::serverDateQuery(gDbType);
    if (!dateSql.isEmpty())
        when = c.scalar(dateSql);
    if (!when.isValid() || when.isNull())
        when = QDateTime::currentDateTime();
    when = toDate(when, QDateTime::currentDateTime());
    c.execute(QStringLiteral("insert into COMM_LONG_Query (qry,lastmod,timetaken_sec,sessionid) values (?,?,?,?)"),
              {statement, when, seconds, gSessionId});
}

} // namespace

void logQueryTiming(const QString& statement, double seconds, int kind)
{
    // A limit of 0 is replaced in the global itself, so later calls see 4 too. The comparison is
    // strict: 4.0 seconds is not recorded, 4.1 is.
    if (gSlowQuerySeconds == 0)
        gSlowQuerySeconds = 4;
    if (seconds > gSlowQuerySeconds && (takesServerBranch(gDbType) || isOracle(gDbType)) && !g_recordingSlow
        && gDbConnection) {
        g_recordingSlow = true;
        try {
            db::FailureFence fence(*gDbConnection);
            recordSlowStatement(*gDbConnection, statement, seconds);
            fence.commit();
        } catch (...) {
        }
        // Reached after an exception as well, since the catch swallows it; otherwise one failure
        // would end slow-statement recording for the rest of the run.
        g_recordingSlow = false;
    }
    if (gQueryAnalysisOn && gDbConnection) {
        ++g_analysisCounter;
        const double clock = std::round(secondsSinceMidnight() * 10000.0) / 10000.0;
        // A try and fence of its own, so a failed slow-statement record does not cost the analysis
        // row.
        try {
            db::FailureFence fence(*gDbConnection);
            if (!gDbConnection->linkLost())
                gDbConnection->execute(
                    QStringLiteral("insert into qynQueryAnalyse (qryId,qry,qrytime,qyncmdtype,qynQueryEndTime,qynQueryTimer)  ")
                        + QStringLiteral(" values (?,?,?,?,?,?)"),
                    {double(g_analysisCounter), statement, seconds, kind, QDateTime::currentDateTime(), clock});
            fence.commit();
        } catch (...) {
        }
    }
}

void rememberQuery(const QString& statement)
{
    // Trimming comes before the append: with 51 entries one is removed, leaving 50, and the new
    // one makes 51 again.
    if (gRecentQueries.size() > 50)
        gRecentQueries.removeFirst();
    gRecentQueries.append(statement);
}

void showQueryAnalysis()
{
    if (gQueryAnalysisOn) {
        // Cleared before the viewer opens, so statements timed while it loads add no rows to the
        // run being shown.
        gQueryAnalysisOn = false;
        showQueryAnalysisForm();
        return;
    }
    db::Recordset rs;
    openRecordset(rs, QStringLiteral("Select count(1) from qynQueryAnalyse "));
    const bool rows = !rs.eof() && rs.value(0).toDouble() > 0;
    rs.close();
    if (rows)
        showQueryAnalysisForm();
    // Rows left over are shown before they are deleted, and the flag is set last, so the count and
    // the delete stay out of the new run. g_analysisCounter is not reset: after 40 rows the next
    // run starts at 41.
    executeSql(QStringLiteral("delete from qynQueryAnalyse"));
    gQueryAnalysisOn = true;
}

void showQueryAnalysisForm()
{
    // With no viewer registered the call does nothing.
    if (g_viewer)
        g_viewer();
}

void setQueryAnalysisViewer(std::function<void()> viewer)
{
    // Replaces any viewer set before; an empty function leaves none.
    g_viewer = std::move(viewer);
}

void writeTimeLog(const QString& label)
{
    QFile f(sys::besideProgram(QStringLiteral("logt.text")));
    if (!openPrivateLog(f, QIODevice::Text)) {
        // Unlike the table traces, a log that cannot be opened is reported to the user.
        ui::notice(QStringLiteral("Error while writing to logtime ") + f.errorString(), ui::NoticeKind::Error);
        return;
    }
    // Declared after the file, so it is destroyed first and flushes its text while the file is
    // still open.
    QTextStream out(&f);
    out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "   "
        << plainNumber(secondsSinceMidnight()) << "  " << label << '\n';
}

} // namespace common
