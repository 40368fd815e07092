// The BinaryStream entry points.
#include "files/streams/BinaryStream.h"

#include <string.h>

#include <algorithm>

#include "builtins/data/MemoryBlockMechanism.h"
#include "builtins/encodings/TextEncoding.h"
#include "files/streams/OwnedStream.h"
#include "support/streams/MemoryMechanisms.h"

namespace {

// An unchecked cast: the object must be a BinaryStream and, wherever a field is then read, not
// nil.
BinaryStreamObject* Fields(RuntimeObject* o) { return reinterpret_cast<BinaryStreamObject*>(o); }

// Null for a nil object as well as for one without a stream, so callers that test the result need
// no separate test of self.
RandomAccessMechanism* StreamOf(RuntimeObject* self) {
  return self ? Fields(self)->stream : nullptr;
}

// The bytes of a value in stream order: host order (little-endian) unless
// the stream is big-endian.
void ToStreamOrder(RuntimeObject* self, uint8_t* bytes, int32_t size) {
  // Reversing is its own inverse, so reading and writing share this. The short 0x0102 is 02 01 in
  // host order and 01 02 in a big-endian stream; a single byte stays as it is.
  if (!Fields(self)->littleEndian) std::reverse(bytes, bytes + size);
}

// Reads a value of size bytes in host order; false (and zeros) when fewer
// came.
bool ReadValue(RuntimeObject* self, void* value, int32_t size) {
  // Cleared before anything can fail: the numeric readers pass uninitialised variables and return
  // them without looking at the result.
  memset(value, 0, (size_t)size);
  RandomAccessMechanism* stream = StreamOf(self);
  if (!stream) return false;
  // Holds the widest value, a double; size must not exceed 8.
  uint8_t bytes[8];
  int32_t actual = 0;
  stream->Read(bytes, size, &actual);
  // A value cut short is dropped whole: three bytes of a four-byte long give 0, not a number made
  // from part of it.
  if (actual != size) return false;
  ToStreamOrder(self, bytes, size);
  memcpy(value, bytes, (size_t)size);
  return true;
}

void WriteValue(RuntimeObject* self, const void* value, int32_t size) {
  RandomAccessMechanism* stream = StreamOf(self);
  if (!stream) return;
  // Works on a copy, so that putting the bytes in stream order leaves the caller's value alone.
  uint8_t bytes[8];
  memcpy(bytes, value, (size_t)size);
  ToStreamOrder(self, bytes, size);
  stream->Write(bytes, size);
}

// Reads up to count bytes into a new string tagged encoding; its length is
// what the stream delivered.
string ReadBytes(RandomAccessMechanism* stream, int32_t count, uint32_t encoding) {
  string text;
  text.AllocateBuffer(count);
  // The buffer was not allocated at the size asked for; reading count bytes into it would run past
  // its end.
  if (text.Length() != count) return string();
  int32_t actual = 0;
  stream->Read(text.MutableChar(0), count, &actual);
  // A short read must not leave the unfilled tail in the text: if 4 of 10 bytes came, the result
  // is a new string of 4.
  if (actual < count) text = actual > 0 ? string(text.CString(), actual) : string();
  // Set last, because the line above may have replaced the string.
  text.SetEncoding(encoding);
  return text;
}

}  // namespace

RuntimeObject* BinaryStreamNew(RandomAccessMechanism* stream) {
  return NewStreamObject<BinaryStreamObject>(BinaryStreamClassDefinition(), stream);
}

extern "C" {

void BinaryStreamInitializer(RuntimeObject* self) {
  if (self) Fields(self)->savedError = 0;
}

void BinaryStreamDestructor(RuntimeObject* self) { BinaryStreamClose(self); }

// The destructor comes through here too. Both fields go by address, so closing can update the
// stream pointer and the saved error, the pair that BinaryStreamLastErrorGetter consults.
void BinaryStreamClose(RuntimeObject* self) {
  if (self) CloseOwnedStream(&Fields(self)->stream, &Fields(self)->savedError);
}

int32_t BinaryStreamLastErrorGetter(RuntimeObject* self) {
  return self ? OwnedStreamLastError(Fields(self)->stream, Fields(self)->savedError) : 0;
}

int32_t BinaryStreamGetLength(RuntimeObject* self, int32_t) {
  RandomAccessMechanism* stream = StreamOf(self);
  return stream ? StreamValue32(stream->GetLength()) : 0;
}

void BinaryStreamSetLength(RuntimeObject* self, int32_t, int32_t length) {
  if (RandomAccessMechanism* stream = StreamOf(self)) stream->SetLength(length);
}

int32_t BinaryStreamGetPosition(RuntimeObject* self, int32_t) {
  RandomAccessMechanism* stream = StreamOf(self);
  return stream ? StreamValue32(stream->GetPosition()) : 0;
}

void BinaryStreamSetPosition(RuntimeObject* self, int32_t, int32_t position) {
  if (RandomAccessMechanism* stream = StreamOf(self)) stream->SetPosition(position);
}

// Without a stream the answer is true, so a loop that reads until the end stops.
bool BinaryStreamEOF(RuntimeObject* self) {
  RandomAccessMechanism* stream = StreamOf(self);
  return stream ? stream->AtEnd() : true;
}

void BinaryStreamFlush(RuntimeObject* self) {
  if (RandomAccessMechanism* stream = StreamOf(self)) stream->Flush();
}

// Unsigned, 0 to 255. A failed read also gives 0, so the value alone does not tell a zero byte
// from the end of the data.
int32_t BinaryStreamReadByte(RuntimeObject* self) {
  uint8_t value;
  ReadValue(self, &value, 1);
  return value;
}

// Signed, unlike ReadByte: the bytes FF FF give -1, where a byte FF gives 255.
int32_t BinaryStreamReadShort(RuntimeObject* self) {
  int16_t value;
  ReadValue(self, &value, 2);
  return value;
}

int32_t BinaryStreamReadLong(RuntimeObject* self) {
  int32_t value;
  ReadValue(self, &value, 4);
  return value;
}

double BinaryStreamReadFloat(RuntimeObject* self) {
  float value;
  ReadValue(self, &value, 4);
  return value;
}

double BinaryStreamReadDouble(RuntimeObject* self) {
  double value;
  ReadValue(self, &value, 8);
  return value;
}

bool BinaryStreamReadBoolean(RuntimeObject* self) {
  uint8_t value;
  return ReadValue(self, &value, 1) && value != 0;
}

// The format is one length byte and then that many bytes: 03 61 62 63 reads as "abc". A length of
// 0 gives null, the same as no data.
stringStorage* BinaryStreamReadPString(RuntimeObject* self, RuntimeObject* encoding) {
  RandomAccessMechanism* stream = StreamOf(self);
  if (!stream) return nullptr;
  uint8_t length = 0;
  int32_t actual = 0;
  stream->Read(&length, 1, &actual);
  if (actual != 1 || length == 0) return nullptr;
  // Cut short by the end of the data: the bytes that came, never more.
  return ReadBytes(stream, length, GetEncodingFromTEObject(encoding)).ExtractStringStorage();
}

stringStorage* BinaryStreamRead(RuntimeObject* self, int32_t count, RuntimeObject* encoding) {
  RandomAccessMechanism* stream = StreamOf(self);
  if (!stream) return nullptr;
  int32_t left = RandomAccessMechanismBytesLeft(stream);
  // With 10 bytes left, a request for 1000 becomes 10, so ReadBytes allocates for what is there
  // and not for what was asked.
  if (left >= 0 && count > left) count = left;
  // Covers a count of zero or less from the caller as well as a stream already at its end.
  if (count < 1) return nullptr;
  // A pipe's length is not known: its bytes are read as they come.
  if (left < 0) {
    // Here count is still the caller's figure, and ReadBytes would allocate all of it before the
    // first byte arrived.
    std::string bytes = RandomAccessMechanismReadUpTo(stream, count);
    if (bytes.empty()) return nullptr;
    return string(bytes.data(), (int32_t)bytes.size(), GetEncodingFromTEObject(encoding))
        .ExtractStringStorage();
  }
  return ReadBytes(stream, count, GetEncodingFromTEObject(encoding)).ExtractStringStorage();
}

// Keeps the low 8 bits: 256 is written as 0 and -1 as 255.
void BinaryStreamWriteByte(RuntimeObject* self, int32_t value) {
  uint8_t byte = (uint8_t)value;
  WriteValue(self, &byte, 1);
}

// Keeps the low 16 bits: 70000 is written as 4464.
void BinaryStreamWriteShort(RuntimeObject* self, int32_t value) {
  int16_t half = (int16_t)value;
  WriteValue(self, &half, 2);
}

void BinaryStreamWriteLong(RuntimeObject* self, int32_t value) { WriteValue(self, &value, 4); }

void BinaryStreamWriteFloat(RuntimeObject* self, double value) {
  float single = (float)value;
  WriteValue(self, &single, 4);
}

void BinaryStreamWriteDouble(RuntimeObject* self, double value) { WriteValue(self, &value, 8); }

void BinaryStreamWriteBoolean(RuntimeObject* self, bool value) {
  uint8_t byte = value ? 1 : 0;
  WriteValue(self, &byte, 1);
}

void BinaryStreamWritePString(RuntimeObject* self, stringStorage* value) {
  RandomAccessMechanism* stream = StreamOf(self);
  if (!stream) return;
  string text(value);
  // Limited before the cast, since one byte can state no more than 255: of 300 bytes the first 255
  // are written, whereas casting 300 directly would give 44.
  uint8_t length = (uint8_t)std::min<int32_t>(text.Length(), 255);
  stream->Write(&length, 1);
  if (length) stream->Write(text.CString(), length);
}

// Writes the bare bytes with no length before them, so whoever reads them back must know the
// count; WritePString is the form that carries its own.
void BinaryStreamWrite(RuntimeObject* self, stringStorage* value) {
  RandomAccessMechanism* stream = StreamOf(self);
  string text(value);
  if (stream && text.Length() > 0) stream->Write(text.CString(), text.Length());
}

void BinaryStringStringCtor(RuntimeObject* self, stringStorage* text) {
  if (!self) return;
  // The object may already have a stream, whose pointer would be lost when the field is set below.
  BinaryStreamClose(self);
  auto* stream = new StringStorageMechanism;
  stream->SetString(string(text));
  Fields(self)->stream = stream;
}

void BinaryStringMemoryBlockCtor(RuntimeObject* self, RuntimeObject* block) {
  if (!self) return;
  auto* stream = new MemoryBlockMechanism;
  stream->SetBlock(block);
  // Checked before the old stream is closed, so a nil block leaves the object as it was.
  if (!stream->block()) {  // nil: SetBlock raised
    delete stream;
    return;
  }
  BinaryStreamClose(self);
  Fields(self)->stream = stream;
  // Takes the block's byte order, so that numbers in it are read and written through the stream in
  // that same order. The constructor from a string leaves this field alone.
  Fields(self)->littleEndian = stream->block()->littleEndian ? 1 : 0;
}

}  // extern "C"
