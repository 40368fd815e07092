// DateImp on the C library's broken-down time: the fields are a struct tm
// whose tm_year holds the full year (2004, not 104). Only year, month, day,
// hour, minute and second are read; every derived value comes from the
// calendar.
#pragma once
#include <time.h>

#include "builtins/dates/DateImp.h"

class DateImpUnix : public DateImp {
 public:
  void Normalize() override;
  void EnsureValid() override;
  void SetField(int32_t field, int32_t value) override;
  int32_t GetField(int32_t field) override;
  string FormatDate(int32_t kind) override;
  double GetTotalSeconds() override;
  void SetTotalSeconds(double seconds) override;
  bool Parse(const string& text) override;

 private:
  // Copies a record of the C library (years since 1900) into the fields.
  void TakeFields(const struct tm& t);

  bool mValid = false;  // the fields hold a date
  bool mDirty = false;  // a field was set since the last Normalize
  struct tm mFields = {};
};
