// Small text routines on `string` shared by several subsystems: splitting
// at a separator character, finding a substring from a position, unsigned
// numbers as digit strings and back, and percent-encoding for URLs.
#pragma once
#include <stdint.h>

#include "support/containers/SimpleVector.h"
#include "support/strings/String.h"

// Replaces s by its UTF-8 form, then fills pieces (emptied first) with the
// texts between the characters equal to sep, tagged kEncodingUTF8. An empty
// text gives no pieces; a separator at the very end gives no empty piece
// after it. A separator above 255 is reported (and still used).
void StringSplitOnChar(string& s, uint32_t sep, SimpleVector<string>& pieces);

// Byte offset of the first occurrence of needle in text at or after start
// (a negative start counts as 0), case-sensitive; -1 when none. An empty
// needle gives start as passed; an empty text -1.
int32_t StringFindFrom(int32_t start, const string& text, const string& needle);

// The digits of v, most significant first, without prefix or leading zeros
// (0 is "0"); tagged kEncodingASCII. Hexadecimal digits are upper case.
string ULongToBinaryString(uint32_t v);
string ULongToOctalString(uint32_t v);
string ULongToHexString(uint32_t v);

// The value of n digits (wrapping in 32 bits). A character that is not a
// digit of the base is skipped and sets *error; *error is cleared first.
// error may be null.
uint32_t ParseBinaryDigits(const char* chars, int32_t n, bool* error = nullptr);
uint32_t ParseOctalDigits(const char* chars, int32_t n, bool* error = nullptr);
uint32_t ParseHexDigits(const char* chars, int32_t n, bool* error = nullptr);

// A-Z, a-z, 0-9, "-", "_" and "." kept, every other byte as "%XX" (upper
// case); the bytes as stored, whatever the encoding. Tagged kEncodingASCII.
string URLEncodeString(const string& s);
// "%XX" (either case) decoded to one byte, other bytes copied; the result
// is tagged encoding. A "%" not followed by two hexadecimal digits stays a
// "%".
string URLDecodeString(const string& s, uint32_t encoding);
