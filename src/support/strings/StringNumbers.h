// Number and four-character-code routines that return strings.
#pragma once
#include <stdint.h>
#include "support/strings/String.h"

// "%ld", tagged kEncodingASCII.
string ultoa(int32_t v);
// "%e" when scientific, else "%g"; -0 prints as 0; tagged kEncodingASCII.
string udtoa(double d, bool scientific);
// Exactly 8 upper-case hexadecimal digits, tagged kEncodingASCII.
string ultohexa(uint32_t v);
// The 4 bytes of the code, most significant first, tagged kEncodingMacRoman.
string FourCharCodeToString(uint32_t code);
// The string converted to MacRoman; 4 bytes: those bytes (first most
// significant); any other length: '????' (0x3F3F3F3F).
uint32_t StringToFourCharCode(const string& s);
// 2 bytes, low byte first (tag kEncodingUnknown).
string WriteShortAsBits(int32_t v);
// 4 bytes, most significant first (tag kEncodingUnknown).
string WriteLongAsBits(int32_t v);
