// Conversion between text encodings through iconv: the common
// encoding of two texts, conversion with its one-entry cache, and the system
// encoding. Encoding values and names are in TextEncoding.h.
#pragma once
#include <stdint.h>
#include "support/strings/String.h"
#include "support/strings/TextEncoding.h"

// Converts the text of a record from one encoding to another through iconv.
// Returns a record with one reference for the caller: the converted text
// tagged `to`, or the source itself (one more reference, its own tag) when
// either value has no conversion name, iconv cannot convert between them, or
// the conversion fails. A byte that iconv finds invalid or incomplete
// becomes one "?" and the conversion goes on.
stringStorage* ConvertTextUnix(stringStorage* source, uint32_t from, uint32_t to);
// The same through iconv for every pair (ConvertTextUnix converts UTF-8 and
// UTF-16 into each other without it, to the same result).
stringStorage* ConvertTextIconv(stringStorage* source, uint32_t from, uint32_t to);

// s converted to the target: unchanged for target unknown,
// an empty s, an s tagged unknown or already in the target; pure ASCII texts
// are relabelled for ASCII-compatible targets outside the UTF-16 family.
string ConvertEncoding(const string& s, uint32_t target);

// The encoding in which texts of both encodings can be joined; without the
// Unicode fallback kEncodingUnknown when there is none.
uint32_t CommonEncoding(uint32_t a, uint32_t b, bool unicodeFallback);

// Brings two strings to one encoding (either's, or UTF-8 / UTF-16) and
// returns it; kEncodingUnknown when it cannot (either may be replaced).
uint32_t ConvertToSameEncoding(string* s1, string* s2);

// 513 for a non-empty name (remembered); the remembered value for "".
uint32_t GetEncodingFromFont(const string& fontName);

// ConvertEncoding(s, GetSystemEncoding()).
string ConvertToSystemEncoding(const string& s);

// Empties the conversion cache (done at process exit; tests use it too).
void ClearEncodingConversionCache();
