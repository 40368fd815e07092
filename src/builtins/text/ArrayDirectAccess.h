// Array helpers that compiled code calls outside the arrays' own tables:
// an element read through the array's own getter, and an append through
// its insert operation.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeArray.h"

extern "C" {
// Element index of a one-dimensional array, as its getter answers it (a
// string or object with a reference for the caller); nil or 0 for a nil
// array.
stringStorage* RuntimeDirectReadStringArray(RuntimeArray* array, int32_t index);
RuntimeObject* RuntimeDirectReadObjectArray(RuntimeArray* array, int32_t index);
int32_t RuntimeDirectReadIntArray(RuntimeArray* array, int32_t index);
// Inserts the 32-bit value (an integer, a string or an object) after the
// last element.
void RuntimeArrayAppend(RuntimeArray* array, void* value);
}
