// The class definition of Date: the calendar fields, the text forms, the
// total seconds and SQL texts as properties, and Operator_Compare.
#include "builtins/MemberRows.h"
#include "builtins/dates/Date.h"

namespace {

ParameterRecord gOther[1] = {{"other", nullptr, 0, 0, 0, {}}};

PropertyRow Row(const char* name, const void* type, void* getter, const char* getterName,
                void* setter, const char* setterName, int32_t parameter) {
  return {kBuiltinRowFlags, name, type, getter, getterName, setter, setterName, parameter, 0};
}

#define QN_FIELD(name, field) \
  Row(name, &gIntegerType, (void*)dateFieldGetter, "dateFieldGetter", (void*)dateFieldSetter, \
      "dateFieldSetter", field)
#define QN_DERIVED(name, field) \
  Row(name, &gIntegerType, (void*)dateFieldGetter, "dateFieldGetter", nullptr, nullptr, field)
#define QN_TEXT(name, kind) \
  Row(name, &gStringType, (void*)dateStringGetter, "dateStringGetter", nullptr, nullptr, kind)

}  // namespace

ObjectDefinition* DateClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "Date", (int32_t)sizeof(DateObject))) return &defn;
  QN_ROUTINE(defn.initializer, AutoInitDate);
  QN_ROUTINE(defn.finalizer, DateFinalizer);
  const PropertyRow properties[] = {
      QN_FIELD("Year", kDateYear),
      QN_FIELD("Month", kDateMonth),
      QN_FIELD("Day", kDateDay),
      QN_FIELD("Hour", kDateHour),
      QN_FIELD("Minute", kDateMinute),
      QN_FIELD("Second", kDateSecond),
      QN_DERIVED("DayOfWeek", kDateDayOfWeek),
      QN_DERIVED("DayOfYear", kDateDayOfYear),
      QN_DERIVED("WeekOfYear", kDateWeekOfYear),
      QN_TEXT("ShortDate", kShortDate),
      QN_TEXT("LongDate", kLongDate),
      QN_TEXT("AbbreviatedDate", kAbbreviatedDate),
      QN_TEXT("ShortTime", kShortTime),
      QN_TEXT("LongTime", kLongTime),
      Row("TotalSeconds", &gDoubleType, (void*)dateTotalSecondsGetter, "dateTotalSecondsGetter",
          (void*)dateTotalSecondsSetter, "dateTotalSecondsSetter", 0),
      Row("SQLDate", &gStringType, (void*)dateSQLDateGetter, "dateSQLDateGetter",
          (void*)dateSQLDateSetter, "dateSQLDateSetter", 0),
      Row("SQLDateTime", &gStringType, (void*)dateSQLDateTimeGetter, "dateSQLDateTimeGetter",
          (void*)dateSQLDateTimeSetter, "dateSQLDateTimeSetter", 0),
  };
  DefinitionSetProperties(
      &defn, ObjectDefinitionAddProperties(properties, sizeof properties / sizeof properties[0]));
  gOther[0].type = &defn;
  const MemberRow methods[] = {
      QN_MEMBER("Operator_Compare", &gIntegerType, gOther, 1, DateCompare),
  };
  ObjectDefinitionAddMethods(&defn, methods, 1);
  return &defn;
}
