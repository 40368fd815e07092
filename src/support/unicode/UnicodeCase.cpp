// Unicode case mapping and comparison on code points.
#include "support/unicode/UnicodeCase.h"

#include <stdlib.h>
#include <string.h>

#include "support/containers/IntMap.h"
#include "support/unicode/Utf8.h"

namespace {

// ---- the two case maps ------------------------------------------------------

// upper column -> row and lower column -> row. Made on first use (so that a
// static initialiser elsewhere may already map characters) and freed at exit.
IntMap<int16_t>* gUpperMap = nullptr;
IntMap<int16_t>* gLowerMap = nullptr;
bool gMapsBuilt = false;

void FreeMaps() {
  delete gUpperMap;
  delete gLowerMap;
  gUpperMap = gLowerMap = nullptr;
  gMapsBuilt = false;
}

// Rows whose upper column is not a capital letter but a lower-case letter or
// a combining mark that folds to the same lower-case letter as a capital
// (MICRO SIGN, LONG S, COMBINING YPOGEGRAMMENI, final sigma, the Greek
// symbol variants, ...). Upper-casing must never give these: the capital of
// the same row group wins.
bool IsFoldedNonCapital(uint16_t c) {
  static const uint16_t kList[] = {0x00B5, 0x017F, 0x0345, 0x03C2, 0x03D0, 0x03D1, 0x03D5,
                                   0x03D6, 0x03F0, 0x03F1, 0x03F5, 0x1E9B, 0x1FBE};
  for (uint16_t x : kList)
    if (x == c) return true;
  return false;
}

void BuildMaps() {
  if (gMapsBuilt) return;
  static bool sExitHandlerRegistered = false;
  if (!sExitHandlerRegistered) {
    sExitHandlerRegistered = true;
    atexit(FreeMaps);
  }
  gUpperMap = new IntMap<int16_t>;
  gLowerMap = new IntMap<int16_t>;
  // From the last row to the first, an existing key taking the new row: so
  // where rows share a value the first such row is kept.
  for (int32_t i = kUnicodeCasePairCount - 1; i >= 0; i--)
    gUpperMap->AddEntry(kUnicodeCasePairs[i].upper, (int16_t)i);
  // The lower map the same way, except that the non-capitals of the list
  // above go in first, so that any capital row replaces them.
  for (int32_t i = kUnicodeCasePairCount - 1; i >= 0; i--)
    if (IsFoldedNonCapital(kUnicodeCasePairs[i].upper))
      gLowerMap->AddEntry(kUnicodeCasePairs[i].lower, (int16_t)i);
  for (int32_t i = kUnicodeCasePairCount - 1; i >= 0; i--)
    if (!IsFoldedNonCapital(kUnicodeCasePairs[i].upper))
      gLowerMap->AddEntry(kUnicodeCasePairs[i].lower, (int16_t)i);
  gMapsBuilt = true;
}

// ---- whole-text helpers -----------------------------------------------------

enum CaseOp { kToUpper, kToLower, kCapitalize };

uint32_t MapChar(uint32_t c, CaseOp op, bool* afterSpace) {
  uint32_t result;
  if (op == kToUpper)
    result = UnicodeCharToUpper(c);
  else if (op == kToLower)
    result = UnicodeCharToLower(c);
  else {
    result = *afterSpace ? UnicodeCharToUpper(c) : UnicodeCharToLower(c);
    *afterSpace = UnicodeIsCapitalizeSpace(c);
  }
  return result;
}

void UTF8Map(const unsigned char* text, int32_t length, unsigned char** out, int32_t* outLength,
             CaseOp op) {
  if (!out && !outLength) return;
  if (length < 0) length = 0;
  unsigned char* buffer = new unsigned char[length + 5];
  buffer[0] = 0;
  int32_t written = 0;
  bool afterSpace = true;  // the first character counts as after a space
  const unsigned char* p = text;
  const unsigned char* end = text ? text + length : text;
  while (p && p < end) {
    int32_t n;
    uint32_t c = UTF8Decode(p, end, &n);
    if (written <= length) {
      if (n == 1 && c >= 0x80) {
        // A byte that is not part of a valid sequence goes through as it is.
        buffer[written++] = (unsigned char)c;
        buffer[written] = 0;
        afterSpace = false;
      } else {
        written += UTF8Encode((int32_t)MapChar(c, op, &afterSpace), buffer + written);
      }
    }
    p += n;
  }
  if (outLength) *outLength = written;
  if (out)
    *out = buffer;
  else
    delete[] buffer;
}

uint16_t* UCS2Map(const uint16_t* units, int32_t byteLength, CaseOp op) {
  uint16_t* result = new uint16_t[byteLength > 0 ? byteLength : 1];
  if (byteLength >= 2 && units) {
    bool afterSpace = true;
    for (int32_t i = 0; i < byteLength / 2; i++)
      result[i] = (uint16_t)MapChar(units[i], op, &afterSpace);
  }
  return result;
}

}  // namespace

uint32_t UnicodeCharToUpper(uint32_t code) {
  if (code > 0xFFFF) return code;
  BuildMaps();
  int16_t row;
  return gLowerMap->GetEntry((int32_t)code, &row) ? kUnicodeCasePairs[row].upper : code;
}

uint32_t UnicodeCharToLower(uint32_t code) {
  if (code > 0xFFFF) return code;
  BuildMaps();
  int16_t row;
  return gUpperMap->GetEntry((int32_t)code, &row) ? kUnicodeCasePairs[row].lower : code;
}

int32_t UnicodeCharCompare(uint32_t a, uint32_t b, bool ignoreCase) {
  if (a == b) return 0;
  if (ignoreCase) {
    a = UnicodeCharToUpper(a);
    b = UnicodeCharToUpper(b);
    if (a == b) return 0;
  }
  return a < b ? -1 : 1;
}

bool UnicodeIsCapitalizeSpace(uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         c == 0x180E || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

void UTF8ToUpper(const unsigned char* text, int32_t length, unsigned char** out,
                 int32_t* outLength) {
  UTF8Map(text, length, out, outLength, kToUpper);
}

void UTF8ToLower(const unsigned char* text, int32_t length, unsigned char** out,
                 int32_t* outLength) {
  UTF8Map(text, length, out, outLength, kToLower);
}

void UTF8Capitalize(const unsigned char* text, int32_t length, unsigned char** out,
                    int32_t* outLength) {
  UTF8Map(text, length, out, outLength, kCapitalize);
}

bool UTF8IsCaseless(const unsigned char* text, int32_t length) {
  if (!text || length <= 0) return true;
  BuildMaps();
  const unsigned char* p = text;
  const unsigned char* end = text + length;
  while (p < end) {
    int32_t n;
    uint32_t c = UTF8Decode(p, end, &n);
    // A stray byte is not a character with a case.
    bool strayByte = n == 1 && c >= 0x80;
    if (!strayByte && c <= 0xFFFF &&
        (gLowerMap->GetEntry((int32_t)c, nullptr) || gUpperMap->GetEntry((int32_t)c, nullptr)))
      return false;
    p += n;
  }
  return true;
}

int32_t UTF8StringCompare(const unsigned char* a, int32_t la, const unsigned char* b, int32_t lb,
                          bool ignoreCase) {
  if (la > 0 && lb > 0 && a && b) {
    const unsigned char* pa = a;
    const unsigned char* pb = b;
    const unsigned char* ea = a + la;
    const unsigned char* eb = b + lb;
    while (pa < ea && pb < eb) {
      uint32_t ca = UTF8DecodeAndAdvance(&pa, ea);
      uint32_t cb = UTF8DecodeAndAdvance(&pb, eb);
      int32_t r = UnicodeCharCompare(ca, cb, ignoreCase);
      if (r != 0) return r;
    }
  }
  if (la < lb) return -1;
  if (la > lb) return 1;
  return 0;
}

int32_t UCS2StringCompare(const uint16_t* a, int32_t la, const uint16_t* b, int32_t lb,
                          bool ignoreCase) {
  int32_t na = la / 2, nb = lb / 2;
  int32_t n = na < nb ? na : nb;
  for (int32_t i = 0; i < n; i++) {
    int32_t r = UnicodeCharCompare(a[i], b[i], ignoreCase);
    if (r != 0) return r;
  }
  if (na < nb) return -1;
  if (na > nb) return 1;
  return 0;
}

uint16_t* UCS2ToUpper(const uint16_t* units, int32_t byteLength) {
  return UCS2Map(units, byteLength, kToUpper);
}

uint16_t* UCS2ToLower(const uint16_t* units, int32_t byteLength) {
  return UCS2Map(units, byteLength, kToLower);
}

uint16_t* UCS2Capitalize(const uint16_t* units, int32_t byteLength) {
  return UCS2Map(units, byteLength, kCapitalize);
}
