// TextOutputStream: text written to an owned byte stream as it is, lines
// ended by the Delimiter or, while it is empty, the platform line ending.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/streams/RandomAccessMechanism.h"

struct TextOutputStreamObject {
  RuntimeObject header;
  RandomAccessMechanism* stream;  // owned; null once closed
  stringStorage* delimiter;       // the Delimiter property
  int32_t savedError;             // the stream's last error when it closed
};
static_assert(offsetof(TextOutputStreamObject, stream) == 24, "the byte stream follows the header");
static_assert(offsetof(TextOutputStreamObject, delimiter) == 28, "TextOutputStream layout");
static_assert(offsetof(TextOutputStreamObject, savedError) == 32, "TextOutputStream layout");

ObjectDefinition* TextOutputStreamClassDefinition();
extern const ClassSpec kTextOutputStreamClass;
// A new TextOutputStream (the caller's reference) that owns stream; null
// (and the stream deleted) when no object can be made.
RuntimeObject* TextOutputStreamNew(RandomAccessMechanism* stream);

extern "C" {
void TextOutputStreamInitializer(RuntimeObject* self);
void TextOutputStreamDestructor(RuntimeObject* self);
void TextOutputStreamWriteLine(RuntimeObject* self, stringStorage* line);
void TextOutputStreamWrite(RuntimeObject* self, stringStorage* line);
void TextOutputStreamClose(RuntimeObject* self);
void TextOutputStreamFlush(RuntimeObject* self);
int32_t TextOutputStreamLastErrorGetter(RuntimeObject* self);
}
