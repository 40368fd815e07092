// Number and four-character-code routines that return strings.
#include "support/strings/StringNumbers.h"

#include <stdio.h>

#include "support/records/ByteOrder.h"
#include "support/strings/EncodingConversion.h"

string ultoa(int32_t v) {
  char text[16];
  // The longest result, "-2147483648", has 11 characters, so n is the full length and fits the
  // buffer.
  int n = snprintf(text, sizeof text, "%ld", (long)v);
  return string(text, n, kEncodingASCII);
}

string udtoa(double d, bool scientific) {
  // -0 compares equal to 0, so this replaces it with a positive zero; otherwise "%g" would give
  // "-0".
  if (d == 0) d = 0;  // -0 prints as 0
  char text[512];
  int n = snprintf(text, sizeof text, scientific ? "%e" : "%g", d);
  // snprintf returns the length it wanted, not what it stored, so n is held to 0..511 before it is
  // used as a length.
  if (n < 0) n = 0;
  if (n >= (int)sizeof text) n = (int)sizeof text - 1;
  return string(text, n, kEncodingASCII);
}

string ultohexa(uint32_t v) {
  char text[16];
  int n = snprintf(text, sizeof text, "%08X", (unsigned)v);
  return string(text, n, kEncodingASCII);
}

string FourCharCodeToString(uint32_t code) {
  // Shifting fixes the order whatever the machine's byte order: 0x54455854 gives "TEXT".
  unsigned char bytes[4] = {(unsigned char)(code >> 24), (unsigned char)(code >> 16),
                            (unsigned char)(code >> 8), (unsigned char)code};
  return string(bytes, 4, kEncodingMacRoman);
}

uint32_t StringToFourCharCode(const string& s) {
  string mac = ConvertEncoding(s, kEncodingMacRoman);
  // The length is counted after conversion, so a longer UTF-8 text can still make a code.
  if (mac.Length() != 4) return 0x3F3F3F3Fu;
  const unsigned char* p = (const unsigned char*)mac.CString();
  return (uint32_t)nloadlong(p);
}

string WriteShortAsBits(int32_t v) {
  // Only the low 16 bits are kept: 0x12345678 gives 78 56, while WriteLongAsBits gives 12 34 56
  // 78.
  unsigned char bytes[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
  return string(bytes, 2);
}

string WriteLongAsBits(int32_t v) {
  unsigned char bytes[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16),
                            (unsigned char)(v >> 8), (unsigned char)v};
  return string(bytes, 4);
}
