// Unsigned numbers as binary, octal and hexadecimal digit strings, and back.
#include "support/strings/StringUtils.h"

namespace {

const char kDigits[] = "0123456789ABCDEF";

// bitsPerDigit is 1, 3 or 4.
string DigitString(uint32_t v, int bitsPerDigit) {
  // Sized for the longest case, a 32-bit value in binary; no terminator is stored because the
  // length is passed on separately.
  char text[32];
  int32_t n = 0;
  uint32_t mask = (1u << bitsPerDigit) - 1;
  // The test comes last so that 0 still yields one digit, "0".
  do {
    // The lowest digit comes out first, so the text fills backwards from the end: 10 in octal puts
    // '2' at text[31], then '1' at text[30].
    text[sizeof text - 1 - n++] = kDigits[v & mask];
    v >>= bitsPerDigit;
  } while (v != 0);
  return string(text + sizeof text - n, n, kEncodingASCII);
}

// The digit's value in the base, or -1.
int32_t DigitValue(char c, uint32_t base) {
  int32_t d = -1;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  return d >= 0 && (uint32_t)d < base ? d : -1;
}

uint32_t ParseDigits(const char* chars, int32_t n, bool* error, uint32_t base) {
  if (error) *error = false;
  uint32_t value = 0;
  for (int32_t i = 0; chars && i < n; ++i) {
    int32_t d = DigitValue(chars[i], base);
    if (d < 0) {
      // A bad character is flagged but skipped: hex "1G2" gives 0x12 with the error set.
      if (error) *error = true;
      continue;
    }
    // Keeps the low 32 bits: hex "123456789" gives 0x23456789, no error.
    value = value * base + (uint32_t)d;
  }
  return value;
}

}  // namespace

string ULongToBinaryString(uint32_t v) { return DigitString(v, 1); }
string ULongToOctalString(uint32_t v) { return DigitString(v, 3); }
string ULongToHexString(uint32_t v) { return DigitString(v, 4); }

uint32_t ParseBinaryDigits(const char* chars, int32_t n, bool* error) {
  return ParseDigits(chars, n, error, 2);
}
uint32_t ParseOctalDigits(const char* chars, int32_t n, bool* error) {
  return ParseDigits(chars, n, error, 8);
}
uint32_t ParseHexDigits(const char* chars, int32_t n, bool* error) {
  return ParseDigits(chars, n, error, 16);
}
