/*
 * Gives the report code a thin layer over the common settings, formatting and database helpers,
 * and adds a replaceable clock and date conversion. Both time functions read the same stored
 * clock, so setting it moves them together. dateSerial goes through toDate, so the two accept the
 * same values and share one day zero. Most of the rest forwards its arguments, converting a type
 * or fixing a parameter on the way.
 */
#include "reports/RptSupport.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"

#include <QLocale>
#include <cmath>

namespace reports::svc {

namespace {
// An empty function here means no clock is set, and callers then fall back to the real time.
std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> c;
    return c;
}
}  // namespace

QString tuningValue(const QString& code, const QString& defaultValue)
{
    return common::getTuningValue(code, defaultValue);
}

bool setTuningValue(const QString& code, const QString& value)
{
    if (!common::isTuningKey(code))
        return false;
    common::setTuningValue(code, value);
    return true;
}

bool isYes(const QString& text)
{
    return common::isYes(text);
}

QDateTime now()
{
    return clockFn() ? clockFn()() : QDateTime::currentDateTime();
}

// Passing an empty function brings the real time sources back.
void setClock(std::function<QDateTime()> clock)
{
    clockFn() = std::move(clock);
}

QDateTime serverNow()
{
    return clockFn() ? clockFn()() : common::getServerDate();
}

QString formatAmount(const QVariant& value, int style, bool drcr, bool showZero, int width, bool threeDecimals,
                     int decimals, bool noGrouping, bool keepStyle)
{
    // A missing value gives empty text even with showZero set, so it stays distinct from a real
    // zero.
    if (!value.isValid() || value.isNull())
        return QString();
    return common::formatAmount(value, style, drcr, showZero, width, threeDecimals, true, decimals, noGrouping, keepStyle);
}

QString amountInWords(double amount, const QString& hundredthWord, int& scaleFlag, int useGivenWord)
{
    // The word is copied to a local, so the caller's hundredthWord is left as it was.
    QString word = hundredthWord;
    bool indian = false;
    const QString out = common::amountInWords(amount, word, indian, useGivenWord != 0);
    scaleFlag = indian ? 1 : 0;
    return out;
}

std::optional<QDateTime> toDate(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional<QDateTime>(value.toDateTime()) : std::nullopt;
    case QMetaType::QDate:
        return value.toDate().isValid() ? std::optional<QDateTime>(value.toDate().startOfDay()) : std::nullopt;
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong: {
        // The whole part counts days and the fraction is the time of day: 1.5 becomes 129600
        // seconds, which is 31/12/1899 12:00. Rounding to whole seconds absorbs the inexact binary
        // fraction.
        const double d = value.toDouble();
        const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
        return base.addSecs(qint64(std::llround(d * 86400.0)));
    }
    default:
        break;
    }
    const QString s = value.toString().trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const QLocale c = QLocale::c();
    // The first pattern that fits wins, so "05/04/2024" is read day first, as 5 April. The C
    // locale makes the month names English whatever the user's locale.
    static const char* const patterns[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                           "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "dd/MMM/yyyy HH:mm:ss",
                                           "dd/MMM/yyyy H:mm", "dd/MMM/yyyy", "dd/MM/yyyy", "dd/MMM/yy", "d/M/yyyy"};
    for (const char* p : patterns) {
        QDateTime dt = c.toDateTime(s, QString::fromLatin1(p));
        if (dt.isValid())
            return dt;
    }
    // Catches ISO forms the patterns refuse, such as a time ending in "Z".
    QDateTime iso = QDateTime::fromString(s, Qt::ISODate);
    if (iso.isValid())
        return iso;
    return std::nullopt;
}

double dateSerial(const QVariant& value)
{
    const std::optional<QDateTime> dt = toDate(value);
    if (!dt)
        return 0;
    // Reverses the numeric branch of toDate: noon on 31/12/1899 gives 1.5. A result of 0 can also
    // mean midnight of 30/12/1899 itself.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return double(base.secsTo(*dt)) / 86400.0;
}

QString formatDate(const QDateTime& dt, const QString& pattern)
{
    QString p = pattern;
    bool ampm = false;
    // Qt knows the marker as AP; left alone, the "m" in "Am/Pm" would be read as minutes. Qt's H
    // stays on 24 hours even beside AP, hence the change to h: "H:mm Am/Pm" prints 15:05 as "3:05
    // PM".
    for (const QString& marker : {QStringLiteral("Am/Pm"), QStringLiteral("AM/PM"), QStringLiteral("am/pm")}) {
        if (p.contains(marker)) {
            p.replace(marker, QStringLiteral("AP"));
            ampm = true;
        }
    }
    if (ampm)
        p.replace(QLatin1Char('H'), QLatin1Char('h'));
    return QLocale::c().toString(dt, p);
}

void executeSql(const QString& sql, bool quiet)
{
    common::executeSql(sql, nullptr, quiet);
}

QString getFieldWhere(const QString& keyField, const QVariant& keyValue, const QString& table,
                      const QString& resultField)
{
    return common::getFieldWhere(keyField, common::toText(keyValue), table, resultField);
}

void writeErrorLog(int line, const QString& procedure, const QString& description)
{
    // The logger takes an error object, so the description is wrapped in one; nothing is thrown
    // here.
    common::logCaughtError(vb::Error(1122, description, procedure), line, procedure, false);
}

} // namespace reports::svc
