// Redim, Insert and Remove (slots 4 to 6): the work is done once per
// element width; the slot routines only fix the width (and, for Insert, the
// value's type).
#pragma once
#include <stdarg.h>
#include <stdint.h>

#include "objects/arrays/ArrayElementOps.h"
#include "objects/arrays/ArrayInternal.h"

// ---- Insert --------------------------------------------------------------

// Makes room for one element at index (growing by the growth step when the
// buffer is full) and raises u1; the address of the new, unset element, or
// null after an exception or a failure report (array unchanged).
void* ArrayMakeRoom(RuntimeArray* a, int32_t index, int32_t elementSize);

template <class E>
void ArrayInsert(RuntimeArray* a, int32_t index, typename E::Value value) {
  void* room = ArrayMakeRoom(a, index, (int32_t)sizeof(typename E::Stored));
  if (!room) return;
  *(typename E::Stored*)room = (typename E::Stored)value;
  if constexpr (E::kCounted) ArrayRetain(a, value);
}

// ---- Redim, Remove -------------------------------------------------------

void ArrayRedimOne(RuntimeArray* a, int32_t newUBound, int32_t elementSize);
// newBounds holds one bound per dimension, dimension 1 first.
void ArrayRedimMulti(RuntimeArray* a, const int32_t* newBounds, int32_t elementSize);
void ArrayRemoveAt(RuntimeArray* a, int32_t index, int32_t elementSize);

template <int Size>
void ArrayRedim1(RuntimeArray* a, int32_t newUBound) {
  ArrayRedimOne(a, newUBound, Size);
}

// Reads one bound per dimension from ap and redims to them.
void ArrayRedimFromArguments(RuntimeArray* a, va_list& ap, int32_t elementSize);

// The 2-D and N-D Redim: one bound per dimension.
template <int Size>
void ArrayRedimN(RuntimeArray* a, ...) {
  va_list ap;
  va_start(ap, a);
  ArrayRedimFromArguments(a, ap, Size);
  va_end(ap);
}

template <int Size>
void ArrayRemove(RuntimeArray* a, int32_t index) {
  ArrayRemoveAt(a, index, Size);
}
