// The class description of Date: the calendar fields, the text forms, the
// total seconds and SQL texts as properties, and Operator_Compare, bound to
// the entry points of Date.cpp and its neighbours.
#include "builtins/dates/Date.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kOther[] = {{"other", DateClassDefinition}};

// A calendar field, read and written by its number.
constexpr PropertySpec Field(const char* name, int32_t field) {
  return Property(name, gIntegerType, QN_ROUTINE(dateFieldGetter), QN_ROUTINE(dateFieldSetter))
      .Parameter(field);
}

// A text form, by its kind.
constexpr PropertySpec Text(const char* name, int32_t kind) {
  return Property(name, gStringType, QN_ROUTINE(dateStringGetter)).Parameter(kind);
}

constexpr PropertySpec kProperties[] = {
    Field("Year", kDateYear),
    Field("Month", kDateMonth),
    Field("Day", kDateDay),
    Field("Hour", kDateHour),
    Field("Minute", kDateMinute),
    Field("Second", kDateSecond),
    Field("DayOfWeek", kDateDayOfWeek).ReadOnly(),
    Field("DayOfYear", kDateDayOfYear).ReadOnly(),
    Field("WeekOfYear", kDateWeekOfYear).ReadOnly(),
    Text("ShortDate", kShortDate),
    Text("LongDate", kLongDate),
    Text("AbbreviatedDate", kAbbreviatedDate),
    Text("ShortTime", kShortTime),
    Text("LongTime", kLongTime),
    Property("TotalSeconds", gDoubleType, QN_ROUTINE(dateTotalSecondsGetter),
             QN_ROUTINE(dateTotalSecondsSetter)),
    Property("SQLDate", gStringType, QN_ROUTINE(dateSQLDateGetter),
             QN_ROUTINE(dateSQLDateSetter)),
    Property("SQLDateTime", gStringType, QN_ROUTINE(dateSQLDateTimeGetter),
             QN_ROUTINE(dateSQLDateTimeSetter)),
};

constexpr MethodSpec kMethods[] = {
    Function("Operator_Compare", gIntegerType, kOther, QN_ROUTINE(DateCompare)),
};

// ParseDate.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(parseDate)};

}  // namespace

constexpr ClassSpec kDateClass = ClassSpec("Date", DateClassDefinition, sizeof(DateObject))
                                     .ConsoleSafe()
                                     .Initializer(QN_ROUTINE(AutoInitDate))
                                     .Finalizer(QN_ROUTINE(DateFinalizer))
                                     .Properties(kProperties)
                                     .Methods(kMethods)
                                     .EntryPoints(kEntryPoints);

ObjectDefinition* DateClassDefinition() { return DefinitionOf<kDateClass>(); }
