#pragma once
// Traces of the statements the data access services run: the query log file,
// the list of recent statements, the slow-statement table COMM_LONG_Query,
// the error-log line of a failed statement and the query-analysis rows.
#include <QString>
#include <QStringList>
#include <functional>

namespace common {

// Writes statement and note to the query log while logging is on (settings
// loaded and "syenablelog" yes, or the analysis on). Returns the statement.
QString logQuery(const QString& statement, const QString& note);
// The query log grows to kQueryLogLimit bytes; then it becomes
// "<name>.1" (the one before that is dropped) and a new log starts.
inline constexpr qint64 kQueryLogLimit = 10 * 1024 * 1024;
void rotateQueryLog(const QString& path, qint64 limit = kQueryLogLimit);
// Error-log line "Error in Query " + statement, forced.
void logSqlError(const QString& statement, const QString& description);
// Slow statements (over gSlowQuerySeconds, 4 when 0) go to COMM_LONG_Query on
// server kinds; while the analysis is on every call adds a qynQueryAnalyse row.
// A trace: it never raises and never shows a message (a row that cannot be
// written, on a lost link say, is dropped).
void logQueryTiming(const QString& statement, double seconds, int kind);
// Appends to gRecentQueries, dropping the oldest past 51.
void rememberQuery(const QString& statement);
// Switches the query analysis off (showing the run's rows) or on (after
// showing rows left from before and emptying the table).
void showQueryAnalysis();
// Opens the analysis viewer through the registered handler.
void showQueryAnalysisForm();
// Appends "date time   seconds-since-midnight  label" to logt.text.
void writeTimeLog(const QString& label);

// The support tables' columns; the start makes both tables with the store.
const QStringList& slowQueryColumns();
QStringList queryAnalysisColumns();
// Creates or completes the support tables (a database the start did not make).
void ensureSlowQueryTable();
void ensureQueryAnalysisTable();

// The analysis viewer lives in a higher folder; it registers itself here.
void setQueryAnalysisViewer(std::function<void()> viewer);

// Seconds since midnight with fractions, the clock the traces record.
double secondsSinceMidnight();

} // namespace common
