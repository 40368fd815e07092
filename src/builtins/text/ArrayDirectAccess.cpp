/*
 * Reads and appends go through the function pointers in the array's descriptor, so each kind of
 * array keeps its own storage rules. The slots are untyped, and each caller here picks the type to
 * cast to.
 */
#include "builtins/text/ArrayDirectAccess.h"

namespace {

template <typename Result>
Result ReadThroughGetter(RuntimeArray* array, int32_t index) {
  // A missing array, descriptor or getter yields Result(), which is nil or 0.
  if (!array || !array->descriptor || !array->descriptor->slot[kArraySlotGet]) return Result();
  auto get = reinterpret_cast<Result (*)(RuntimeArray*, int32_t)>(
      array->descriptor->slot[kArraySlotGet]);
  return get(array, index);
}

}  // namespace

extern "C" {

stringStorage* RuntimeDirectReadStringArray(RuntimeArray* array, int32_t index) {
  return ReadThroughGetter<stringStorage*>(array, index);
}

RuntimeObject* RuntimeDirectReadObjectArray(RuntimeArray* array, int32_t index) {
  return ReadThroughGetter<RuntimeObject*>(array, index);
}

int32_t RuntimeDirectReadIntArray(RuntimeArray* array, int32_t index) {
  return ReadThroughGetter<int32_t>(array, index);
}

void RuntimeArrayAppend(RuntimeArray* array, void* value) {
  if (!array || !array->descriptor) return;
  auto ubound = reinterpret_cast<int32_t (*)(RuntimeArray*, int32_t)>(
      array->descriptor->slot[kArraySlotUBound]);
  auto insert = reinterpret_cast<void (*)(RuntimeArray*, int32_t, void*)>(
      array->descriptor->slot[kArraySlotInsert]);
  if (!ubound || !insert) return;
  // The new index is one past the upper bound of dimension 1: a bound of 4 inserts at 5.
  insert(array, ubound(array, 1) + 1, value);
}

}  // extern "C"
