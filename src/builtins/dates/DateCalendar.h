// The calendar under the Date class: the proleptic Julian calendar up to
// 4 October 1582, the Gregorian one from 15 October 1582 (the ten days
// between do not exist). Day numbers count from 1 January of year 1
// (Julian), which is day 1 and a Saturday. The routines read the fields of
// a broken-down time record whose tm_year holds the full year and tm_mon
// 0 = January; nothing here reads tm_wday, tm_yday or the zone fields.
#pragma once
#include <stdint.h>
#include <time.h>

// The last day before the calendar change: 4 October 1582.
constexpr int32_t kLastJulianDayNumber = 577737;

bool IsLeapYear(int32_t year);
// Days of month (0 = January) in that year.
int32_t MonthLength(int32_t year, int32_t month);
// Month 0..11, year at least 1, day within the month.
bool IsValidDate(const struct tm& date);
bool IsValidTime(const struct tm& date);

// The day number of the date; -1 when it is not a valid date (years beyond
// the 32-bit range of day numbers answer the largest).
int32_t DayNumber(const struct tm& date);
// Stores year, month (1-12) and day; 0 when they make a valid date, else
// -1 (the fields are stored either way).
int32_t SetDate(struct tm* date, int32_t year, int32_t month, int32_t day);
// Sets year, month and day from a day number (time fields untouched).
int32_t DateFromDayNumber(struct tm* date, int32_t dayNumber);

// 0 = Sunday; -1 for an invalid date.
int32_t WeekdayOf(const struct tm& date);
// 1 for 1 January; -1 for an invalid date.
int32_t DayInYear(const struct tm& date);
// Seconds from b to a, hour, minute and second counted as they stand.
int64_t SecondsBetween(const struct tm& a, const struct tm& b);
// The day number of 1 January 1904, the epoch of total seconds.
int32_t EpochDayNumber();
