// The routines behind slots 7 (Sort), 8 (IndexOf) and 9 (Shuffle), one
// algorithm each, instantiated per element type. Sorting and shuffling only
// move element values: no Retain, no Release.
#pragma once
#include <stdint.h>

#include <algorithm>
#include <type_traits>

#include "objects/arrays/ArrayElementOps.h"
#include "objects/arrays/ArrayInternal.h"
#include "objects/exceptions/ExceptionRaise.h"

// ---- The three-way quicksort ---------------------------------------------

// Sorts elements low..high in place. cmp(x, pivot) is negative, zero or
// positive as x sorts before, with or after the pivot. Each partitioning
// step keeps the elements below the pivot at the front, those equal to it
// in the middle (never looked at again) and those above it at the back;
// the pivot is the middle element. The smaller side is sorted by recursion
// and the larger one by the loop, so the stack stays shallow; should the
// partitions stay lopsided for too long (input built against the middle
// pivot), the rest is finished by heap sort instead of taking quadratic
// time.
template <typename T, typename Cmp>
void ArrayQuickSort(T* e, int32_t low, int32_t high, Cmp cmp, int32_t depthLeft) {
  while (low < high) {
    if (depthLeft-- <= 0) {
      auto less = [&cmp](const T& x, const T& y) { return cmp(x, y) < 0; };
      std::make_heap(e + low, e + high + 1, less);
      std::sort_heap(e + low, e + high + 1, less);
      return;
    }
    T pivot = e[low + (high - low) / 2];
    int32_t i = low, k = low, j = high;
    while (i <= j) {
      int32_t c = cmp(e[j], pivot);
      if (c > 0) {
        --j;
        continue;
      }
      std::swap(e[i], e[j]);
      // The element now at i is the one just compared: below the pivot
      // exactly when c is negative.
      if (c < 0) std::swap(e[k++], e[i]);
      ++i;
    }
    // low..k-1 below the pivot, k..j equal to it, j+1..high above it.
    if (k - low < high - j) {
      ArrayQuickSort(e, low, k - 1, cmp, depthLeft);
      low = j + 1;
    } else {
      ArrayQuickSort(e, j + 1, high, cmp, depthLeft);
      high = k - 1;
    }
  }
}

template <typename T, typename Cmp>
void ArrayQuickSort(T* e, int32_t low, int32_t high, Cmp cmp) {
  int32_t depth = 0;
  for (int32_t n = high - low + 1; n > 1; n >>= 1) ++depth;
  ArrayQuickSort(e, low, high, cmp, 4 * depth + 8);
}

// Whether Sort has anything to do with this array.
bool ArraySortable(RuntimeArray* a, int32_t line);

// Numeric kinds in their type's own order (signed, unsigned or float).
// The order of distinct integers is total, so the standard sort gives the
// one possible result; floats take it too unless a NaN is present, which
// the ordered comparison treats as equal to everything: such arrays go
// through the quicksort, whose bounds never depend on the comparison.
template <typename T>
void ArraySortNumeric(RuntimeArray* a) {
  if (!ArraySortable(a, __LINE__)) return;
  T* e = (T*)a->data;
  int32_t high = a->ubound[0];
  if constexpr (std::is_floating_point_v<T>) {
    if (std::any_of(e, e + high + 1, [](T v) { return v != v; })) {
      ArrayQuickSort(e, 0, high, [](T x, T p) { return (int32_t)(x > p) - (int32_t)(x < p); });
      return;
    }
  }
  std::sort(e, e + high + 1);
}

extern "C" void ArraySortStrings(RuntimeArray* a);

// ---- IndexOf -------------------------------------------------------------

// The index at which the search starts, or -1 when there is nothing to
// search (after raising OutOfBoundsException for a bad start). A start of
// -1 searches from the first element.
int32_t ArraySearchStart(RuntimeArray* a, int32_t start);

// Numeric kinds and objects: the value in the element's width (so an 8-bit
// array finds the low 8 bits of value), ordered float equality, the same
// object pointer.
template <class E>
int32_t ArrayIndexOf(RuntimeArray* a, typename E::Value value, int32_t start) {
  int32_t i = ArraySearchStart(a, start);
  if (i < 0) return -1;
  const typename E::Stored* e = (const typename E::Stored*)a->data;
  typename E::Stored wanted = (typename E::Stored)value;
  for (int32_t u = a->ubound[0]; i <= u; ++i)
    if (e[i] == wanted) return i;
  return -1;
}

extern "C" int32_t ArrayIndexOfString(RuntimeArray* a, stringStorage* value, int32_t start);

// ---- Shuffle -------------------------------------------------------------

// The number of elements to shuffle, or 0 when Shuffle leaves the array
// alone (dimension 1 with fewer than two elements).
int32_t ArrayShuffleCount(RuntimeArray* a);

template <int Size>
void ArrayShuffle(RuntimeArray* a) {
  struct Cell {
    uint8_t bytes[Size];
  };
  int32_t n = ArrayShuffleCount(a);
  Cell* e = (Cell*)a->data;
  for (int32_t i = n - 1; i >= 1; --i) {
    int32_t j = (int32_t)(ArrayRandom() * (double)(i + 1));
    if (j < 0 || j > i) j = i;  // a source outside [0, 1) must not reach past i
    std::swap(e[i], e[j]);
  }
}
