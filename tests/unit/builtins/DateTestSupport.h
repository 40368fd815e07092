// Dates for the tests of the Date class, Dictionary and Collection.
#pragma once
#include <string>

#include "ValueClassTestSupport.h"
#include "builtins/dates/Date.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"

inline ObjectRef NewDate() {
  return ObjectRef::Adopt(DefinitionNewInstance(DateClassDefinition()));
}

// A Date set field by field, as an application sets one.
inline ObjectRef DateAt(int32_t year, int32_t month, int32_t day, int32_t hour = 0,
                        int32_t minute = 0, int32_t second = 0) {
  ObjectRef date = NewDate();
  const int32_t values[] = {year, month, day, hour, minute, second};
  for (int32_t field = kDateYear; field <= kDateSecond; ++field)
    dateFieldSetter(date.Get(), field, values[field]);
  return date;
}

inline std::string SQLDateTimeOf(const ObjectRef& date) {
  return TakeText(dateSQLDateTimeGetter(date.Get(), 0));
}

inline double SecondsOf(const ObjectRef& date) { return dateTotalSecondsGetter(date.Get(), 0); }
