// Text encoding values (the numbers are in support/strings/EncodingValues.h, which
// compiled code shares).
#pragma once
#include <stdint.h>

#include "support/strings/EncodingValues.h"

typedef uint32_t TextEncodingValue;

enum : uint32_t {
  kEncodingMacRoman = QN_ENCODING_MAC_ROMAN,
  kEncodingUTF16 = QN_ENCODING_UTF16,
  kEncodingASCII = QN_ENCODING_ASCII,
  kEncodingUTF8 = QN_ENCODING_UTF8,
  kEncodingUnknown = QN_ENCODING_UNKNOWN,
};

// Further values that the runtime names (all their own base).
enum : uint32_t {
  kEncodingMacJapanese = QN_ENCODING_MAC_JAPANESE,
  kEncodingMacCyrillic = QN_ENCODING_MAC_CYRILLIC,
  kEncodingMacUkrainian = QN_ENCODING_MAC_UKRAINIAN,
  kEncodingISOLatin1 = QN_ENCODING_ISO_LATIN1,
  kEncodingISOLatin2 = QN_ENCODING_ISO_LATIN2,
  kEncodingISOLatin9 = QN_ENCODING_ISO_LATIN9,
  kEncodingWindowsLatin1 = QN_ENCODING_WINDOWS_LATIN1,
  kEncodingEBCDIC_US = QN_ENCODING_EBCDIC_US,
  kEncodingEBCDIC_CP037 = QN_ENCODING_EBCDIC_CP037,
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
