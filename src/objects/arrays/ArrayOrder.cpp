// The non-template parts of Sort, IndexOf and Shuffle: the string order
// and equality, the random source, and the guards.
#include <glib.h>

#include "objects/core/TextServices.h"
#include "objects/arrays/ArrayOrderOps.h"
#include "support/records/Hook.h"

namespace {

double GLibRandom() { return g_random_double(); }

QN_HOOK(ArrayRandomSource, gRandomSource, "SetArrayRandomSource", GLibRandom);

}  // namespace

void SetArrayRandomSource(ArrayRandomSource source) {
  gRandomSource.Set(source);
}

ArrayRandomSource GetArrayRandomSource() { return *gRandomSource; }

double ArrayRandom() { return (*gRandomSource)(); }

int32_t ArrayStringCompare(stringStorage* a, stringStorage* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  return string(a).Compare(string(b));
}

ArrayStringOrder ArrayStringSortOrder() {
  ArrayStringOrder order = GetTextServices().stringCompare;
  return order ? order : ArrayStringCompare;
}

bool ArraySortable(RuntimeArray* a, int32_t line) {
  if (!a || !a->data) return false;
  if (a->dimensions != 1) {
    ArrayReport(line, "1 == array->dimensions");
    return false;
  }
  return a->ubound[0] > 0;
}

extern "C" void ArraySortStrings(RuntimeArray* a) {
  if (!ArraySortable(a, __LINE__)) return;
  ArrayQuickSort((stringStorage**)a->data, 0, a->ubound[0], ArrayStringSortOrder());
}

int32_t ArraySearchStart(RuntimeArray* a, int32_t start) {
  if (!a || !a->data || a->dimensions != 1 || a->ubound[0] < 0) return -1;
  if (start < -1 || start > a->ubound[0]) {
    RuntimeRaiseOutOfBoundsException();
    return -1;
  }
  return start < 0 ? 0 : start;
}

extern "C" int32_t ArrayIndexOfString(RuntimeArray* a, stringStorage* value, int32_t start) {
  int32_t i = ArraySearchStart(a, start);
  if (i < 0) return -1;
  // The search holds its own reference to value: a comparison may convert
  // texts, and nothing it does may free the value under it.
  string wanted(value);
  stringStorage** e = (stringStorage**)a->data;
  for (int32_t u = a->ubound[0]; i <= u; ++i)
    if (string(e[i]).Compare(wanted) == 0) return i;
  return -1;
}

int32_t ArrayShuffleCount(RuntimeArray* a) {
  if (!a || !a->data || a->dimensions < 1 || a->ubound[0] <= 0) return 0;
  return ArrayElementCount(a);
}
