// The TextConverter class: converts texts from one encoding value to
// another through iconv, without state between calls.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct TextConverterObject {
  RuntimeObject header;
  uint32_t input;   // encoding value of the texts given
  uint32_t output;  // encoding value of the texts made
};
static_assert(offsetof(TextConverterObject, input) == 24, "TextConverter fields follow the header");
static_assert(offsetof(TextConverterObject, output) == 28, "TextConverter layout");

ObjectDefinition* TextConverterClassDefinition();
extern const ClassSpec kTextConverterClass;

extern "C" {
// A new converter between the two encodings (their base, or UTF-8 for base
// 0x100 with format 2); none when either is missing.
RuntimeObject* getTextConverter(RuntimeObject* input, RuntimeObject* output);
// The text converted from the input to the output encoding, whatever the
// text's own tag; with equal encodings only relabelled.
stringStorage* textConverterConvert(RuntimeObject* self, stringStorage* text);
// Nothing to reset: conversions keep no state between calls.
void textConverterClear(RuntimeObject* self);
void textConverterDestructor(RuntimeObject* self);
}
