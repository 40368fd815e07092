// The dialect's Date: the object header and the one DateImp it owns. Every
// entry point tolerates a nil object or one without an implementation:
// getters then answer 0, 0.0 or the empty string, setters do nothing.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "builtins/dates/DateImp.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct DateObject {
  RuntimeObject header;
  DateImp* imp;  // owned
};
static_assert(offsetof(DateObject, imp) == 24, "Date layout");
static_assert(sizeof(DateObject) == 28, "Date instance size");

// Built once on first request.
ObjectDefinition* DateClassDefinition();
extern const ClassSpec kDateClass;
// The implementation of a Date object; null for nil or an empty one.
DateImp* DateImpOf(RuntimeObject* date);

// For the other subsystems; new Dates carry one reference, the caller's.
// Year, month and day are set only when all three are non-zero; hour,
// minute and second always.
RuntimeObject* DateNewFromFields(int32_t year, int32_t month, int32_t day, int32_t hour,
                                 int32_t minute, int32_t second);
RuntimeObject* DateNewFromSQLDateTime(stringStorage* text);
// "YYYY-MM-DD HH:MM:SS" (one reference); a nil date is reported.
stringStorage* DateGetSQLDateTime(RuntimeObject* date);

extern "C" {
void AutoInitDate(RuntimeObject* date);
void DateFinalizer(RuntimeObject* date);
int32_t dateFieldGetter(RuntimeObject* date, int32_t field);
void dateFieldSetter(RuntimeObject* date, int32_t field, int32_t value);
// One reference for the caller.
stringStorage* dateStringGetter(RuntimeObject* date, int32_t kind);
double dateTotalSecondsGetter(RuntimeObject* date, int32_t unused);
void dateTotalSecondsSetter(RuntimeObject* date, int32_t unused, double seconds);
// The SQL forms "YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS"; malformed text
// raises UnsupportedFormatException and changes nothing.
stringStorage* dateSQLDateGetter(RuntimeObject* date, int32_t unused);
void dateSQLDateSetter(RuntimeObject* date, int32_t unused, stringStorage* text);
stringStorage* dateSQLDateTimeGetter(RuntimeObject* date, int32_t unused);
void dateSQLDateTimeSetter(RuntimeObject* date, int32_t unused, stringStorage* text);
// Operator_Compare by total seconds: -1, 0 or 1; nil sorts first.
int32_t DateCompare(RuntimeObject* a, RuntimeObject* b);
// ParseDate: on success *date (released first) receives a new Date.
bool parseDate(stringStorage* text, RuntimeObject** date);
}
