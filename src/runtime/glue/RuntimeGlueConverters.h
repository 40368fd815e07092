// Converters between the basic value types and text, one row per type, for
// the variant layer and the debugger: "to text" gives the value's text,
// "from text" stores the value that a text stands for and answers true.
#pragma once
#include <stdint.h>

#include "objects/classes/TypeDescriptor.h"
#include "support/strings/String.h"

struct BasicValueConverter {
  const BuiltInType* type;
  // value points at a slot of the type (a string slot holds a record).
  string (*toText)(const void* value);
  bool (*fromText)(const string& text, void* value);
};

// The row of the built-in type, or null when the type has none here.
const BasicValueConverter* FindBasicValueConverter(const void* type);

// The String row's C-string side: a copy of the record's text, the caller's to
// free (hold it in a GCharPtr, support/platform/GLibOwners.h).
char* BasicStringToCString(stringStorage* value);
