// Unicode case mapping and comparison on code points, for UTF-8
// and UCS-2 (16-bit) texts, from the simple case folding of Unicode 3.2 (BMP).
#pragma once
#include <stdint.h>

struct UnicodeCasePair {
  uint16_t upper;
  uint16_t lower;
};
// The 724 case pairs, sorted by the upper column.
extern const UnicodeCasePair kUnicodeCasePairs[];
extern const int32_t kUnicodeCasePairCount;

uint32_t UnicodeCharToUpper(uint32_t code);
uint32_t UnicodeCharToLower(uint32_t code);
// Equal code points: 0; with ignoreCase both upper-cased first; then -1 or 1.
int32_t UnicodeCharCompare(uint32_t a, uint32_t b, bool ignoreCase);

// New buffer (new[]; the caller delete[]s it) with the case-mapped text; out
// and outLength may each be null (the buffer is then deleted / the length not
// reported); with both null nothing happens.
void UTF8ToUpper(const unsigned char* text, int32_t length, unsigned char** out, int32_t* outLength);
void UTF8ToLower(const unsigned char* text, int32_t length, unsigned char** out, int32_t* outLength);
void UTF8Capitalize(const unsigned char* text, int32_t length, unsigned char** out,
                    int32_t* outLength);
// True when no character has a case mapping (an empty text is caseless).
bool UTF8IsCaseless(const unsigned char* text, int32_t length);
// -1, 0 or 1; lengths in bytes.
int32_t UTF8StringCompare(const unsigned char* a, int32_t la, const unsigned char* b, int32_t lb,
                          bool ignoreCase);
int32_t UCS2StringCompare(const uint16_t* a, int32_t la, const uint16_t* b, int32_t lb,
                          bool ignoreCase);
// New arrays (new[]; delete[]) of byteLength / 2 converted units.
uint16_t* UCS2ToUpper(const uint16_t* units, int32_t byteLength);
uint16_t* UCS2ToLower(const uint16_t* units, int32_t byteLength);
uint16_t* UCS2Capitalize(const uint16_t* units, int32_t byteLength);

// Whether a code point is in the white-space set of the capitalisation rule.
bool UnicodeIsCapitalizeSpace(uint32_t code);
