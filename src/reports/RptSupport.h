#pragma once
// The services of the data-access and common layers as the report writer
// calls them, plus the report clock and the date handling of text prints.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace db { class Recordset; }

namespace reports::svc {

// Setting value from the settings cache, `defaultValue` when absent or blank.
QString tuningValue(const QString& code, const QString& defaultValue = {});
// Writes a setting (cache and table). Returns false when there is no store.
bool setTuningValue(const QString& code, const QString& value);
bool isYes(const QString& text);

// The clock of reports (run dates, r_date, r_time). Tests fix it.
QDateTime now();
void setClock(std::function<QDateTime()> clock);
// The database server's date and time; the report clock when one is set.
QDateTime serverNow();

// Amount formatting of text prints: style 1 whole number (no grouping),
// 2 amount with decimals (Indian digit grouping), 4 months as years.months.
QString formatAmount(const QVariant& value, int style, bool drcr, bool showZero, int width,
                     bool threeDecimals, int decimals = -1, bool noGrouping = false, bool keepStyle = false);
// Amount in words (Indian or international scale by the setting sycurrcomm).
QString amountInWords(double amount, const QString& hundredthWord, int& scaleFlag, int useGivenWord);

// Date of a value; nullopt when it holds none. Numbers are day serials
// counted from 30/12/1899.
std::optional<QDateTime> toDate(const QVariant& value);
// The date serial of a value (0 when it holds no date).
double dateSerial(const QVariant& value);
// Date formatting with the report pattern letters ("dd/MMM/yyyy",
// "dd/MMM/yy h:mm", "H:mm Am/Pm").
QString formatDate(const QDateTime& dt, const QString& pattern);

// Runs a statement on the main connection; on failure shows the database's
// description (unless quiet) and throws error 1122.
void executeSql(const QString& sql, bool quiet = false);
// Looks up `resultField` of the first row of `table` whose `keyField`
// equals `keyValue` (bound, never spliced). Empty when there is none.
QString getFieldWhere(const QString& keyField, const QVariant& keyValue, const QString& table,
                      const QString& resultField);
// Appends a line to the error log beside the program.
void writeErrorLog(int line, const QString& procedure, const QString& description);

} // namespace reports::svc
