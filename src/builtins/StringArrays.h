// The String arrays that Split makes and Join reads. Arrays belong to the
// object model; this layer reaches them the way compiled code does: by the
// entry points "CreateArray" and "RuntimeUBound" and through the element
// slots of the array's operation table.
#pragma once
#include <stdint.h>

#include "support/SimpleVector.h"
#include "support/String.h"

struct StringArrayAccess {
  // A new one-dimensional String array of count nil elements, one
  // reference for the caller.
  void* (*create)(int32_t count);
  // Stores value (the array takes its own reference) at index.
  void (*store)(void* array, int32_t index, stringStorage* value);
  int32_t (*upperBound)(void* array);
  // The element at index, one new reference for the caller.
  stringStorage* (*load)(void* array, int32_t index);
};

// The access in use; null while the object model provides no arrays.
const StringArrayAccess* CurrentStringArrayAccess();
// Replaces the access (tests); null goes back to the entry points.
void SetStringArrayAccess(const StringArrayAccess* access);

// A new String array holding the strings; null without arrays.
void* NewStringArray(const SimpleVector<string>& strings);
// The elements of a String array appended to out; nothing for nil.
void ReadStringArray(void* array, SimpleVector<string>* out);
