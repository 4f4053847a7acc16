/*
 * Checks the conversions between variants, numbers, texts and dates, and the two ways of rounding.
 * The strict conversions refuse a value they cannot read whole by throwing vb::Error, while val,
 * valOf and textOf make do with what they get. Most tests run a table of inputs and expected
 * results through one or two functions, and errorNumber turns a refusal into a number to compare.
 * Results are compared exactly, without a tolerance, so a figure off in its last bit fails.
 */
#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A result of 0 means that f threw no vb::Error, so an expected refusal that does not happen shows
// up as a mismatch.
long errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

TEST(VbVariant, NullAndEmpty)
{
    // Empty and Null are separate states: a variant without a type is Empty, and one that has a
    // type but no value is Null.
    EXPECT_TRUE(vb::isEmpty(QVariant()));
    EXPECT_FALSE(vb::isNull(QVariant()));
    EXPECT_TRUE(vb::isNull(vb::Null()));
    EXPECT_FALSE(vb::isEmpty(vb::Null()));
    // the database hands back typed nulls
    EXPECT_TRUE(vb::isNull(QVariant(QMetaType(QMetaType::QString))));
    EXPECT_TRUE(vb::isNull(QVariant(QMetaType(QMetaType::Double))));
    EXPECT_TRUE(vb::isNull(QVariant(QMetaType(QMetaType::QDateTime))));
    // an empty text is a value, not Null
    EXPECT_FALSE(vb::isNull(QVariant(QString())));
    EXPECT_FALSE(vb::isNull(QVariant(0)));

    // The lenient readers turn both states into an empty text or 0.
    EXPECT_EQ(vb::textOf(vb::Null()), QString());
    EXPECT_EQ(vb::textOf(QVariant()), QString());
    EXPECT_EQ(vb::textOf(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(vb::valOf(vb::Null()), 0.0);
    EXPECT_EQ(vb::valOf(QStringLiteral("12abc")), 12.0);

    // The strict conversions refuse Null with a type mismatch but accept Empty, as 0, an empty
    // text or the zero date.
    EXPECT_EQ(errorNumber([] { vb::cdbl(vb::Null()); }), vb::err::TypeMismatch);
    EXPECT_EQ(errorNumber([] { vb::cstr(QVariant(QMetaType(QMetaType::QString))); }), vb::err::TypeMismatch);
    EXPECT_EQ(errorNumber([] { vb::cdate(vb::Null()); }), vb::err::TypeMismatch);
    EXPECT_EQ(vb::cdbl(QVariant()), 0.0);
    EXPECT_EQ(vb::cstr(QVariant()), QString());
    EXPECT_EQ(vb::cdate(QVariant()), vb::zeroDateTime());
}

TEST(VbVariant, IsNumeric)
{
    // The whole text must read as a number, so 12abc fails here although valOf takes 12 from it.
    // Blanks around the number are allowed and commas may stand among the digits, but not first.
    const std::pair<QVariant, bool> cases[] = {
        {12, true},
        {-3.5, true},
        {true, true},
        {QVariant(), true}, // Empty counts as 0
        {vb::Null(), false},
        {QStringLiteral("12"), true},
        {QStringLiteral("  -12.50 "), true},
        {QStringLiteral("1,234.50"), true},
        {QStringLiteral("1e3"), true},
        {QStringLiteral("2.5E-2"), true},
        {QStringLiteral("&H1F"), true},
        {QStringLiteral("&O17"), true},
        {QStringLiteral(".5"), true},
        {QStringLiteral(""), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("."), false},
        {QStringLiteral("12abc"), false},
        {QStringLiteral("1e"), false},
        {QStringLiteral("1.2.3"), false},
        {QStringLiteral(",5"), false},
        {QStringLiteral("&HZZ"), false},
        {QDate(2026, 1, 1), false},
    };
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(vb::isNumeric(v), expected) << v.toString().toStdString();
}

TEST(VbConversion, Val)
{
    // val reads from the left and stops at the first character that cannot continue the number, so
    // 1,234 gives 1. Blanks, tabs and line ends are skipped even between digits: 1 2 3 gives 123.
    // An exponent without digits is dropped, and D works like E. Four hex digits are read as a
    // signed 16-bit number, so &HFFFF is -1 while &H10000 is 65536. A bare & means octal: &17 is 8
    // + 7 = 15.
    const std::pair<const char*, double> cases[] = {
        {"123", 123},       {"  12.5kg", 12.5}, {"1 2 3", 123},     {"-  5", -5},   {"+7", 7},
        {"1,234", 1},       {"abc", 0},         {"", 0},            {".5", 0.5},    {"1.2.3", 1.2},
        {"1e3x", 1000},     {"2D2", 200},       {"1e", 1},          {"&H1F", 31},   {"&HFFFF", -1},
        {"&H10000", 65536}, {"&O17", 15},       {"&17", 15},        {"&HG", 0},     {"12-5", 12},
        {"\t3\n4", 34},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(vb::val(QString::fromLatin1(text)), expected) << text;
    // A number too large for a double is an error, not infinity.
    EXPECT_EQ(errorNumber([] { vb::val(QStringLiteral("1e999")); }), vb::err::Overflow);
}

TEST(VbConversion, CdblAndIntegers)
{
    EXPECT_EQ(vb::cdbl(QStringLiteral("1,234.50")), 1234.5);
    EXPECT_EQ(vb::cdbl(QStringLiteral("  42  ")), 42.0);
    // Commas are accepted in lakh grouping as well as in threes.
    EXPECT_EQ(vb::cdbl(QStringLiteral("1,23,456.75")), 123456.75);
    EXPECT_EQ(vb::cdbl(QStringLiteral("-0.5")), -0.5);
    // True converts to -1, not 1.
    EXPECT_EQ(vb::cdbl(true), -1.0);
    // A date becomes the count of days since 30/12/1899.
    EXPECT_EQ(vb::cdbl(QDate(2026, 12, 16)), 46372.0);
    EXPECT_EQ(errorNumber([] { vb::cdbl(QStringLiteral("12abc")); }), vb::err::TypeMismatch);
    EXPECT_EQ(errorNumber([] { vb::cdbl(QStringLiteral("")); }), vb::err::TypeMismatch);

    // CInt / CLng round half to even
    EXPECT_EQ(vb::cint(2.5), 2);
    EXPECT_EQ(vb::cint(3.5), 4);
    EXPECT_EQ(vb::cint(-2.5), -2);
    EXPECT_EQ(vb::cint(QStringLiteral("7.6")), 8);
    // The range is checked after rounding: 32767.4 becomes 32767 and fits, while 32767.5 goes to
    // the even 32768 and overflows.
    EXPECT_EQ(vb::cint(32767.4), 32767);
    EXPECT_EQ(vb::cint(-32768), -32768);
    EXPECT_EQ(errorNumber([] { vb::cint(32767.5); }), vb::err::Overflow);
    EXPECT_EQ(errorNumber([] { vb::cint(-40000); }), vb::err::Overflow);
    EXPECT_EQ(vb::clng(2147483647.0), 2147483647);
    EXPECT_EQ(vb::clng(100000.5), 100000);
    EXPECT_EQ(errorNumber([] { vb::clng(2147483648.0); }), vb::err::Overflow);

    // Text may be true or false in any case, or a number; other words are a type mismatch. A
    // number is not rounded first, so 0.1 counts as true.
    EXPECT_TRUE(vb::cbool(QStringLiteral("true")));
    EXPECT_FALSE(vb::cbool(QStringLiteral("False")));
    EXPECT_TRUE(vb::cbool(QStringLiteral("-1")));
    EXPECT_FALSE(vb::cbool(0.0));
    EXPECT_TRUE(vb::cbool(0.1));
    EXPECT_EQ(errorNumber([] { vb::cbool(QStringLiteral("yes")); }), vb::err::TypeMismatch);
}

TEST(VbConversion, Cstr)
{
    // Numbers are written with at most fifteen significant digits, which hides the binary error in
    // 0.1 + 0.2. 1e15 would need sixteen digits and goes to exponent form, as does 0.00001, while
    // 0.0001 stays plain. A float is written from its own precision; widened to a double it would
    // show stray digits after 0.1. Dates leave out a midnight time, and a time on the zero date
    // leaves out the date.
    const std::pair<QVariant, const char*> cases[] = {
        {5.0, "5"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {-1234.5678, "-1234.5678"},
        {100.0 / 3, "33.3333333333333"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {0.00001, "1E-05"},
        {0.0001, "0.0001"},
        {QVariant(float(0.1f)), "0.1"},
        {42, "42"},
        {true, "True"},
        {QStringLiteral("text"), "text"},
        {QDate(2026, 3, 7), "07/03/2026"},
        {QDateTime(QDate(2026, 3, 7), QTime(0, 0)), "07/03/2026"},
        {QDateTime(QDate(2026, 3, 7), QTime(9, 4, 5)), "07/03/2026 09:04:05"},
        {QDateTime(vb::zeroDate(), QTime(13, 30)), "13:30:00"},
    };
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(vb::cstr(v).toStdString(), expected);
}

// Amounts in hundredths take a short road to their text; it must give the
// fifteen-place text every other number gets.
TEST(VbConversion, HundredthsPrintAsFifteenPlaces)
{
    QList<double> values{0.01, -0.05, 0.1, 0.5, 2500.5, 99999.99, 100000, -1234567.8, 12345678.9, 99999999999.99,
                         -0.1, 2.675, 1e10, 7};
    // The fixed seed makes each run test the same values, so a failure can be repeated.
    quint64 seed = 777;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // Dropping the low 20 bits leaves 44, which fit a signed number; the subtraction then
        // gives values on both sides of zero.
        const qint64 k = qint64(seed >> 20) % 20000000000000LL - 10000000000000LL;
        // The growing shift shrinks the values step by step, so that amounts of a few hundredths
        // are tried as well as very large ones.
        values << double(k >> (i % 44)) / 100.0;
    }
    // and numbers that are no hundredths take the long road
    values << 1.0 / 3 << -2.0 / 3 << 1e11 << 1e15 << 1e16 << 1.5e-5 << 0.0001 << 1e300 << -0.0 << 123456789.0078125;
    // Qt's own fifteen-digit text is the reference. cstr differs from it in the capital E, while
    // numberDigits keeps the small one.
    for (double v : values) {
        EXPECT_EQ(vb::cstr(v), QString::number(v, 'g', 15).replace(QLatin1Char('e'), QLatin1Char('E'))) << v;
        EXPECT_EQ(vb::numberDigits(v), QString::number(v, 'g', 15)) << v;
    }
}

TEST(VbConversion, ParsesDates)
{
    const QDate dec16(2026, 12, 16);
    // Figures are read day first, unless a four-digit year leads. Two-digit years up to 29 fall in
    // the 2000s and from 30 in the 1900s. A month and year alone mean the first of the month, and
    // a time alone falls on the zero date.
    const std::pair<const char*, QDateTime> cases[] = {
        {"16/12/2026", QDateTime(dec16, QTime(0, 0))},
        {"16-12-2026", QDateTime(dec16, QTime(0, 0))},
        {"16/Dec/2026", QDateTime(dec16, QTime(0, 0))},
        {"16-DEC-2026", QDateTime(dec16, QTime(0, 0))},
        {"16 dec 2026", QDateTime(dec16, QTime(0, 0))},
        {"Dec 16, 2026", QDateTime(dec16, QTime(0, 0))},
        {"December 16 2026", QDateTime(dec16, QTime(0, 0))},
        {"16-Sept-2026", QDateTime(QDate(2026, 9, 16), QTime(0, 0))},
        {"2026-12-16", QDateTime(dec16, QTime(0, 0))},
        {"  16/12/26  ", QDateTime(dec16, QTime(0, 0))},
        {"1/2/29", QDateTime(QDate(2029, 2, 1), QTime(0, 0))},
        {"1/2/30", QDateTime(QDate(1930, 2, 1), QTime(0, 0))},
        {"16/Dec/2026 9:05", QDateTime(dec16, QTime(9, 5))},
        {"16/12/2026 23:59:58", QDateTime(dec16, QTime(23, 59, 58))},
        {"16-Dec-2026 2:30 PM", QDateTime(dec16, QTime(14, 30))},
        {"16-Dec-2026 12:10 am", QDateTime(dec16, QTime(0, 10))},
        {"2026-12-16T10:30:00", QDateTime(dec16, QTime(10, 30))},
        {"2026-12-16 10:30:00.250", QDateTime(dec16, QTime(10, 30, 0, 250))},
        {"Dec 2026", QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {"29/Feb/2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"30/12/1899", vb::zeroDateTime()},
        {"10:30", QDateTime(vb::zeroDate(), QTime(10, 30))},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_TRUE(vb::isDate(QString::fromLatin1(text))) << text;
        EXPECT_EQ(vb::cdate(QString::fromLatin1(text)), expected) << text;
    }

    // Nothing is guessed or carried over: 12/31/2026 is not tried again with the month first,
    // 31/02 does not run on into March, and a day and month without a year are refused. PM does
    // not go with hour 13, and Ma is too short to name a month.
    const char* notDates[] = {"", "abc", "12/31/2026", "31/02/2026", "16/Foo/2026", "16/12", "123",
                              "1.5", "16/12/2026 25:00", "16/12/2026 13:00 PM", "16/12/2026;", "Ma 16, 2026"};
    for (const char* text : notDates) {
        EXPECT_FALSE(vb::isDate(QString::fromLatin1(text))) << text;
        EXPECT_EQ(errorNumber([&] { vb::cdate(QString::fromLatin1(text)); }), vb::err::TypeMismatch) << text;
    }
    EXPECT_FALSE(vb::isDate(46372.0)); // a number is not a date, though cdate takes it as a serial
    // The fraction is the part of the day gone by: 0.25 is six hours.
    EXPECT_EQ(vb::cdate(46372.25), QDateTime(dec16, QTime(6, 0)));
}

TEST(VbRounding, HalfEvenAndHalfUp)
{
    struct Case {
        double x;
        int decimals;
        double even;
        double up;
    };
    // The third figure is the result of round, the fourth that of roundHalfUp, which takes halves
    // away from zero: -2.5 gives -2 and -3. A half is judged by the decimal text, not the stored
    // binary value: 1.005 is held slightly below the half, yet gives 1.0 by the even rule and 1.01
    // by the other.
    const Case cases[] = {
        {2.5, 0, 2, 3},         {3.5, 0, 4, 4},          {-2.5, 0, -2, -3},       {-3.5, 0, -4, -4},
        {0.5, 0, 0, 1},         {1.5, 0, 2, 2},          {2.4, 0, 2, 2},          {2.6, 0, 3, 3},
        {2.675, 2, 2.68, 2.68}, {2.665, 2, 2.66, 2.67},  {0.125, 2, 0.12, 0.13},  {-0.125, 2, -0.12, -0.13},
        {1.005, 2, 1.0, 1.01},  {1234.5678, 2, 1234.57, 1234.57},                {99.995, 2, 100, 100},
        {0.0001, 2, 0, 0},      {123456789.125, 2, 123456789.12, 123456789.13},  {7, 3, 7, 7},
        {0.3 - 0.1, 1, 0.2, 0.2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::round(c.x, c.decimals), c.even) << c.x << " " << c.decimals;
        EXPECT_EQ(vb::roundHalfUp(c.x, c.decimals), c.up) << c.x << " " << c.decimals;
    }
    EXPECT_EQ(errorNumber([] { vb::round(1.5, -1); }), vb::err::InvalidProcedureCall);
    // fix cuts towards zero and intFloor goes down, so they part only below zero: -2.7 gives -2
    // and -3.
    EXPECT_EQ(vb::fix(-2.7), -2.0);
    EXPECT_EQ(vb::intFloor(-2.7), -3.0);
    EXPECT_EQ(vb::fix(2.7), 2.0);
    EXPECT_EQ(vb::intFloor(2.7), 2.0);
}

} // namespace
