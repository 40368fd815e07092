// The SQL text forms of a Date ("YYYY-MM-DD" and "YYYY-MM-DD HH:MM:SS"),
// and the Date routines that the database and the variants use.
#include "builtins/dates/Date.h"
#include "builtins/text/NumberText.h"
#include "builtins/text/StringFunctions.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/RuntimeExceptionRaise.h"
#include "support/memory/CString.h"
#include "support/report/FailureReport.h"

namespace {

// Each zero in the pattern holds a place, so month 2 under "00" becomes "02".
string Digits(int32_t value, const char* pattern) {
  return FormatSpecApply(value, string(pattern));
}

// GetField normalises before it answers, so a day or month set out of range comes out carried:
// year 2004, month 2, day 31 gives "2004-03-02".
string SQLDate(DateImp* imp) {
  string text = Digits(imp->GetField(kDateYear), "0000") + string("-") +
                Digits(imp->GetField(kDateMonth), "00") + string("-") +
                Digits(imp->GetField(kDateDay), "00");
  text.SetEncoding(kEncodingASCII);
  return text;
}

// Only month and day are carried by the normalising, so hour, minute and second are written with
// the values they were set to.
string SQLDateTime(DateImp* imp) {
  string text = SQLDate(imp) + string(" ") + Digits(imp->GetField(kDateHour), "00") +
                string(":") + Digits(imp->GetField(kDateMinute), "00") + string(":") +
                Digits(imp->GetField(kDateSecond), "00");
  text.SetEncoding(kEncodingASCII);
  return text;
}

// The n-th field (1-based) of text split at delimiter, as a decimal
// number; within its first maxLength bytes when maxLength is above 0.
int32_t NumberField(const string& text, const char* delimiter, int32_t n, int32_t maxLength = 0) {
  // In UTF-8 a decimal digit is one byte, so maxLength counts digits. An empty field answers 0
  // without reaching uatol.
  string field = NthFieldCore(text, string(delimiter), n, false).GetUTF8String();
  if (field.IsEmpty()) return 0;
  return maxLength > 0 ? uatol(field.CString(), maxLength) : uatol(field.CString());
}

// The count must match exactly: "2004-02" has two fields and "2004-02-05-1" four, so neither
// passes for a date.
bool HasFields(const string& text, const char* delimiter, int32_t count) {
  return CountFieldsCore(text, string(delimiter), false) == count;
}

// Returns void so that a setter can raise and leave in one return statement.
void RaiseUnsupportedFormat() { RaiseRuntimeExceptionNamed("UnsupportedFormatException"); }

RuntimeObject* NewDate() {
  RuntimeObject* rv = DefinitionNewInstance(DateClassDefinition());
  if (!rv) QNReportAssertion(__FILE__, __LINE__, "rv");
  return rv;
}

}  // namespace

extern "C" {

stringStorage* dateSQLDateGetter(RuntimeObject* date, int32_t) {
  DateImp* imp = DateImpOf(date);
  return imp ? SQLDate(imp).ExtractStringStorage() : nullptr;
}

stringStorage* dateSQLDateTimeGetter(RuntimeObject* date, int32_t) {
  DateImp* imp = DateImpOf(date);
  return imp ? SQLDateTime(imp).ExtractStringStorage() : nullptr;
}

// Only the date part is read: a full SQLDateTime text sets the date alone,
// and the day is the first two characters of the third field.
void dateSQLDateSetter(RuntimeObject* date, int32_t, stringStorage* text) {
  DateImp* imp = DateImpOf(date);
  if (!imp) return;
  string s(text);
  if (!HasFields(s, "-", 3)) return RaiseUnsupportedFormat();
  // SetField only stores and marks the record dirty. From 31 January 2004, setting "2004-02-15"
  // passes through 31 February; a GetField between these calls would carry that to 2 March, and
  // the day would then land in the wrong month.
  imp->SetField(kDateYear, NumberField(s, "-", 1));
  imp->SetField(kDateMonth, NumberField(s, "-", 2));
  // For "2004-02-05 10:20:30" the third field is "05 10:20:30"; the limit of 2 leaves "05".
  imp->SetField(kDateDay, NumberField(s, "-", 3, 2));
}

void dateSQLDateTimeSetter(RuntimeObject* date, int32_t, stringStorage* text) {
  DateImp* imp = DateImpOf(date);
  if (!imp) return;
  string s(text);
  string day = NthFieldCore(s, string(" "), 1, false);
  string time = NthFieldCore(s, string(" "), 2, false);
  // Both parts are checked before the first SetField, so a text that fails the check changes no
  // field.
  if (!HasFields(day, "-", 3) || (!time.IsEmpty() && !HasFields(time, ":", 3)))
    return RaiseUnsupportedFormat();
  imp->SetField(kDateYear, NumberField(day, "-", 1));
  imp->SetField(kDateMonth, NumberField(day, "-", 2));
  imp->SetField(kDateDay, NumberField(day, "-", 3));
  // A text without a time part means midnight here, whereas dateSQLDateSetter leaves the time
  // fields alone.
  imp->SetField(kDateHour, time.IsEmpty() ? 0 : NumberField(time, ":", 1));
  imp->SetField(kDateMinute, time.IsEmpty() ? 0 : NumberField(time, ":", 2));
  imp->SetField(kDateSecond, time.IsEmpty() ? 0 : NumberField(time, ":", 3));
}

}  // extern "C"

RuntimeObject* DateNewFromFields(int32_t year, int32_t month, int32_t day, int32_t hour,
                                 int32_t minute, int32_t second) {
  RuntimeObject* rv = NewDate();
  // The three date fields are set together or not at all: a zero in one of them skips all three,
  // and the new Date keeps the date it started with while still taking the given time.
  if (year && month && day) {
    dateFieldSetter(rv, kDateYear, year);
    dateFieldSetter(rv, kDateMonth, month);
    dateFieldSetter(rv, kDateDay, day);
  }
  dateFieldSetter(rv, kDateHour, hour);
  dateFieldSetter(rv, kDateMinute, minute);
  dateFieldSetter(rv, kDateSecond, second);
  return rv;
}

RuntimeObject* DateNewFromSQLDateTime(stringStorage* text) {
  RuntimeObject* rv = NewDate();
  // The setter ignores its second argument, the property's parameter, so 0 is only a filler.
  dateSQLDateTimeSetter(rv, 0, text);
  return rv;
}

stringStorage* DateGetSQLDateTime(RuntimeObject* date) {
  if (!date) QNReportAssertion(__FILE__, __LINE__, "date");
  return dateSQLDateTimeGetter(date, 0);
}
