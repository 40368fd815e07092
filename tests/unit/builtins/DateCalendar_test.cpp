/*
 * Checks the conversion between day numbers and dates, the leap year rule on both sides of the
 * 1582 calendar change, and the refusal of dates that do not exist. Day 1 is 1 January of year 1,
 * and tm_year holds the full year here, not years since 1900.
 */
#include <gtest/gtest.h>

#include "builtins/dates/DateCalendar.h"

namespace {

TEST(DateCalendar, DayNumbersAndDatesRoundTrip) {
  struct tm t = {};
  int32_t previous = 0;
  for (int32_t n = 1; n <= 1200000; ++n) {
    ASSERT_EQ(0, DateFromDayNumber(&t, n)) << n;
    ASSERT_EQ(n, DayNumber(t)) << n << ": " << t.tm_year << "-" << t.tm_mon + 1 << "-"
                               << t.tm_mday;
    // Dates only move forward.
    int32_t key = t.tm_year * 400 + t.tm_mon * 32 + t.tm_mday;
    // Within a year the key adds at most 11 * 32 + 31 = 383, which is below 400, so keys sort as
    // dates do.
    ASSERT_GT(key, previous) << n;
    previous = key;
  }
}

TEST(DateCalendar, LeapYearsFollowEachCalendar) {
  for (int32_t y : {4, 1200, 1500, 1580, 1600, 2000, 2004}) EXPECT_TRUE(IsLeapYear(y)) << y;
  for (int32_t y : {1, 1581, 1700, 1800, 1900, 2003, 2100}) EXPECT_FALSE(IsLeapYear(y)) << y;
}

TEST(DateCalendar, DatesOutsideTheCalendarHaveNoDayNumber) {
  struct tm t = {};
  EXPECT_EQ(-1, SetDate(&t, 0, 1, 1));
  EXPECT_EQ(-1, DayNumber(t));
  EXPECT_EQ(-1, WeekdayOf(t));
  EXPECT_EQ(-1, SetDate(&t, 2003, 2, 29));
  EXPECT_EQ(-1, SetDate(&t, 2004, 13, 1));
  EXPECT_EQ(0, SetDate(&t, 1, 1, 1));
  EXPECT_EQ(1, DayNumber(t));
  EXPECT_EQ(6, WeekdayOf(t));  // a Saturday
  EXPECT_EQ(0, SetDate(&t, 1582, 10, 4));
  EXPECT_EQ(kLastJulianDayNumber, DayNumber(t));
  t.tm_hour = 23;
  EXPECT_TRUE(IsValidTime(t));
  t.tm_hour = 24;
  EXPECT_FALSE(IsValidTime(t));
}

}  // namespace
