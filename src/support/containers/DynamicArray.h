// An array of fixed-size elements (32-bit values, or doubles) kept in a
// toolbox handle, with bounds-checked access, an insert that grows by a
// doubling step, and an exchange of two ranges (list-box rows move by it).
#pragma once
#include <stdint.h>

#include "support/memory/Toolbox.h"

struct DynamicArray {
  QN::Handle data;      // null while nothing was allocated
  int32_t count;        // elements in use
  int32_t capacity;     // elements the handle holds
  int32_t elementSize;  // 4, or 8 for doubles
  int32_t growStep;     // starts at 16, doubles per growth up to 4096
};
static_assert(sizeof(DynamicArray) == 20, "DynamicArray is five 32-bit fields");

void DynamicArrayInit(DynamicArray* a);
// Makes the array one of doubles; call it right after DynamicArrayInit.
void DynamicArrayUseDoubles(DynamicArray* a);
void DynamicArrayDispose(DynamicArray* a);

int32_t DynamicArrayCount(const DynamicArray* a);
// Exactly n elements; new ones are zero.
void DynamicArraySetCount(DynamicArray* a, int32_t n);

// Reads outside 0..count-1 are reported and give 0; such stores do nothing.
int32_t DynamicArrayElementAt(const DynamicArray* a, int32_t i);
double DynamicArrayDoubleAt(const DynamicArray* a, int32_t i);
void DynamicArraySetElementAt(DynamicArray* a, int32_t i, int32_t value);
void DynamicArraySetDoubleAt(DynamicArray* a, int32_t i, double value);

// Inserts before element i (0 <= i <= count) and returns the new count.
int32_t DynamicArrayInsertAt(DynamicArray* a, int32_t i, int32_t value);
int32_t DynamicArrayInsertDoubleAt(DynamicArray* a, int32_t i, double value);
int32_t DynamicArrayAppend(DynamicArray* a, int32_t value);
int32_t DynamicArrayAppendDouble(DynamicArray* a, double value);
void DynamicArrayRemoveAt(DynamicArray* a, int32_t i);

// Exchanges the ranges [start1, start1 + length1) and [start2, start2 +
// length2), which must not overlap; the elements between them keep their
// order.
void DynamicArraySwapRanges(DynamicArray* a, int32_t start1, int32_t length1, int32_t start2,
                            int32_t length2);
