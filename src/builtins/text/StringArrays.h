// The String arrays that Split makes and Join reads: the object model's
// one-dimensional arrays of kind String, reached through its own entry
// points and the element slots of the array's table.
#pragma once
#include "objects/core/RuntimeArray.h"
#include "support/containers/SimpleVector.h"
#include "support/strings/String.h"

// A new one-dimensional String array of count elements, all empty (nil),
// one reference for the caller; null when memory ran out. Its element
// slots (StringArraySlots) are filled by the caller.
RuntimeArray* NewEmptyStringArray(int32_t count);
// The element slots of a one-dimensional String array: one record pointer
// an element, each holding one reference of its own (nil: the empty
// string), as compiled code reads them. A slot filled through here takes
// over the reference it is given.
inline stringStorage** StringArraySlots(RuntimeArray* array) {
  return (stringStorage**)array->data;
}
// A new String array holding the strings (each element one reference of
// its own), one reference for the caller; null when memory ran out.
RuntimeArray* NewStringArray(const SimpleVector<string>& strings);
// The elements of a String array appended to out; nothing for nil.
void ReadStringArray(RuntimeArray* array, SimpleVector<string>* out);
