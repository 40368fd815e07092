// Text encoding values. An encoding value is an unsigned 32-bit
// number whose low 16 bits are the base (the character set); only UTF-8
// carries a format (2, from bit 26 up).
#pragma once
#include <stdint.h>

typedef uint32_t TextEncodingValue;

enum : uint32_t {
  kEncodingMacRoman = 0,
  kEncodingUTF16 = 0x100,  // UTF-16 in the machine's byte order (little-endian)
  kEncodingASCII = 0x600,  // 7-bit ASCII; the tag of the runtime's own literals
  kEncodingUTF8 = 0x8000100,
  kEncodingUnknown = 0xFFFF,
};

// Further values that the runtime names (all their own base).
enum : uint32_t {
  kEncodingMacJapanese = 1,
  kEncodingMacCyrillic = 7,
  kEncodingMacUkrainian = 29,
  kEncodingISOLatin1 = 513,  // the system encoding
  kEncodingISOLatin2 = 514,
  kEncodingISOLatin9 = 527,  // ISO 8859-15
  kEncodingWindowsLatin1 = 1280,
  kEncodingEBCDIC_US = 3073,
  kEncodingEBCDIC_CP037 = 3074,
};

// The UTF-16 family as seen by ContainsOnlyASCII and CommonEncoding.
inline bool IsUTF16FamilyEncoding(uint32_t e) { return e >= 0x100 && e <= 0x1FF; }

// Splits a value: kEncodingUTF8 gives base 0x100, variant 0, format 2; any
// other value gives base = the value, variant 0, format 0.
void GetEncodingAttributes(uint32_t value, int32_t* base, int32_t* variant, int32_t* format);

// The iconv character-set name of a value; null when
// the value has none. kEncodingUnknown takes the system encoding's name.
const char* GetEncodingConversionName(uint32_t value);

// The system encoding: worked out once (GetEncodingFromFont("System")), 513.
uint32_t GetSystemEncoding();

// Whether a value is an EBCDIC code page (never relabelled from ASCII).
bool IsEBCDICEncoding(uint32_t value);
