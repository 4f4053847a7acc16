/*
 * Builds outpatient numbers from a pattern whose letters stand for date parts, a department suffix
 * and a running serial. nextOpdNumber fills in the date and suffix, looks up the day's largest
 * number for the department and puts the next serial where the X letters were. The serial is cut
 * out of that number by place and width, so numbers already stored must follow the current
 * pattern.
 */
#include "common/opdnumbers.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Recordset.h"

namespace common {

namespace {

// The first of the forms (longest first) that the pattern holds, replaced
// everywhere in text. Returns whether one was found.
bool replaceFirstForm(const QString& pattern, QString& text, const QStringList& forms, const QStringList& values)
{
    for (qsizetype i = 0; i < forms.size(); ++i) {
        // The search is in pattern, not in text, because text may already hold letters put in
        // earlier. With "YMXX" in April the month becomes "D", which is not taken for a day since
        // the pattern has none.
        if (pattern.contains(forms.at(i))) {
            text.replace(forms.at(i), values.at(i));
            return true;
        }
    }
    return false;
}

QString lastOf(const QString& text, int n)
{
    return text.right(n);
}

} // namespace

int opdSerialWidth(const QString& pattern)
{
    // Counts neighbouring pairs, which overlap: "XXX" has two pairs and gives 3. A pattern without
    // X gives 1 as well, so the caller has to test for X first.
    int pairs = 0;
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i)
        if (pattern.at(i) == QLatin1Char('X') && pattern.at(i + 1) == QLatin1Char('X'))
            ++pairs;
    return pairs + 1;
}

int opdSerialPlace(const QString& pattern)
{
    // Counts from 1, with 0 for no X: "YYMMDDXXX" gives 7.
    return int(pattern.indexOf(QLatin1Char('X'))) + 1;
}

namespace {

// The letters found in pattern, replaced in text (which starts as the pattern).
QString fillLetters(const QString& pattern, QString text, const QDate& date, const QString& suffix)
{
    // Zeros in front let each form be cut from the right: March becomes "0003", giving "003" for
    // MMM and "03" for MM. The single M is a letter instead, 64 + 3 being "C".
    const QString year = lastOf(QStringLiteral("00") + QString::number(date.year()), 4);
    const QString month = lastOf(QStringLiteral("000") + QString::number(date.month()), 4);
    const QString day = lastOf(QStringLiteral("000") + QString::number(date.day()), 4);
    const int d = date.day();
    // Keeps the day to one character: 1 to 9 stay digits, 10 becomes "A" (code 65) and 31 becomes
    // "V" (code 86).
    const QString dayChar = d <= 9 ? QString::number(d) : QString(QChar(55 + d));

    replaceFirstForm(pattern, text, {QStringLiteral("YYYY"), QStringLiteral("YYY"), QStringLiteral("YY"), QStringLiteral("Y")},
                     {year, lastOf(year, 3), lastOf(year, 2), QString(QChar(64 + date.year() % 100))});
    replaceFirstForm(pattern, text, {QStringLiteral("MMMM"), QStringLiteral("MMM"), QStringLiteral("MM"), QStringLiteral("M")},
                     {month, lastOf(month, 3), lastOf(month, 2), QString(QChar(64 + date.month()))});
    replaceFirstForm(pattern, text, {QStringLiteral("DDDD"), QStringLiteral("DDD"), QStringLiteral("DD"), QStringLiteral("D")},
                     {day, lastOf(day, 3), lastOf(day, 2), dayChar});
    // The suffix goes in last, so that its own letters are not read as date letters.
    if (pattern.contains(QLatin1Char('N')))
        text.replace(QLatin1Char('N'), suffix);
    return text;
}

} // namespace

QString fillOpdPattern(const QString& pattern, const QDate& date, const QString& suffix)
{
    return fillLetters(pattern, pattern, date, suffix);
}

QString nextOpdNumber(const QDate& date, const QString& department)
{
    const QString pattern = getTuningValue(QStringLiteral("syopnumfmt"), QStringLiteral("YYMMDDXXX"));
    const QString suffix = getFieldWhere(QStringLiteral("Code"), department, QStringLiteral("Dmast"),
                                         QStringLiteral("sufx"));
    // Without a serial, the date and suffix alone make the number, and the bills are not searched.
    if (!pattern.contains(QLatin1Char('X')))
        return fillOpdPattern(pattern, date, suffix);
    const int width = opdSerialWidth(pattern);

    // The serial's places are marked so that they are found where they end
    // up, after a suffix longer or shorter than its one letter.
    const QChar mark(1);
    // Marking also keeps the serial apart from a year letter: a single Y in 2024 gives 64 + 24,
    // which is "X" itself.
    QString working = pattern;
    working.replace(QLatin1Char('X'), mark);
    QString text = fillLetters(pattern, working, date, suffix);
    const qsizetype place = text.indexOf(mark);

    const QString sql =
        QStringLiteral("select max(billtr.patno) from (billtr inner join bills on billtr.patno = bills.patno) "
                       "inner join service on billtr.icode = service.code where (bills.typ='O' or bills.typ='G') "
                       "and bills.bdate>=")
        + sqlDate(QDateTime(date, QTime(0, 0))) + QStringLiteral(" and bills.bdate<=")
        + sqlDate(QDateTime(date, QTime(23, 59))) + QStringLiteral(" and service.grp='") + sqlEscape(department)
        + QLatin1Char('\'');
    db::Recordset rs;
    openRecordset(rs, sql);
    // max returns a row even when no bill matches, so the test for a first number is made on the
    // value's text and not on eof alone.
    const QString largest = rs.eof() ? QString() : toText(rs.value(0)).trimmed();
    rs.close();
    // For 05/03/2024 and "YYMMDDXXX" the place is 6 and the width 3. No bills yet gives "001" and
    // so "240305001"; a largest number of "240305017" passes "017" to incrementCode.
    const QString serial = largest.isEmpty() ? replicate(QStringLiteral("0"), width - 1) + QLatin1Char('1')
                                             : incrementCode(largest.mid(place, width));
    text.replace(QString(width, mark), serial);
    text.replace(mark, QLatin1Char('X'));   // an "X" outside a full run stays as it is
    return text;
}

} // namespace common
