// ISO Latin-1 to UTF-8 (each byte is the character of its value), and UTF-8
// and UTF-16 (little-endian units) converted into each other, without
// iconv, with exactly the results the iconv path gives: every whole, valid
// character is converted; a byte that does not start one (a stray
// continuation byte, an overlong form, an encoded surrogate, a value above
// U+10FFFF, a sequence cut short) becomes one "?" and the conversion goes
// on with the next byte. On the UTF-16 side a unit that is not a character
// (a lone surrogate) becomes one "?", and a last odd byte one more.
#pragma once
#include <stdint.h>

#include "support/strings/StringRecord.h"

// The converted text as a new record of exactly its length, tagged UTF-16
// or UTF-8, with one reference for the caller; null when length is 0 or
// less (the empty string) or when memory for it is exhausted.
stringStorage* ConvertUTF8ToUTF16(const unsigned char* text, int32_t length);
stringStorage* ConvertUTF16ToUTF8(const unsigned char* text, int32_t length);
stringStorage* ConvertLatin1ToUTF8(const unsigned char* text, int32_t length);
