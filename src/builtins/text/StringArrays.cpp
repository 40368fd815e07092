/*
 * Builds String arrays from lists of strings and reads them back, passing each element through the
 * get and set slots of the array's own table.
 */
#include "builtins/text/StringArrays.h"

namespace {

// The slots are cast to these types, so the compiler can't notice if a signature differs from the
// table's.
typedef stringStorage* (*GetElement)(RuntimeArray* array, int32_t index);
typedef void (*SetElement)(RuntimeArray* array, stringStorage* value, int32_t index);

}  // namespace

RuntimeArray* NewEmptyStringArray(int32_t count) {
  // CreateArray takes the last index, not the count: 3 elements give 2, none give -1.
  return CreateArray(1, kArrayKindString, count - 1);
}

RuntimeArray* NewStringArray(const SimpleVector<string>& strings) {
  RuntimeArray* array = CreateArray(1, kArrayKindString, (int32_t)strings.Count() - 1);
  if (!array) return nullptr;
  SetElement set = reinterpret_cast<SetElement>(array->descriptor->slot[kArraySlotSetUnchecked]);
  for (uint32_t i = 0; i < strings.Count(); i++) set(array, strings[i].Storage(), (int32_t)i);
  return array;
}

void ReadStringArray(RuntimeArray* array, SimpleVector<string>* out) {
  if (!array) return;
  GetElement get = reinterpret_cast<GetElement>(array->descriptor->slot[kArraySlotGetUnchecked]);
  int32_t last = RuntimeUBound(array);
  // The getter hands out one reference per element.
  for (int32_t i = 0; i <= last; i++) out->Append(string::Adopt(get(array, i)));
}
