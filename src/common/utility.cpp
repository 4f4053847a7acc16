/*
 * Reads settings and dates, tests short codes, escapes SQL text and writes the query trace through
 * one shared object, gUtility. The free functions sqlEscape and toDate first call
 * createUtilityObject, which copies the current process values into that object, and then forward
 * to its member of the same name. Code that calls the object directly works with the values of the
 * last copy. The query log path is the exception: it is read from the global at each call.
 */
#include "common/utility.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/querylog.h"
#include "common/secrets.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "platform/db/FieldType.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

// Only the single letter counts: " y " is true, "yes" is false.
bool clsUtility::isYes(const QString& text) const
{
    return text.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

bool clsUtility::isAccess(const QString& kind) const
{
    return kind.trimmed().compare(QLatin1String("ACCESS"), Qt::CaseInsensitive) == 0;
}

bool clsUtility::isSqlServer(const QString& kind) const
{
    return kind.trimmed().compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0;
}

bool clsUtility::isOracle(const QString& kind) const
{
    return kind.trimmed().compare(QLatin1String("ORACLE"), Qt::CaseInsensitive) == 0;
}

// Only the written copy goes through scrubSecrets; the caller gets the statement back unchanged.
QString clsUtility::logQuery(const QString& statement, const QString& note) const
{
    const QString path = common::queryLogPath();
    common::rotateQueryLog(path);
    QFile f(path);
    if (common::openPrivateLog(f, QIODevice::Text)) {
        QTextStream out(&f);
        out.setEncoding(QStringConverter::Utf8);
        out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) << " | "
            << userName << " | " << common::scrubSecrets(statement) << " |" << note << '\n';
    }
    // The query log is a trace only: a file that cannot be written loses the line.
    return statement;
}

QString clsUtility::getSetting(const QString& code, const QString& defaultValue, QStringList* used) const
{
    // The code is noted before the lookup, so one that ends on its default is listed too, and just
    // once whatever its case.
    if (used && !used->contains(code, Qt::CaseInsensitive))
        used->append(code);
    const common::syprop* rec = settings ? settings->find(code) : nullptr;
    if (!rec)
        return defaultValue;
    // A blank stored value yields only to a default that has text: a stored "  " becomes "N" for
    // the default "N", but stays "  " for a blank default.
    if (rec->varval.trimmed().isEmpty() && !defaultValue.trimmed().isEmpty())
        return defaultValue;
    return rec->varval;
}

bool clsUtility::isNumericType(int fieldType) const
{
    return db::isNumericType(db::FieldType(fieldType));
}

bool clsUtility::isDecimalType(int fieldType) const
{
    return db::isDecimalType(db::FieldType(fieldType));
}

bool clsUtility::isDateType(int fieldType) const
{
    return db::isDateType(db::FieldType(fieldType));
}

QDateTime clsUtility::toDate(const QVariant& value, const QDateTime& defaultDate) const
{
    if (value.isNull() || !value.isValid())
        return defaultDate;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return value.toDate().startOfDay();
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: {
        // A number counts days from the zero date, the fraction the time of day.
        const double days = value.toDouble();
        // 1.25 gives 31/12/1899 6:00. The half, signed like the number, rounds to the nearest
        // millisecond, since qint64 alone cuts toward zero.
        return common::zeroDate().addMSecs(qint64(days * 86400000.0 + (days >= 0 ? 0.5 : -0.5)));
    }
    default:
        break;
    }
    const QString t = value.toString().trimmed();
    if (t.isEmpty())
        return defaultDate;
    // The first format that fits the whole text wins. With slashes the day comes first, so
    // 3/4/2024 is 3 April.
    static const char* const formats[] = {
        "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd",
        "dd/MMM/yyyy H:mm:ss", "dd/MMM/yyyy H:mm", "dd/MMM/yyyy", "d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "d/M/yyyy",
        "dd-MMM-yyyy", "d-M-yyyy",
    };
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    // Takes ISO texts that fit no format above, such as 2024-03-04T10:20:30.123Z.
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso;
    throw vb::Error(vb::err::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("common"));
}

QString clsUtility::sqlEscape(const QString& text) const
{
    QString s = text;
    return s.replace(QLatin1Char('\''), QLatin1String("''"));
}

namespace common {

// The settings member points at gSettings itself, so changes there show at once; the other members
// are copies and stay old until the next call.
void createUtilityObject()
{
    if (!gUtility)
        gUtility = std::make_shared<clsUtility>();
    gUtility->connection = gDbConnection;
    gUtility->errorLogFile = gErrorLogFile;
    gUtility->userName = gUserName;
    gUtility->databaseType = gDbType;
    gUtility->queryLogFile = gQueryLogFile;
    gUtility->settings = &gSettings;
}

void initUtilityObject()
{
    gUtility.reset();
    createUtilityObject();
}

QString sqlEscape(const QString& text)
{
    createUtilityObject();
    return gUtility->sqlEscape(text);
}

QDateTime toDate(const QVariant& value, const QDateTime& defaultDate)
{
    createUtilityObject();
    return gUtility->toDate(value, defaultDate);
}

// Day 0 of the numbers that toDate reads: moving it would shift each date given as a number.
QDateTime zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString queryLogPath()
{
    const QString name = gQueryLogFile.isEmpty() ? QStringLiteral("query.txt") : gQueryLogFile;
    return QFileInfo(name).isAbsolute() ? name : sys::besideProgram(name);
}

} // namespace common
