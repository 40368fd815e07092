// TextInputStream: lines and runs of bytes read from an owned byte stream
// through a buffer of its own. Bytes are never converted on input; the
// results carry the encoding asked for (or the stream's Encoding). CR, LF
// and CR LF each end one line, also when CR and LF fall into different
// refills of the buffer.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/streams/RandomAccessMechanism.h"

enum { kTextInputBufferSize = 1024 };

struct TextInputStreamObject {
  RuntimeObject header;
  RandomAccessMechanism* stream;  // owned; null once closed
  RuntimeObject* encoding;        // the Encoding property (a TextEncoding or nil)
  int32_t readIndex;              // the next unread byte of the buffer
  int32_t fillCount;              // valid bytes in the buffer
  uint8_t buffer[kTextInputBufferSize];
  int32_t savedError;  // the stream's last error when it closed
};
static_assert(offsetof(TextInputStreamObject, stream) == 24, "the byte stream follows the header");
static_assert(offsetof(TextInputStreamObject, encoding) == 28, "TextInputStream layout");
static_assert(offsetof(TextInputStreamObject, readIndex) == 32, "TextInputStream layout");
static_assert(offsetof(TextInputStreamObject, fillCount) == 36, "TextInputStream layout");
static_assert(offsetof(TextInputStreamObject, buffer) == 40, "TextInputStream layout");
static_assert(offsetof(TextInputStreamObject, savedError) == 1064, "TextInputStream layout");

ObjectDefinition* TextInputStreamClassDefinition();
extern const ClassSpec kTextInputStreamClass;
// A new TextInputStream (the caller's reference) that owns stream; null
// (and the stream deleted) when no object can be made.
RuntimeObject* TextInputStreamNew(RandomAccessMechanism* stream);

extern "C" {
void TextInputStreamInitializer(RuntimeObject* self);
void TextInputStreamDestructor(RuntimeObject* self);
stringStorage* TextInputStreamRead(RuntimeObject* self, int32_t count, RuntimeObject* encoding);
stringStorage* TextInputStreamReadLine(RuntimeObject* self, RuntimeObject* encoding);
stringStorage* TextInputStreamReadAll(RuntimeObject* self, RuntimeObject* encoding);
void TextInputStreamClose(RuntimeObject* self);
bool TextInputStreamEOF(RuntimeObject* self);
int32_t TextInputStreamLastErrorGetter(RuntimeObject* self);
int32_t TextInputStreamGetPosition(RuntimeObject* self, int32_t parameter);
void TextInputStreamSetPosition(RuntimeObject* self, int32_t parameter, int32_t position);
}
