#pragma once
// The utility component: the object to which the common routines forward
// settings lookups, the yes test, escaping, date reading, kind tests, field
// type tests and the query log file. It carries a copy of the process values
// that createUtilityObject hands it before every forwarded call. Conversions
// and fixed-width texts live in common/text.h.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db { class Connection; }
namespace common { class SettingsCache; }

class clsUtility {
public:
    // Properties, set by common::createUtilityObject in this order.
    std::shared_ptr<db::Connection> connection;
    QString errorLogFile;
    QString userName;
    QString databaseType;
    QString queryLogFile;
    const common::SettingsCache* settings = nullptr;

    bool isYes(const QString& text) const;
    bool isAccess(const QString& kind) const;
    bool isSqlServer(const QString& kind) const;
    bool isOracle(const QString& kind) const;
    // Appends one line to the query log file; returns the statement.
    QString logQuery(const QString& statement, const QString& note) const;
    QString getSetting(const QString& code, const QString& defaultValue, QStringList* used) const;
    bool isNumericType(int fieldType) const;
    bool isDecimalType(int fieldType) const;
    bool isDateType(int fieldType) const;
    QDateTime toDate(const QVariant& value, const QDateTime& defaultDate) const;
    QString sqlEscape(const QString& text) const;
};

namespace common {

// Creates gUtility when missing and hands it the current connection, error
// log, user, database kind, query log and settings cache.
void createUtilityObject();
// Drops gUtility and creates it anew (after the login, so it carries the user).
void initUtilityObject();

// Text made safe between single quotes in SQL: each single quote doubled.
QString sqlEscape(const QString& text);
// The date that the value holds; the default for Null or blank. A text that
// is no date raises error 13.
QDateTime toDate(const QVariant& value, const QDateTime& defaultDate);
// 30/12/1899 0:00, the date that stands for "no date".
QDateTime zeroDate();

// The query log file: gQueryLogFile beside the program unless it is a full path.
QString queryLogPath();

} // namespace common
