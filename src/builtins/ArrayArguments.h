// The optional "MoreValues()" array parameters of Max, Min and the Bitwise
// module: every element, 0 to the upper bound, through the array's own
// element getter. A nil array, or one without elements, gives none.
#pragma once
#include <stdint.h>

#if __has_include("objects/arrays/RuntimeArray.h")
#include "objects/arrays/RuntimeArray.h"
#define QN_HAVE_RUNTIME_ARRAYS 1
#endif

template <typename T, typename F>
void ForEachArrayElement(void* array, F f) {
#ifdef QN_HAVE_RUNTIME_ARRAYS
  RuntimeArray* a = static_cast<RuntimeArray*>(array);
  if (!a) return;
  int32_t last = RuntimeUBound(a);
  typedef T (*Getter)(RuntimeArray*, int32_t);
  Getter get = reinterpret_cast<Getter>(a->descriptor->slot[kArraySlotGet]);
  if (!get) return;
  for (int32_t i = 0; i <= last; i++) f(get(a, i));
#else
  // Arrays arrive with the object model's array records; until then only
  // nil (the parameter left out) can be passed.
  (void)array;
  (void)f;
#endif
}

template <typename F>
void ForEachDoubleElement(void* array, F f) {
  ForEachArrayElement<double>(array, f);
}

template <typename F>
void ForEachIntegerElement(void* array, F f) {
  ForEachArrayElement<int32_t>(array, f);
}
