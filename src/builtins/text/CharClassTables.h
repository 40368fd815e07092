// The character classes of the byte-wise string functions: one block, built
// on first use from the C library's case mapping in the process locale and
// kept for the life of the process.
#pragma once
#include <stdint.h>

// Offsets of the six 256-byte tables in the block; the last byte of the
// block is the double-byte flag.
enum : int32_t {
  kCharClassLeadByte = 0,
  kCharClassUpper = 256,
  kCharClassLower = 512,
  kCharClassInverse = 768,
  kCharClassIdentity = 1024,
  kCharClassWhite = 1280,
  kCharClassDoubleByte = 1536,
  kCharClassBlockSize = 1537,
};

// The block (never null).
const unsigned char* CharClassTables();

inline unsigned char CharClassToUpper(unsigned char c) {
  return CharClassTables()[kCharClassUpper + c];
}
inline unsigned char CharClassToLower(unsigned char c) {
  return CharClassTables()[kCharClassLower + c];
}
// No code page of this platform has lead bytes: always false. The
// character-wise branches of the string functions ask it all the same.
inline bool IsDBCSLeadByte(unsigned char c) {
  return CharClassTables()[kCharClassLeadByte + c] != 0;
}
inline bool IsDBCSCodePage() { return CharClassTables()[kCharClassDoubleByte] != 0; }
