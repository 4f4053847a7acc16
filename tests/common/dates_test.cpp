// Date display patterns by column width and the bounds of a day.
#include "common/dates.h"

#include <gtest/gtest.h>

namespace {

TEST(DatesTest, PatternByWidth)
{
    struct Case {
        bool withTime;
        int width;
        const char* pattern;
    };
    const Case cases[] = {
        {true, 3, "dd/MMM/yyyy HH:mm"}, {true, 20, "dd/MMM/yyyy HH:mm"}, {false, 30, "dd/MMM/yyyy"},
        {false, 11, "dd/MMM/yyyy"},     {false, 10, "dd/MMM/yy"},        {false, 8, "dd/MMM/yy"},
        {false, 7, "dd/MM"},            {false, 5, "dd/MM"},             {false, 4, "XXXX"},
        {false, 0, "XXXX"},             {false, -3, "XXXX"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::dateFormatForWidth(c.withTime, c.width), QString::fromLatin1(c.pattern))
            << c.withTime << " " << c.width;
}

TEST(DatesTest, DayBounds)
{
    const QDateTime afternoon(QDate(2014, 3, 5), QTime(14, 30, 12, 500));
    EXPECT_EQ(common::endOfDay(afternoon), QDateTime(QDate(2014, 3, 5), QTime(23, 59, 59)));
    EXPECT_EQ(common::startOfDay(afternoon), QDateTime(QDate(2014, 3, 5), QTime(0, 0, 0)));
    const QDateTime midnight(QDate(2014, 3, 5), QTime(0, 0));
    EXPECT_EQ(common::endOfDay(midnight), QDateTime(QDate(2014, 3, 5), QTime(23, 59, 59)));
    EXPECT_EQ(common::startOfDay(midnight), midnight);
    // a leap day and the last second of a year stay on their day
    EXPECT_EQ(common::endOfDay(QDate(2024, 2, 29)), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    EXPECT_EQ(common::startOfDay(QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))),
              QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
    // no date: the zero date
    EXPECT_EQ(common::endOfDay(QDateTime()), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
}

} // namespace
