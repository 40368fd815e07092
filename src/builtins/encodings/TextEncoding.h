// The TextEncoding class: one object describes a text encoding by its base,
// variant and format and carries the encoding value that strings are tagged
// with. The encoding-object cache gives one shared object per value.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/TextEncoding.h"

struct TextEncodingObject {
  RuntimeObject header;
  int32_t base;     // the character-set base
  int32_t variant;
  int32_t format;   // for base 0x100: 0 UTF-16, 1 UTF-7, 2 UTF-8, 3 UCS-4
  uint32_t code;    // the encoding value of texts in this encoding
};
static_assert(offsetof(TextEncodingObject, base) == 24, "TextEncoding fields follow the header");
static_assert(offsetof(TextEncodingObject, variant) == 28, "TextEncoding layout");
static_assert(offsetof(TextEncodingObject, format) == 32, "TextEncoding layout");
static_assert(offsetof(TextEncodingObject, code) == 36, "TextEncoding layout");
static_assert(sizeof(TextEncodingObject) == 40, "TextEncoding layout");

ObjectDefinition* TextEncodingClassDefinition();
extern const ClassSpec kTextEncodingClass;

// A new object (one reference, the caller's, not from the cache) with the
// three fields as given; its value is UTF-8 for base 0x100 with format 2,
// else the base.
RuntimeObject* NewTextEncoding(int32_t base, int32_t variant, int32_t format);
// A new object (not from the cache) for an encoding value, its fields from
// GetEncodingAttributes.
RuntimeObject* NewTextEncodingForValue(uint32_t value);

// GetEncodingFromTEObject inline, for code that asks once a line or field.
inline uint32_t TextEncodingValueOf(RuntimeObject* encoding) {
  return encoding ? reinterpret_cast<TextEncodingObject*>(encoding)->code : kEncodingUnknown;
}

extern "C" {
// The shared object of the value, with one reference for the caller; none
// for kEncodingUnknown.
RuntimeObject* GetTEObjectFromEncoding(uint32_t value);
// The object's value; kEncodingUnknown for none.
uint32_t GetEncodingFromTEObject(RuntimeObject* encoding);

int32_t textEncodingBaseGetter(RuntimeObject* self, int32_t parameter);
int32_t textEncodingVariantGetter(RuntimeObject* self, int32_t parameter);
int32_t textEncodingFormatGetter(RuntimeObject* self, int32_t parameter);
// The encoding's name in internet messages ("UTF-8", "windows-1252", ...);
// empty for encodings without one.
stringStorage* textEncodingInternetName(RuntimeObject* self, int32_t parameter);
// The one-character text of a code point in this encoding.
stringStorage* TextEncodingChr(RuntimeObject* self, int32_t codePoint);
// Same object, or both present with equal values.
bool TextEncodingEquals(RuntimeObject* self, RuntimeObject* other);
}
