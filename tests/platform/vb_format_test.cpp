/*
 * Checks the pattern formatter, mostly through one table-driven test that runs over a list of date
 * cases and a list of number cases. Two further tests tie the formatter to its neighbours:
 * formatted amounts must convert back to the rounded number, and neither formatting nor conversion
 * may follow the default locale. The locale test changes process-wide state and puts it back
 * before it ends.
 */
#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// One row of the tables: a value, the pattern applied to it, and the exact text wanted. Both texts
// are plain literals, so the row owns only its value.
struct FormatCase {
    QVariant value;
    const char* pattern;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. It makes a failing row show its value and pattern instead of the raw bytes of the
// struct.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.value.toString().toStdString() << " | " << c.pattern;
}

// Month 12 and minute 5 differ, so a month printed where minutes belong, or the reverse, shows in
// the result. kMorning has a one-digit day, month and hour to test padding.
const QDateTime kAfternoon(QDate(2026, 12, 16), QTime(14, 5, 9));
const QDateTime kMorning(QDate(2026, 3, 7), QTime(9, 4, 0));

class VbFormat : public ::testing::TestWithParam<FormatCase> {};

// Runs once for each row of the two lists below. The comparison is made on UTF-8 std::string, so a
// failure prints readable text.
TEST_P(VbFormat, Table)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(vb::format(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.expected);
}

// The code m means the month unless it follows an hour: in "yyyymmddhhmmss" the first mm gives 12
// and the second 05. Digits in a date pattern are literal, so "23:59" comes out unchanged whatever
// the time. An AM/PM or A/P mark switches to the twelve-hour clock, turning 14:05 into 02:05 and
// 0:30 into 12:30. The named formats and the empty pattern have fixed layouts of their own.
INSTANTIATE_TEST_SUITE_P(Dates, VbFormat, ::testing::Values(
    FormatCase{kAfternoon, "dd/MMM/yyyy", "16/Dec/2026"},
    FormatCase{kAfternoon, "dd/MM/yyyy", "16/12/2026"},
    FormatCase{kAfternoon, "dd-mmm-yy", "16-Dec-26"},
    FormatCase{kAfternoon, "dd/MMM/yyyy H:mm", "16/Dec/2026 14:05"},
    FormatCase{kMorning, "dd/MMM/yyyy H:mm", "07/Mar/2026 9:04"},
    FormatCase{kAfternoon, "dd/MMM/yyyy 00:00", "16/Dec/2026 00:00"},
    FormatCase{kAfternoon, "dd/MMM/yyyy 23:59", "16/Dec/2026 23:59"},
    FormatCase{kAfternoon, "yyyymmdd", "20261216"},
    FormatCase{kAfternoon, "YYYYMMDD", "20261216"},
    FormatCase{kAfternoon, "yyyymmddhhmmss", "20261216140509"},
    FormatCase{kAfternoon, "hhmmss", "140509"},
    FormatCase{kAfternoon, "hh:mm:ss AM/PM", "02:05:09 PM"},
    FormatCase{kMorning, "h:mm am/pm", "9:04 am"},
    FormatCase{QDateTime(QDate(2026, 1, 1), QTime(0, 30)), "h:nn AM/PM", "12:30 AM"},
    FormatCase{QDateTime(QDate(2026, 1, 1), QTime(12, 0)), "hh:mm A/P", "12:00 P"},
    FormatCase{kAfternoon, "mmm-yyyy", "Dec-2026"},
    FormatCase{kAfternoon, "MMMM yyyy", "December 2026"},
    FormatCase{kAfternoon, "MM/yy", "12/26"},
    FormatCase{kAfternoon, "ddd dd/mm/yyyy", "Wed 16/12/2026"},
    FormatCase{kAfternoon, "DDDD", "Wednesday"},
    FormatCase{kMorning, "d/m/yy", "7/3/26"},
    FormatCase{kAfternoon, "dd/MMM/yyyy h:mm:ss", "16/Dec/2026 14:05:09"},
    FormatCase{kAfternoon, "\"Date: \"dd\\-mm", "Date: 16-12"},
    FormatCase{kAfternoon, "q", "4"},
    FormatCase{QVariant(QDate(2026, 12, 16)), "dd/MMM/yyyy hh:nn", "16/Dec/2026 00:00"},
    // a date serial and a text date take a date pattern too
    FormatCase{QVariant(46372.5), "dd/MM/yyyy hh:mm", "16/12/2026 12:00"},
    FormatCase{QVariant(QStringLiteral("16-Dec-2026")), "dd/MM/yyyy", "16/12/2026"},
    FormatCase{kAfternoon, "Short Date", "16/12/2026"},
    FormatCase{kAfternoon, "Medium Date", "16-Dec-26"},
    FormatCase{kAfternoon, "Long Date", "16 December 2026"},
    FormatCase{kAfternoon, "Short Time", "14:05"},
    FormatCase{kAfternoon, "Long Time", "02:05:09 PM"},
    FormatCase{kAfternoon, "General Date", "16/12/2026 14:05:09"},
    FormatCase{kAfternoon, "", "16/12/2026 14:05:09"}));

// Halves round away from zero on the decimal value as written: 2.675 gives 2.68 although its
// double lies slightly below, and -2.5 gives -3. A result that rounds to zero loses its minus, as
// -0.001 does. Sections split by semicolons serve positive, negative and zero values, and a
// negative section supplies its own sign. A comma at the end divides by a thousand, so 1234567
// shows 1,235. "##,##,##0.00" groups three digits and then twos, as in 1,23,45,678.50.
INSTANTIATE_TEST_SUITE_P(Numbers, VbFormat, ::testing::Values(
    FormatCase{1234.5, "#########.#0", "1234.50"},
    FormatCase{0.5, "#########.#0", ".50"},
    FormatCase{0, "#########.#0", ".00"},
    FormatCase{-12.345, "#########.#0", "-12.35"},
    FormatCase{2.675, "0.00", "2.68"},
    FormatCase{0.125, "0.00", "0.13"},
    FormatCase{1.005, "0.00", "1.01"},
    FormatCase{-2.5, "0", "-3"},
    FormatCase{2.5, "0", "3"},
    FormatCase{1234567.891, "#,##0.00", "1,234,567.89"},
    FormatCase{-1234567.891, "#,##0.00", "-1,234,567.89"},
    FormatCase{999.999, "#,##0.00", "1,000.00"},
    FormatCase{12345678.5, "##,##,##0.00", "1,23,45,678.50"},
    FormatCase{123.4, "##,##,##0.00", "123.40"},
    FormatCase{7, "000", "007"},
    FormatCase{1234, "000", "1234"},
    FormatCase{3.14159, "#0.000", "3.142"},
    FormatCase{0.4, "#0.000", "0.400"},
    FormatCase{0.4, "0", "0"},
    FormatCase{-0.001, "0.00", "0.00"},
    FormatCase{1.5, "0.0#", "1.5"},
    FormatCase{1.25, "0.0#", "1.25"},
    FormatCase{5, "#.##", "5."},
    FormatCase{0.256, "0.0%", "25.6%"},
    FormatCase{1234.5, "Rs. #,##0.00", "Rs. 1,234.50"},
    FormatCase{-1234.5, "#,##0.00 Dr", "-1,234.50 Dr"},
    FormatCase{-1234.5, "#,##0.00 \"Cr\";#,##0.00 \"Dr\"", "1,234.50 Dr"},
    FormatCase{1234.5, "#,##0.00 \"Cr\";#,##0.00 \"Dr\"", "1,234.50 Cr"},
    FormatCase{0, "0.00;(0.00);\"Nil\"", "Nil"},
    FormatCase{-3, "0.00;(0.00);\"Nil\"", "(3.00)"},
    FormatCase{1234567, "#,##0,", "1,235"},
    FormatCase{12345, "0.00E+00", "1.23E+04"},
    FormatCase{0.000123, "0.00E-00", "1.23E-04"},
    FormatCase{1234.567, "Fixed", "1234.57"},
    FormatCase{-1234.567, "Standard", "-1,234.57"},
    FormatCase{1234.567, "Currency", "1,234.57"},
    FormatCase{0.1234, "Percent", "12.34%"},
    FormatCase{0.1, "General Number", "0.1"},
    FormatCase{2.50, "", "2.5"},
    FormatCase{1, "Yes/No", "Yes"},
    FormatCase{0, "True/False", "False"},
    // texts that read as numbers are formatted as those numbers
    FormatCase{QVariant(QStringLiteral(" 1,234.5 ")), "0.00", "1234.50"},
    FormatCase{QVariant(QStringLiteral("12")), "000", "012"},
    // other texts come back as they are
    FormatCase{QVariant(QStringLiteral("N/A")), "0.00", "N/A"},
    FormatCase{QVariant(QStringLiteral("abc")), ">", "ABC"},
    FormatCase{QVariant(QStringLiteral("ab")), "@@@@", "  ab"},
    FormatCase{QVariant(QStringLiteral("ab")), "!@@@@", "ab  "},
    // null and empty show nothing
    FormatCase{vb::Null(), "0.00", ""},
    FormatCase{QVariant(), "dd/MM/yyyy", ""},
    FormatCase{QVariant(QMetaType(QMetaType::Double)), "#,##0.00", ""}));

// What a grid shows must read back to the value it was given.
TEST(VbFormatReadBack, FormattedAmountsReadBackToTheSameNumber)
{
    const double amounts[] = {0, 0.01, 0.1, 2.675, 19.99, 1234.5, 100000.07, 9876543.21, -45.6, 1e-9};
    for (double a : amounts) {
        // The patterns keep two decimals, so the text can only return the rounded amount: 2.675
        // comes back as 2.68 and 1e-9 as 0.
        const double rounded = vb::roundHalfUp(a, 2);
        const QString plain = vb::format(a, QStringLiteral("#########.#0"));
        // Exact equality is intended: the text must parse to the very double that roundHalfUp
        // returned, not to a near one.
        EXPECT_EQ(vb::val(plain), rounded) << plain.toStdString();
        EXPECT_EQ(vb::cdbl(plain), rounded) << plain.toStdString();
        // These texts carry thousands separators, which cdbl has to skip; val is asked only about
        // the ungrouped text.
        for (const char* grouped : {"#,##0.00", "##,##,##0.00", "Standard"}) {
            const QString text = vb::format(a, QString::fromLatin1(grouped));
            EXPECT_EQ(vb::cdbl(text), rounded) << text.toStdString();
        }
    }
}

TEST(VbFormatLocale, IgnoresTheDefaultLocale)
{
    // A default-constructed QLocale takes on the current default, so this must come before
    // setDefault. The checks are of the EXPECT kind, which carry on after a failure and so reach
    // the restoring line at the end; an ASSERT would return before it.
    const QLocale saved;
    // German swaps the roles of comma and point and has its own day and month names, so any use of
    // the default locale would change the texts below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime dt(QDate(2026, 5, 3), QTime(10, 0));
    EXPECT_EQ(vb::format(dt, QStringLiteral("dd/MMM/yyyy dddd")), QStringLiteral("03/May/2026 Sunday"));
    EXPECT_EQ(vb::format(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1,234.50"));
    EXPECT_EQ(vb::cstr(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(vb::cdbl(QStringLiteral("1,234.5")), 1234.5);
    EXPECT_EQ(vb::cdate(QStringLiteral("03-May-2026")).date(), QDate(2026, 5, 3));
    // The German month name is refused even while German is the default locale.
    EXPECT_FALSE(vb::isDate(QStringLiteral("03-Mai-2026")));
    QLocale::setDefault(saved);
}

} // namespace
