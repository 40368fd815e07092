// BinaryStream: typed values over an owned byte stream (a file a FolderItem
// opened, the bytes of a String, a MemoryBlock). Multi-byte values are
// big-endian unless LittleEndian is set. Failures are results: short reads
// give 0 or shorter strings, and the byte stream's error is kept for
// LastErrorCode.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/streams/RandomAccessMechanism.h"

struct BinaryStreamObject {
  RuntimeObject header;
  RandomAccessMechanism* stream;  // owned; null once closed
  uint8_t littleEndian;           // the LittleEndian property
  int32_t savedError;             // the stream's last error when it closed
};
static_assert(offsetof(BinaryStreamObject, stream) == 24, "the byte stream follows the header");
static_assert(offsetof(BinaryStreamObject, littleEndian) == 28, "BinaryStream layout");
static_assert(offsetof(BinaryStreamObject, savedError) == 32, "BinaryStream layout");

ObjectDefinition* BinaryStreamClassDefinition();
extern const ClassSpec kBinaryStreamClass;
// A new BinaryStream (the caller's reference) that owns stream; null (and
// the stream deleted) when no object can be made.
RuntimeObject* BinaryStreamNew(RandomAccessMechanism* stream);

extern "C" {
void BinaryStreamInitializer(RuntimeObject* self);
void BinaryStreamDestructor(RuntimeObject* self);
int32_t BinaryStreamGetLength(RuntimeObject* self, int32_t parameter);
void BinaryStreamSetLength(RuntimeObject* self, int32_t parameter, int32_t length);
int32_t BinaryStreamGetPosition(RuntimeObject* self, int32_t parameter);
void BinaryStreamSetPosition(RuntimeObject* self, int32_t parameter, int32_t position);
int32_t BinaryStreamLastErrorGetter(RuntimeObject* self);
int32_t BinaryStreamReadByte(RuntimeObject* self);
int32_t BinaryStreamReadShort(RuntimeObject* self);
int32_t BinaryStreamReadLong(RuntimeObject* self);
stringStorage* BinaryStreamReadPString(RuntimeObject* self, RuntimeObject* encoding);
double BinaryStreamReadFloat(RuntimeObject* self);
double BinaryStreamReadDouble(RuntimeObject* self);
bool BinaryStreamReadBoolean(RuntimeObject* self);
stringStorage* BinaryStreamRead(RuntimeObject* self, int32_t count, RuntimeObject* encoding);
void BinaryStreamWriteByte(RuntimeObject* self, int32_t value);
void BinaryStreamWriteShort(RuntimeObject* self, int32_t value);
void BinaryStreamWriteLong(RuntimeObject* self, int32_t value);
void BinaryStreamWritePString(RuntimeObject* self, stringStorage* value);
void BinaryStreamWriteFloat(RuntimeObject* self, double value);
void BinaryStreamWriteDouble(RuntimeObject* self, double value);
void BinaryStreamWriteBoolean(RuntimeObject* self, bool value);
void BinaryStreamWrite(RuntimeObject* self, stringStorage* value);
void BinaryStreamClose(RuntimeObject* self);
void BinaryStreamFlush(RuntimeObject* self);
bool BinaryStreamEOF(RuntimeObject* self);
void BinaryStringStringCtor(RuntimeObject* self, stringStorage* text);
void BinaryStringMemoryBlockCtor(RuntimeObject* self, RuntimeObject* block);
}
