// The byte stream under every binary stream of the runtime: a readable,
// writable, seekable run of bytes, with optional running-XOR scrambling of
// the bytes that pass through and optional byte swapping of typed values.
// Files, memory blocks, strings and the files of virtual volumes implement
// the virtual operations; the typed operations below are built on Read and
// Write only.
#pragma once
#include <stdint.h>

#include <string>

#include "support/strings/String.h"

// errorCode of a mechanism that cannot be written or resized.
enum { kMechanismReadOnlyError = 100 };

// The key that scrambling starts from each time it is switched on.
enum : uint8_t { kInitialScrambleKey = 0x6B };

class RandomAccessMechanism {
 public:
  RandomAccessMechanism() = default;
  virtual ~RandomAccessMechanism() {}
  RandomAccessMechanism(const RandomAccessMechanism&) = delete;
  RandomAccessMechanism& operator=(const RandomAccessMechanism&) = delete;

  // Reads up to count bytes; actual (may be null) receives the number read.
  virtual bool Read(void* buffer, int32_t count, int32_t* actual) = 0;
  virtual bool Write(const void* buffer, int32_t count) = 0;
  virtual bool Close() = 0;
  // Positions and lengths are 64-bit: host files reach past 2 GiB. The
  // memory streams hold less and clamp what they are given.
  virtual bool AtEnd() = 0;
  virtual bool SetPosition(int64_t position) = 0;
  virtual int64_t GetLength() = 0;
  virtual bool SetLength(int64_t length) = 0;
  virtual int64_t GetPosition() = 0;
  virtual void Flush() {}
  virtual void SwapBytesOn() { swapBytes = 1; }
  virtual void SwapBytesOff() { swapBytes = 0; }

  // Implementations call these on the bytes they move, in stream order.
  void ScrambleOutgoing(uint8_t* bytes, int32_t n);
  void UnscrambleIncoming(uint8_t* bytes, int32_t n);

  int32_t errorCode = 0;  // errno of the last failed operation, or 0
  bool scramble = false;
  bool scrambleUsed = false;  // set whenever scrambling was switched on
  uint32_t key = 0;           // the running key (8 bits)
  uint32_t swapBytes = 0;     // 16- and 32-bit values swapped while 1
  bool swapDoubles = false;   // doubles swapped only while this and swapBytes
};

// A position or length for an Integer property: past 2 GiB it reads as the
// largest Integer, never as a wrapped (negative) value.
inline int32_t StreamValue32(int64_t value) {
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : (int32_t)value;
}
// The bytes between the position and the end, at most INT32_MAX; -1 when
// the stream does not know its length (a pipe, a device, /proc).
int32_t RandomAccessMechanismBytesLeft(RandomAccessMechanism* m);
// Up to count bytes, read until count or a read that gets nothing; the
// buffer grows only as fast as bytes arrive, so a count the stream cannot
// honour never makes a large block.
std::string RandomAccessMechanismReadUpTo(RandomAccessMechanism* m, int32_t count);

// Typed operations, true on success. A read is a success only when all its
// bytes arrived; the destination may then hold part of a value.
bool RandomAccessMechanismWrite8(RandomAccessMechanism* m, uint8_t value);
bool RandomAccessMechanismWrite16(RandomAccessMechanism* m, int16_t value);
bool RandomAccessMechanismWrite32(RandomAccessMechanism* m, int32_t value);
bool RandomAccessMechanismWriteDouble(RandomAccessMechanism* m, double value);
// A length byte min(length, 255), then that many bytes of the text.
bool RandomAccessMechanismWritePString(RandomAccessMechanism* m, const string& s);
// The text, then one line feed.
bool RandomAccessMechanismWriteLine(RandomAccessMechanism* m, const string& s);
// A line and its ending, as one write where the line is short (a pipe or a
// device gets the line whole). Not a virtual operation: the slots of the
// mechanisms are fixed, and mechanisms made elsewhere have no such slot.
bool WriteLineJoined(RandomAccessMechanism* stream, const void* text, int32_t n,
                     const void* ending, int32_t m);
bool RandomAccessMechanismWriteVarInt(RandomAccessMechanism* m, int32_t value);
bool RandomAccessMechanismRead8(RandomAccessMechanism* m, uint8_t* value);
bool RandomAccessMechanismRead16(RandomAccessMechanism* m, int16_t* value);
bool RandomAccessMechanismRead32(RandomAccessMechanism* m, int32_t* value);
bool RandomAccessMechanismReadDouble(RandomAccessMechanism* m, double* value);
bool RandomAccessMechanismReadPString(RandomAccessMechanism* m, string* s);
// At most five bytes: a fifth byte that announces a sixth fails the read.
bool RandomAccessMechanismReadVarInt(RandomAccessMechanism* m, int32_t* value);
// Switches scrambling; answers the previous setting.
bool RandomAccessMechanismSetScramble(RandomAccessMechanism* m, bool on);

// The variable-length signed integer of the streams: the first byte holds
// the low 6 bits of the magnitude, bit 6 the sign and bit 7 "more follows";
// each further byte 7 more bits and "more follows" in bit 7. At most 5
// bytes; answers how many were written into out.
int32_t EncodeVarInt(int32_t value, uint8_t out[5]);
