// The platform side of a Date: a calendar date and wall-clock time in local
// time, held as separate fields. Other subsystems make one with
// DateImpCreate, read or set its total seconds and delete it.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// Field numbers of SetField and GetField (also the property rows'
// parameters). Month counts 1-12 and DayOfWeek 1 = Sunday outside.
enum DateField : int32_t {
  kDateYear,
  kDateMonth,
  kDateDay,
  kDateHour,
  kDateMinute,
  kDateSecond,
  kDateDayOfWeek,
  kDateDayOfYear,
  kDateWeekOfYear
};

// Text kinds of FormatDate.
enum DateTextKind : int32_t {
  kShortDate,
  kLongDate,
  kAbbreviatedDate,
  kShortTime,
  kLongTime
};

class DateImp {
 public:
  // Owners delete an implementation through this interface.
  virtual ~DateImp() {}
  // Brings month and day into range after a field was set.
  virtual void Normalize() = 0;
  // Fills an empty record with the current local date and time.
  virtual void EnsureValid() = 0;
  virtual void SetField(int32_t field, int32_t value) = 0;
  virtual int32_t GetField(int32_t field) = 0;
  virtual string FormatDate(int32_t kind) = 0;
  // Seconds since 1 January 1904 00:00:00 in the same wall-clock fields.
  virtual double GetTotalSeconds() = 0;
  virtual void SetTotalSeconds(double seconds) = 0;
  // True when the text reads as a date; the fields then hold it at 00:00:00.
  virtual bool Parse(const string& text) = 0;
};

// A new implementation, empty until its first operation fills it with the
// current time.
DateImp* DateImpCreate();
