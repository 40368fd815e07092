#include "builtins/dates/DateImpUnix.h"

#include <math.h>
#include <stdint.h>

#include "builtins/dates/DateCalendar.h"
#include "builtins/dates/DateParse.h"
#include "builtins/dates/TimeSprintf.h"
#include "support/strings/EncodingConversion.h"
#include "support/report/FailureReport.h"

namespace {

const char* const kPatterns[] = {"%m/%d/%Y", "%A, %B %d, %Y", "%a, %b %d, %Y", "%I:%M %p",
                                 "%I:%M:%S %p"};

bool LeapYear(int64_t year) {
  if (year % 4 != 0) return false;
  if (year <= 1581) return true;
  return year % 100 != 0 || year % 400 == 0;
}

int64_t DaysOfMonth(int64_t year, int64_t month) {
  static const int64_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kLengths[month] + (month == 1 && LeapYear(year) ? 1 : 0);
}

// Days of the twelve months that start at (year, month), and of the twelve
// that end just before it: 365 or 366, by the February they hold.
int64_t YearFrom(int64_t year, int64_t month) {
  return LeapYear(month <= 1 ? year : year + 1) ? 366 : 365;
}
int64_t YearBefore(int64_t year, int64_t month) {
  return LeapYear(month <= 1 ? year - 1 : year) ? 366 : 365;
}

int32_t Clamp32(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : (int32_t)v;
}

// Total seconds beyond about two million years are taken as that far: the
// day numbers stay within 32 bits.
constexpr double kSecondsLimit = 86400.0 * 7.0e8;

}  // namespace

DateImp* DateImpCreate() { return new DateImpUnix(); }

void DateImpUnix::TakeFields(const struct tm& t) {
  mFields = t;
  mFields.tm_year += 1900;
}

void DateImpUnix::EnsureValid() {
  if (mValid) return;
  time_t now = time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);
  TakeFields(local);
  mValid = true;
}

void DateImpUnix::Normalize() {
  if (!mDirty) return;
  int64_t year = mFields.tm_year, month = mFields.tm_mon, day = mFields.tm_mday;
  for (;;) {
    // Month into 0..11, carried into the year.
    int64_t carry = month >= 0 ? month / 12 : -((11 - month) / 12);
    year += carry;
    month -= carry * 12;
    if (day < 1) {
      // Month by month back (a whole year at a time while that stays short).
      if (day + YearBefore(year, month) < 1) {
        day += YearBefore(year, month);
        --year;
        continue;
      }
      if (--month < 0) {
        month = 11;
        --year;
      }
      day += DaysOfMonth(year, month);
      continue;
    }
    if (day > DaysOfMonth(year, month)) {
      if (day > YearFrom(year, month) + 31) {
        day -= YearFrom(year, month);
        ++year;
        continue;
      }
      day -= DaysOfMonth(year, month);
      ++month;
      continue;
    }
    break;
  }
  mFields.tm_year = Clamp32(year);
  mFields.tm_mon = (int32_t)month;
  mFields.tm_mday = (int32_t)day;
  mDirty = false;
}

void DateImpUnix::SetField(int32_t field, int32_t value) {
  EnsureValid();
  mDirty = true;
  switch (field) {
    case kDateYear: mFields.tm_year = value; break;
    // Month counts 0-11 inside; nothing reads weekday and day of year back.
    case kDateMonth: mFields.tm_mon = (int32_t)((int64_t)value - 1); break;
    case kDateDay: mFields.tm_mday = value; break;
    case kDateHour: mFields.tm_hour = value; break;
    case kDateMinute: mFields.tm_min = value; break;
    case kDateSecond: mFields.tm_sec = value; break;
    case kDateDayOfWeek: mFields.tm_wday = (int32_t)((int64_t)value - 1); break;
    case kDateDayOfYear: mFields.tm_yday = (int32_t)((int64_t)value - 1); break;
    default: QNReportAssertion(__FILE__, __LINE__, "0"); break;
  }
}

int32_t DateImpUnix::GetField(int32_t field) {
  EnsureValid();
  Normalize();
  switch (field) {
    case kDateYear: return mFields.tm_year;
    case kDateMonth: return mFields.tm_mon + 1;
    case kDateDay: return mFields.tm_mday;
    case kDateHour: return mFields.tm_hour;
    case kDateMinute: return mFields.tm_min;
    case kDateSecond: return mFields.tm_sec;
    case kDateDayOfWeek: return WeekdayOf(mFields) + 1;
    case kDateDayOfYear: return DayInYear(mFields);
    case kDateWeekOfYear: return (DayInYear(mFields) + 1) / 7 + 1;
    default: QNReportAssertion(__FILE__, __LINE__, "0"); return 0;
  }
}

string DateImpUnix::FormatDate(int32_t kind) {
  EnsureValid();
  Normalize();
  const char* pattern = kind >= 0 && kind <= kLongTime ? kPatterns[kind] : "";
  char text[1024] = {};
  int32_t n = TimeSprintf(text, sizeof text, pattern, &mFields);
  return n > 0 ? string(text, n, GetSystemEncoding()) : string();
}

double DateImpUnix::GetTotalSeconds() {
  EnsureValid();
  Normalize();
  struct tm epoch = {};
  SetDate(&epoch, 1904, 1, 1);
  return (double)SecondsBetween(mFields, epoch);
}

void DateImpUnix::SetTotalSeconds(double t) {
  // A NaN names no moment: the date stays as it was.
  if (isnan(t)) return;
  if (t > kSecondsLimit) t = kSecondsLimit;
  if (t < -kSecondsLimit) t = -kSecondsLimit;
  double days = floor(t / 86400);
  int32_t r = (int32_t)(t - 86400 * days);  // fractions of a second are dropped
  if (r > 86399) r = 86399;  // a remainder rounded up to a whole day
  DateFromDayNumber(&mFields, EpochDayNumber() + (int32_t)days);
  mFields.tm_hour = r / 3600;
  mFields.tm_min = r % 3600 / 60;
  mFields.tm_sec = r % 60;
  mValid = true;
  mDirty = false;
}

bool DateImpUnix::Parse(const string& text) {
  struct tm parsed = {};
  if (!ParseDateFields(ConvertToSystemEncoding(text), &parsed)) return false;
  TakeFields(parsed);
  mValid = true;
  // The C library takes 31 for any month: the next reader normalises.
  mDirty = true;
  return true;
}
