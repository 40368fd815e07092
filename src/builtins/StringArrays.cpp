/*
 * Turns a list of strings into a runtime String array and back. Both directions first ask
 * CurrentStringArrayAccess for a set of four functions: the override if one is set, otherwise the
 * set that works by entry points. That default set creates and measures arrays through two
 * looked-up functions, and reads and writes elements through the array's own operation table. The
 * looked-up functions and the override are file-wide state.
 */
#include "builtins/StringArrays.h"

#include "runtime/RelocEntry.h"

namespace {

// The element slots of an array's operation table, which the record's
// second word points at: GetUnchecked (array, index) and SetUnchecked
// (array, value, index) of a one-dimensional array.
enum { kSlotGetUnchecked = 2, kSlotSetUnchecked = 3, kStringKind = 3 };

typedef void* (*CreateArrayFunction)(int32_t dimensions, int32_t kind, int32_t upperBound);
typedef int32_t (*UBoundFunction)(void* array);
typedef stringStorage* (*GetFunction)(void* array, int32_t index);
typedef void (*SetFunction)(void* array, stringStorage* value, int32_t index);

// Follows the pointer at byte 4 of the array to its table and picks an entry. The table is read
// from the array at hand on each access, so nothing about it is cached.
void* Slot(void* array, int32_t slot) { return (*(void***)((char*)array + 4))[slot]; }

CreateArrayFunction gCreate;
UBoundFunction gUBound;

// The entry point takes an upper bound, not a count: 3 strings ask for bound 2, and none asks for
// -1.
void* Create(int32_t count) { return gCreate(1, kStringKind, count - 1); }
void Store(void* array, int32_t index, stringStorage* value) {
  ((SetFunction)Slot(array, kSlotSetUnchecked))(array, value, index);
}
int32_t UpperBound(void* array) { return gUBound(array); }
stringStorage* Load(void* array, int32_t index) {
  return ((GetFunction)Slot(array, kSlotGetUnchecked))(array, index);
}

const StringArrayAccess kByEntryPoints = {Create, Store, UpperBound, Load};
const StringArrayAccess* gOverride;

}  // namespace

const StringArrayAccess* CurrentStringArrayAccess() {
  if (gOverride) return gOverride;
  // Both functions are stored only once both are found. A failed lookup leaves them null, so the
  // next call tries again.
  if (!gCreate || !gUBound) {
    RelocEntry* create = FindRelocEntry("CreateArray");
    RelocEntry* ubound = FindRelocEntry("RuntimeUBound");
    if (!create || !ubound) return nullptr;
    gCreate = (CreateArrayFunction)create->code;
    gUBound = (UBoundFunction)ubound->code;
  }
  return &kByEntryPoints;
}

void SetStringArrayAccess(const StringArrayAccess* access) { gOverride = access; }

void* NewStringArray(const SimpleVector<string>& strings) {
  const StringArrayAccess* access = CurrentStringArrayAccess();
  if (!access) return nullptr;
  void* array = access->create((int32_t)strings.Count());
  if (!array) return nullptr;
  for (uint32_t i = 0; i < strings.Count(); i++)
    access->store(array, (int32_t)i, strings[i].Storage());
  return array;
}

void ReadStringArray(void* array, SimpleVector<string>* out) {
  const StringArrayAccess* access = CurrentStringArrayAccess();
  if (!array || !access) return;
  int32_t last = access->upperBound(array);
  // With an upper bound of -1 the loop does not run. Existing contents of out are kept.
  for (int32_t i = 0; i <= last; i++) out->Append(string::Adopt(access->load(array, i)));
}
