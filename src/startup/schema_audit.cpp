/*
 * Turns a table's column list into that of its log table: both public functions pass it through
 * loggedColumns, then append their own columns, which so keep their mixed case.
 */
#include "startup/schema_audit.h"

namespace vqCOMMON {

namespace {

// A column of the log table: upper case, nullable, not a key; defaults stay.
QStringList loggedColumns(const QStringList& columns)
{
    QStringList out;
    out.reserve(columns.size() + 4);
    for (const QString& colText : columns) {
        // The whole entry is upper-cased, type and default included: "code,code char(10) not null"
        // ends as "CODE,CODE CHAR(10) ", while a plain " NULL" stays.
        QString s = colText.toUpper();
        s.remove(QStringLiteral(" NOT NULL"), Qt::CaseInsensitive);
        // A log may hold many rows for one key, which a primary key would refuse.
        s.remove(QStringLiteral(" PRIMARY KEY"), Qt::CaseInsensitive);
        out << s + QLatin1Char(' ');
    }
    return out;
}

} // namespace

QStringList addAuditColumns(const QStringList& columns)
{
    QStringList out = loggedColumns(columns);
    out << QStringLiteral("ModUser,ModUser varchar(10) null") << QStringLiteral("ModDate,ModDate Date null")
        << QStringLiteral("MachineID,MachineID varchar(255) null")
        << QStringLiteral("MachineName,MachineName varchar(255) null");
    return out;
}

QStringList addHistoryColumns(const QStringList& columns)
{
    QStringList out = loggedColumns(columns);
    out << QStringLiteral("HistoryUser,HistoryUser varchar(20) null")
        << QStringLiteral("historydate,historydate Datetime null")
        << QStringLiteral("HistoryMachineID,HistoryMachineID varchar(100) null");
    return out;
}

} // namespace vqCOMMON
