// The optional "MoreValues()" array parameters of Max, Min and the Bitwise
// module: every element, 0 to the upper bound, through the array's own
// element getter. A nil array, or one without elements, gives none.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeArray.h"

template <typename T, typename F>
void ForEachArrayElement(RuntimeArray* array, F f) {
  if (!array) return;
  typedef T (*Getter)(RuntimeArray*, int32_t);
  Getter get = reinterpret_cast<Getter>(array->descriptor->slot[kArraySlotGetUnchecked]);
  int32_t last = RuntimeUBound(array);
  for (int32_t i = 0; i <= last; i++) f(get(array, i));
}

template <typename F>
void ForEachDoubleElement(RuntimeArray* array, F f) {
  ForEachArrayElement<double>(array, f);
}

template <typename F>
void ForEachIntegerElement(RuntimeArray* array, F f) {
  ForEachArrayElement<int32_t>(array, f);
}
