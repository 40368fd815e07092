/*
 * Converts file times to date seconds and back by carrying the local calendar and clock fields
 * between struct tm and a DateImp.
 */
#include "files/unix/FileTimes.h"

#include <errno.h>

#include <memory>

#include "builtins/dates/DateImp.h"

double DateFromFileTime(time_t time) {
  struct tm local = {};
  if (!localtime_r(&time, &local)) return 0.0;
  std::unique_ptr<DateImp> date(DateImpCreate());
  // struct tm counts years from 1900 and months from 0: March 2024 is 124 and 2.
  date->SetField(kDateYear, local.tm_year + 1900);
  date->SetField(kDateMonth, local.tm_mon + 1);
  date->SetField(kDateDay, local.tm_mday);
  date->SetField(kDateHour, local.tm_hour);
  date->SetField(kDateMinute, local.tm_min);
  date->SetField(kDateSecond, local.tm_sec);
  return date->GetTotalSeconds();
}

bool FileTimeFromDate(double date, time_t* time) {
  std::unique_ptr<DateImp> fields(DateImpCreate());
  fields->SetTotalSeconds(date);
  struct tm local = {};
  local.tm_year = fields->GetField(kDateYear) - 1900;
  local.tm_mon = fields->GetField(kDateMonth) - 1;
  local.tm_mday = fields->GetField(kDateDay);
  local.tm_hour = fields->GetField(kDateHour);
  local.tm_min = fields->GetField(kDateMinute);
  local.tm_sec = fields->GetField(kDateSecond);
  local.tm_isdst = -1;  // the zone's rules for that day
  // mktime returns -1 on failure but also for the second before 1970 began in UTC; errno, cleared
  // first, tells them apart.
  errno = 0;
  time_t result = mktime(&local);
  if (result == (time_t)-1 && errno != 0) return false;
  *time = result;
  return true;
}
