/*
 * Turns a value slot into text and back through a table keyed by the address of a type descriptor.
 * A caller finds the row with FindBasicValueConverter, then calls its functions with a pointer to
 * the slot. They reach the slot through Load and Store, which copy bytes, so it needs no
 * particular alignment.
 */
#include "runtime/glue/RuntimeGlueConverters.h"

#include <glib.h>
#include <stdio.h>
#include <string.h>

#include "support/memory/CString.h"
#include "support/strings/StringNumbers.h"

namespace {

template <typename T>
T Load(const void* p) {
  T v;
  memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
void Store(void* p, T v) {
  memcpy(p, &v, sizeof v);
}

string StringToText(const void* value) { return string(Load<stringStorage*>(value)); }

bool StringFromText(const string& text, void* value) {
  // The slot owns a reference to its record: the old one is given up here, and
  // ExtractStringStorage supplies the new one.
  RuntimeUnlockString(Load<stringStorage*>(value));
  Store(value, text.ExtractStringStorage());
  return true;
}

// Unsigned, so that values from 2^31 up do not read as negative numbers.
string UIntegerToText(const void* value) {
  // The largest value, 4294967295, takes ten digits and a terminator, so it fits.
  char text[16];
  snprintf(text, sizeof text, "%lu", (unsigned long)Load<uint32_t>(value));
  return string(text);
}

bool UIntegerFromText(const string& text, void* value) {
  Store(value, (uint32_t)uatol(text.CString()));
  return true;
}

string IntegerToText(const void* value) { return ultoa(Load<int32_t>(value)); }

bool IntegerFromText(const string& text, void* value) {
  Store(value, uatol(text.CString()));
  return true;
}

string BooleanToText(const void* value) {
  return string(Load<uint8_t>(value) ? "True" : "False");
}

bool BooleanFromText(const string& text, void* value) {
  // Text that does not compare equal to "True", such as "1" or an empty one, stores 0 and still
  // counts as converted.
  Store<uint8_t>(value, text.Compare(string("True")) == 0 ? 1 : 0);
  return true;
}

const BasicValueConverter kConverters[] = {
    {&gStringType, StringToText, StringFromText},
    {&gUIntegerType, UIntegerToText, UIntegerFromText},
    {&gBooleanType, BooleanToText, BooleanFromText},
    {&gColorType, IntegerToText, IntegerFromText},
};

}  // namespace

const BasicValueConverter* FindBasicValueConverter(const void* type) {
  for (const BasicValueConverter& row : kConverters)
    if (row.type == type) return &row;
  return nullptr;
}

char* BasicStringToCString(stringStorage* value) {
  return g_strdup(stringStorage::CString(value));
}
