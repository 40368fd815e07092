// The Date object's lifetime and its field, text and total-seconds entry
// points, each handing the work to the object's DateImp.
#include "builtins/dates/Date.h"

DateImp* DateImpOf(RuntimeObject* date) {
  return date ? reinterpret_cast<DateObject*>(date)->imp : nullptr;
}

extern "C" {

void AutoInitDate(RuntimeObject* date) {
  if (!date) return;
  DateObject* d = reinterpret_cast<DateObject*>(date);
  // An implementation already present is kept, so a repeated call does not lose the date. Until
  // one exists, the getters answer their defaults.
  if (!d->imp) d->imp = DateImpCreate();
  d->imp->EnsureValid();
}

void DateFinalizer(RuntimeObject* date) {
  if (!date) return;
  DateObject* d = reinterpret_cast<DateObject*>(date);
  delete d->imp;
  // Cleared so that a later call finds no implementation instead of a deleted one.
  d->imp = nullptr;
}

int32_t dateFieldGetter(RuntimeObject* date, int32_t field) {
  DateImp* imp = DateImpOf(date);
  return imp ? imp->GetField(field) : 0;
}

void dateFieldSetter(RuntimeObject* date, int32_t field, int32_t value) {
  if (DateImp* imp = DateImpOf(date)) imp->SetField(field, value);
}

stringStorage* dateStringGetter(RuntimeObject* date, int32_t kind) {
  DateImp* imp = DateImpOf(date);
  // The formatted string is a temporary; its storage is handed over to the caller.
  return imp ? imp->FormatDate(kind).ExtractStringStorage() : nullptr;
}

// The unnamed parameter takes the place of the field number in dateFieldGetter and is ignored.
double dateTotalSecondsGetter(RuntimeObject* date, int32_t) {
  DateImp* imp = DateImpOf(date);
  return imp ? imp->GetTotalSeconds() : 0.0;
}

void dateTotalSecondsSetter(RuntimeObject* date, int32_t, double seconds) {
  if (DateImp* imp = DateImpOf(date)) imp->SetTotalSeconds(seconds);
}

int32_t DateCompare(RuntimeObject* a, RuntimeObject* b) {
  // Two nils are equal, and a nil sorts before a date. A date without an implementation is not
  // nil: it compares as 0.0 seconds.
  if (!a || !b) return !a && !b ? 0 : !a ? -1 : 1;
  double x = dateTotalSecondsGetter(a, 0), y = dateTotalSecondsGetter(b, 0);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // extern "C"
