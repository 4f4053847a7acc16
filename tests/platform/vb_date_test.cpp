/*
 * Checks the date helpers against fixed expectations: conversion between dates and day-number
 * serials, date arithmetic by interval code, and weekday numbers. The tests share no state and use
 * literal dates, so neither the clock nor their order affects the results.
 */
#include "platform/vb/DateTime.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace {

TEST(VbDate, SerialsAroundTheZeroDate)
{
    EXPECT_EQ(vb::zeroDate(), QDate(1899, 12, 30));
    // The last row is the unusual one: before the zero date the day part is negative but the time
    // fraction still grows away from zero. 29/12/1899 06:00 is day -1 with a quarter day, written
    // -1.25; plain subtraction would give -0.75.
    const std::pair<QDateTime, double> cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
        {QDateTime(QDate(1899, 12, 31), QTime(0, 0)), 1.0},
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0},
        {QDateTime(QDate(2026, 12, 16), QTime(0, 0)), 46372.0},
        {QDateTime(QDate(2026, 12, 16), QTime(18, 0)), 46372.75},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
    };
    for (const auto& [dt, serial] : cases) {
        EXPECT_DOUBLE_EQ(vb::toDateSerial(dt), serial) << dt.toString().toStdString();
        EXPECT_EQ(vb::fromDateSerial(serial), dt) << serial;
    }
    // a time just short of midnight survives the round trip to the second
    const QDateTime late(QDate(2026, 12, 16), QTime(23, 59, 59));
    // 23:59:59 is the fraction 86399/86400, which a double cannot hold exactly, so this equality
    // needs the conversion back to land on the exact second.
    EXPECT_EQ(vb::fromDateSerial(vb::toDateSerial(late)), late);
    EXPECT_EQ(vb::toDateSerial(QDate(2026, 12, 16)), 46372.0);
}

TEST(VbDate, DateAdd)
{
    const QDateTime jan31(QDate(2026, 1, 31), QTime(10, 0));
    // A month step keeps the day number where it can and otherwise falls back to the month's last
    // day: 31 January gives 28 February, or 29 in 2024.
    EXPECT_EQ(vb::dateAdd(QStringLiteral("m"), 1, jan31), QDateTime(QDate(2026, 2, 28), QTime(10, 0)));
    EXPECT_EQ(vb::dateAdd(QStringLiteral("m"), 1, QDate(2024, 1, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(vb::dateAdd(QStringLiteral("M"), -2, QDate(2026, 1, 15)), QDate(2025, 11, 15));
    EXPECT_EQ(vb::dateAdd(QStringLiteral("yyyy"), 1, QDate(2024, 2, 29)), QDate(2025, 2, 28));
    EXPECT_EQ(vb::dateAdd(QStringLiteral("d"), -1, QDate(2026, 3, 1)), QDate(2026, 2, 28));
    EXPECT_EQ(vb::dateAdd(QStringLiteral("ww"), 2, QDate(2026, 12, 25)), QDate(2027, 1, 8));
    EXPECT_EQ(vb::dateAdd(QStringLiteral("h"), 15, jan31), QDateTime(QDate(2026, 2, 1), QTime(1, 0)));
    // 601 minutes is 10 hours and 1 minute, so going back from 10:00 crosses midnight into 30
    // January.
    EXPECT_EQ(vb::dateAdd(QStringLiteral("n"), -601, jan31), QDateTime(QDate(2026, 1, 30), QTime(23, 59)));
    EXPECT_EQ(vb::dateAdd(QStringLiteral("s"), 59, jan31), QDateTime(QDate(2026, 1, 31), QTime(10, 0, 59)));
    EXPECT_THROW(vb::dateAdd(QStringLiteral("x"), 1, jan31), vb::Error);
}

TEST(VbDate, DateDiffCountsBoundaries)
{
    const QDateTime a(QDate(2026, 12, 31), QTime(23, 0));
    const QDateTime b(QDate(2027, 1, 1), QTime(1, 0));
    // Only two hours separate a and b, yet year, month and day each count 1, because the crossed
    // calendar boundaries are counted and not the elapsed time.
    EXPECT_EQ(vb::dateDiff(QStringLiteral("yyyy"), a, b), 1);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("m"), a, b), 1);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("d"), a, b), 1);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("h"), a, b), 2);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("n"), a, b), 120);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("s"), a, b), 7200);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("d"), b, a), -1);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("yyyy"), QDate(2026, 1, 1), QDate(2026, 12, 31)), 0);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("m"), QDate(2026, 1, 31), QDate(2026, 2, 1)), 1);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("d"), QDate(2026, 1, 1), QDate(2027, 1, 1)), 365);
    const QDateTime t1(QDate(2026, 1, 1), QTime(10, 59, 59));
    const QDateTime t2(QDate(2026, 1, 1), QTime(11, 0, 1));
    // Two seconds apart, but 11:00:00 lies between them, so one hour and one minute boundary are
    // crossed.
    EXPECT_EQ(vb::dateDiff(QStringLiteral("h"), t1, t2), 1);
    EXPECT_EQ(vb::dateDiff(QStringLiteral("n"), t1, t2), 1);
    // Saturday 19/12/2026 to Sunday 20/12/2026 crosses one week start
    EXPECT_EQ(vb::dateDiff(QStringLiteral("ww"), QDate(2026, 12, 19), QDate(2026, 12, 20)), 1);
    // Unlike "ww", "w" does not count the Sunday crossed here; one day is short of a full week, so
    // it gives 0.
    EXPECT_EQ(vb::dateDiff(QStringLiteral("w"), QDate(2026, 12, 19), QDate(2026, 12, 20)), 0);
}

TEST(VbDate, Weekday)
{
    EXPECT_EQ(vb::weekday(QDate(2026, 12, 20)), 1); // Sunday
    EXPECT_EQ(vb::weekday(QDate(2026, 12, 16)), 4); // Wednesday
    EXPECT_EQ(vb::weekday(QDate(2026, 12, 19)), 7); // Saturday
    // The second argument names the day that counts as 1. With 2 the week starts on Monday, so
    // Sunday moves from 1 to 7.
    EXPECT_EQ(vb::weekday(QDate(2026, 12, 21), 2), 1); // Monday, weeks from Monday
    EXPECT_EQ(vb::weekday(QDate(2026, 12, 20), 2), 7);
}

} // namespace
