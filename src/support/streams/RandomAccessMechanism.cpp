/*
 * Turns byte reads and writes into typed values, lines and counted strings, and holds the XOR step
 * for stream implementations. Numbers are swapped before Write and after Read, as the stream's
 * swap flags ask. Typed reads go through ReadExactly, which counts a short read as a failure. The
 * scramble key lives in the stream and changes with each byte, so bytes must pass in stream order.
 */
#include "support/streams/RandomAccessMechanism.h"

#include <string.h>

#include "support/records/ByteOrder.h"

// The new key equals the scrambled byte just stored: from key 0x6B, the bytes 0x41 0x41 become
// 0x2A 0x6B. The caller's buffer is overwritten, and the key carries over to the next call.
void RandomAccessMechanism::ScrambleOutgoing(uint8_t* bytes, int32_t n) {
  if (!scramble) return;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t plain = bytes[i];
    bytes[i] = (uint8_t)(plain ^ key);
    key = (key ^ plain) & 0xFF;
  }
}

void RandomAccessMechanism::UnscrambleIncoming(uint8_t* bytes, int32_t n) {
  if (!scramble) return;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t plain = (uint8_t)(bytes[i] ^ key);
    bytes[i] = plain;
    // Mixes in the recovered byte, not the incoming one, so the key takes the same course as in
    // ScrambleOutgoing.
    key = (key ^ plain) & 0xFF;
  }
}

bool WriteLineJoined(RandomAccessMechanism* stream, const void* text, int32_t n,
                     const void* ending, int32_t m) {
  char joined[512];
  if (n < 0 || m < 0) return false;
  if (n + m > (int32_t)sizeof joined) {
    bool wrote = n == 0 || stream->Write(text, n);
    // The ending is tried even after the text failed, but the result is true only when both
    // succeeded.
    return (m == 0 || stream->Write(ending, m)) && wrote;
  }
  if (n) memcpy(joined, text, (size_t)n);
  if (m) memcpy(joined + n, ending, (size_t)m);
  return n + m == 0 || stream->Write(joined, n + m);
}

namespace {

bool ReadExactly(RandomAccessMechanism* m, void* buffer, int32_t n) {
  int32_t actual = 0;
  return m->Read(buffer, n, &actual) && actual == n;
}

}  // namespace

bool RandomAccessMechanismWrite8(RandomAccessMechanism* m, uint8_t value) {
  return m->Write(&value, 1);
}

bool RandomAccessMechanismWrite16(RandomAccessMechanism* m, int16_t value) {
  if (m->swapBytes) value = SwapEndianShort((uint16_t)value);
  return m->Write(&value, 2);
}

bool RandomAccessMechanismWrite32(RandomAccessMechanism* m, int32_t value) {
  if (m->swapBytes) value = (int32_t)SwapEndianLong((uint32_t)value);
  return m->Write(&value, 4);
}

// Doubles are swapped as bytes in memory: a swapped pattern handed around
// as a double would pass the i386 floating-point unit, which turns a
// signalling NaN pattern (the swapped form of some ordinary numbers) into
// another one.
bool RandomAccessMechanismWriteDouble(RandomAccessMechanism* m, double value) {
  uint8_t bytes[8];
  memcpy(bytes, &value, 8);
  if (m->swapBytes && m->swapDoubles) swapBytes(bytes, 8);
  return m->Write(bytes, 8);
}

bool RandomAccessMechanismWritePString(RandomAccessMechanism* m, const string& s) {
  int32_t n = s.Length() < 255 ? s.Length() : 255;
  if (!RandomAccessMechanismWrite8(m, (uint8_t)n)) return false;
  return n == 0 || m->Write(s.CString(), n);
}

bool RandomAccessMechanismWriteLine(RandomAccessMechanism* m, const string& s) {
  if (s.Length() > 0 && !m->Write(s.CString(), s.Length())) return false;
  return m->Write("\n", 1);
}

// For 300 the low 6 bits are 44 and 4 remains, giving 0xAC 0x04; -300 gives 0xEC 0x04. Zero still
// takes one byte.
int32_t EncodeVarInt(int32_t value, uint8_t out[5]) {
  // The smallest value has no positive counterpart: it goes out as the
  // magnitude 0x80000000 without the sign flag.
  bool negative = value < 0 && value != INT32_MIN;
  uint32_t magnitude = negative ? (uint32_t)-value : (uint32_t)value;
  int32_t n = 0;
  out[n] = (uint8_t)((magnitude & 63) | (negative ? 0x40 : 0));
  magnitude >>= 6;
  while (magnitude) {
    out[n++] |= 0x80;
    out[n] = (uint8_t)(magnitude & 127);
    magnitude >>= 7;
  }
  return n + 1;
}

bool RandomAccessMechanismWriteVarInt(RandomAccessMechanism* m, int32_t value) {
  uint8_t bytes[5];
  return m->Write(bytes, EncodeVarInt(value, bytes));
}

bool RandomAccessMechanismRead8(RandomAccessMechanism* m, uint8_t* value) {
  return ReadExactly(m, value, 1);
}

bool RandomAccessMechanismRead16(RandomAccessMechanism* m, int16_t* value) {
  if (!ReadExactly(m, value, 2)) return false;
  if (m->swapBytes) *value = SwapEndianShort((uint16_t)*value);
  return true;
}

bool RandomAccessMechanismRead32(RandomAccessMechanism* m, int32_t* value) {
  if (!ReadExactly(m, value, 4)) return false;
  if (m->swapBytes) *value = (int32_t)SwapEndianLong((uint32_t)*value);
  return true;
}

bool RandomAccessMechanismReadDouble(RandomAccessMechanism* m, double* value) {
  if (!ReadExactly(m, value, 8)) return false;
  if (m->swapBytes && m->swapDoubles) swapBytes(value, 8);
  return true;
}

// *s is set only after the whole text arrived, so a failed read leaves the old string.
bool RandomAccessMechanismReadPString(RandomAccessMechanism* m, string* s) {
  uint8_t n = 0;
  if (!RandomAccessMechanismRead8(m, &n)) return false;
  char text[255];
  if (n && !ReadExactly(m, text, n)) return false;
  *s = string(text, n);
  return true;
}

bool RandomAccessMechanismReadVarInt(RandomAccessMechanism* m, int32_t* value) {
  uint8_t byte = 0;
  if (!RandomAccessMechanismRead8(m, &byte)) return false;
  bool negative = (byte & 0x40) != 0;
  uint32_t magnitude = byte & 63;
  // Four more bytes at most carry the bits from position 6 up to 33; a
  // longer run is not a value this format can hold.
  for (int shift = 6; byte & 0x80; shift += 7) {
    // Shifts run 6, 13, 20, 27; at 34 the read fails without taking a sixth byte.
    if (shift > 27 || !RandomAccessMechanismRead8(m, &byte)) return false;
    magnitude |= (uint32_t)(byte & 127) << shift;
  }
  // This magnitude means INT32_MIN with or without the sign flag, and is tested first because
  // int32_t has no positive form of it.
  if (magnitude == 0x80000000u) *value = INT32_MIN;
  else *value = negative ? -(int32_t)magnitude : (int32_t)magnitude;
  return true;
}

bool RandomAccessMechanismSetScramble(RandomAccessMechanism* m, bool on) {
  bool previous = m->scramble;
  if (on) {
    m->scrambleUsed = true;
    // Only a change from off to on restarts the key; switching on again mid-run keeps it.
    if (!previous) m->key = kInitialScrambleKey;
  }
  m->scramble = on;
  return previous;
}

int32_t RandomAccessMechanismBytesLeft(RandomAccessMechanism* m) {
  int64_t length = m->GetLength();
  if (length < 0) return -1;
  int64_t left = length - m->GetPosition();
  // A position past the end gives 0, not a negative number that could pass for an unknown length.
  return left > 0 ? StreamValue32(left) : 0;
}

std::string RandomAccessMechanismReadUpTo(RandomAccessMechanism* m, int32_t count) {
  const int32_t kPiece = 64 * 1024;
  std::string bytes;
  while ((int32_t)bytes.size() < count) {
    int32_t have = (int32_t)bytes.size();
    int32_t want = count - have < kPiece ? count - have : kPiece;
    bytes.resize((size_t)have + (size_t)want);
    int32_t got = 0;
    // The count received decides, not Read's result: a short read leads to another, and bytes
    // reported by a failed one are kept. A count of 100000 asks for 65536, then 34464 if the first
    // request was filled.
    m->Read(&bytes[(size_t)have], want, &got);
    if (got < 0) got = 0;
    bytes.resize((size_t)have + (size_t)got);
    if (got == 0) break;
  }
  return bytes;
}
