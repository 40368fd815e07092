/*
 * Converts between calendar dates and a running day number in which 1 January of year 1 is day 1,
 * Julian up to the change of 1582 and Gregorian after it. DayNumber and DateFromDayNumber are the
 * two directions, and weekday, day in year and differences in seconds are derived from DayNumber.
 * The tm fields are used in their own way: tm_year holds the full year, not years since 1900,
 * while tm_mon runs from 0 to 11.
 */
#include "builtins/dates/DateCalendar.h"

#include <stdint.h>

namespace {

const int32_t kMonthLengths[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

}  // namespace

bool IsLeapYear(int32_t year) {
  if (year % 4 != 0) return false;
  // Julian rule: 1500 is a leap year, whereas 1900 is not and 2000 is.
  if (year <= 1581) return true;
  return year % 100 != 0 || year % 400 == 0;
}

// The month counts from 0 and is not checked; IsValidDate tests it before calling.
int32_t MonthLength(int32_t year, int32_t month) {
  return kMonthLengths[IsLeapYear(year) ? 1 : 0][month];
}

bool IsValidDate(const struct tm& date) {
  if (date.tm_mon < 0 || date.tm_mon > 11 || date.tm_year < 1) return false;
  return date.tm_mday >= 1 && date.tm_mday <= MonthLength(date.tm_year, date.tm_mon);
}

bool IsValidTime(const struct tm& date) {
  return date.tm_hour < 24 && date.tm_min < 60 && date.tm_sec < 60;
}

int32_t DayNumber(const struct tm& date) {
  if (!IsValidDate(date)) return -1;
  // Counted in 64 bits: years beyond five million would overflow 32.
  int64_t p = (int64_t)date.tm_year - 1;
  int64_t d = 365 * p + p / 4 - p / 100 + (p / 100) / 4;
  // Before 1583 the count is purely Julian; from then on the Gregorian
  // count is shifted by the twelve leap days the two calendars differ by.
  d += p < 1583 ? p / 100 - (p / 100) / 4 : 12;
  for (int32_t m = 0; m < date.tm_mon; ++m) d += MonthLength(date.tm_year, m);
  d += date.tm_mday;
  // Takes out the ten dates dropped at the change, so day numbers stay consecutive.
  if (d > kLastJulianDayNumber) d -= 10;
  return d > INT32_MAX ? INT32_MAX : (int32_t)d;
}

// The fields are set even when the date is invalid; the time of day is left alone.
int32_t SetDate(struct tm* date, int32_t year, int32_t month, int32_t day) {
  date->tm_year = year;
  date->tm_mon = month - 1;
  date->tm_mday = day;
  return IsValidDate(*date) ? 0 : -1;
}

int32_t DateFromDayNumber(struct tm* date, int32_t n) {
  if (n > kLastJulianDayNumber) n += 10;
  int32_t y = n / 365;
  // The year is first guessed too high, then corrected. Day 695058 becomes 695068, so y = 1904 and
  // d = 108 - 476 = -368; the century term adds 3, and giving back leap year 1904 adds 366. That
  // leaves day 1 of 1904.
  int32_t d = n % 365 - y / 4;
  if (y >= 1700) d += y / 100 - (y / 100) / 4 - 12;
  while (d < 1) {
    d += IsLeapYear(y) ? 366 : 365;
    --y;
  }
  int32_t year = y + 1;
  int32_t month = 0;
  while (month < 11 && d > MonthLength(year, month)) d -= MonthLength(year, month++);
  return SetDate(date, year, month + 1, d);
}

int32_t WeekdayOf(const struct tm& date) {
  int32_t n = DayNumber(date);
  // Sunday is 0: day 695058, 1 January 1904, gives 5, a Friday.
  return n < 0 ? -1 : (n % 7 + 5) % 7;
}

int32_t DayInYear(const struct tm& date) {
  struct tm first = date;
  if (SetDate(&first, date.tm_year, 1, 1) != 0) return -1;
  int32_t n = DayNumber(date);
  return n < 0 ? -1 : n - DayNumber(first) + 1;
}

int64_t SecondsBetween(const struct tm& a, const struct tm& b) {
  auto seconds = [](const struct tm& t) {
    // In 64 bits, since the seconds up to 1904 alone exceed 32.
    return (int64_t)t.tm_sec + 60 * (int64_t)t.tm_min + 3600 * (int64_t)t.tm_hour +
           86400 * (int64_t)DayNumber(t);
  };
  return seconds(a) - seconds(b);
}

int32_t EpochDayNumber() {
  struct tm epoch = {};
  SetDate(&epoch, 1904, 1, 1);
  return DayNumber(epoch);
}
