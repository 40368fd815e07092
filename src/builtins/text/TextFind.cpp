/*
 * Searches text for a pattern, picking the cheapest method that still gives the right case-blind
 * result. The constructor settles the mode once from the encoding and the pattern's bytes and
 * prepares what that mode needs, upper-cased units or a folded pattern with its shift table; Find
 * then checks the bounds and hands over to the search for that mode. Offsets and lengths are in
 * bytes throughout. The helper tables are built on first use and kept in statics that all finders
 * share.
 */
#include "builtins/text/TextFind.h"

#include <string.h>

#include "builtins/text/CharClassTables.h"
#include "support/unicode/UnicodeCase.h"
#include "support/unicode/Utf8.h"

namespace {

// ASCII letters folded to upper case, every other byte unchanged: what the
// code-point comparison of UTF-8 text does to ASCII.
const unsigned char* AsciiUpperMap() {
  static unsigned char map[256];
  static bool built = false;
  if (!built) {
    for (int32_t c = 0; c < 256; c++) map[c] = (unsigned char)(c >= 'a' && c <= 'z' ? c - 32 : c);
    built = true;
  }
  return map;
}

// The ASCII capitals that some other code point also upper-cases to (the
// dotless i, the long s, the Kelvin sign...): an ASCII pattern holding one
// may match text that is not ASCII, so it is searched code point by code
// point.
const bool* AsciiAliases() {
  static bool aliases[128];
  static bool built = false;
  if (!built) {
    for (int32_t i = 0; i < kUnicodeCasePairCount; i++) {
      const uint32_t codes[2] = {kUnicodeCasePairs[i].upper, kUnicodeCasePairs[i].lower};
      for (uint32_t code : codes) {
        uint32_t upper = UnicodeCharToUpper(code);
        if (code >= 0x80 && upper < 0x80) aliases[upper] = true;
      }
    }
    built = true;
  }
  return aliases;
}

// Whether byte c is the only byte of its class under the fold map (so a
// folded search for it is a byte-exact one). The answers of the last map
// asked about are kept.
bool FoldsAlone(const unsigned char* fold, unsigned char c) {
  static const unsigned char* known = nullptr;
  static bool alone[256];
  // Counts how many bytes fold to each value, then marks a byte alone when its value has one
  // member. Under the ASCII map 'a' and 'A' both count towards 'A', giving 2, so neither is alone,
  // while '7' counts 1. The cache is keyed by the map's address, so a map's contents must not
  // change once it has been asked about.
  if (known != fold) {
    int32_t members[256] = {};
    for (int32_t t = 0; t < 256; t++) members[fold[t]]++;
    for (int32_t t = 0; t < 256; t++) alone[t] = members[fold[t]] == 1;
    known = fold;
  }
  return alone[c];
}

bool IsAscii(const string& s) {
  const unsigned char* p = TextBytes(s);
  for (int32_t i = 0; i < s.Length(); i++)
    if (p[i] >= 0x80) return false;
  return true;
}

inline uint16_t UnitAt(const unsigned char* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

}  // namespace

TextFinder::TextFinder(const string& pattern, uint32_t encoding, bool caseBlind)
    : mPattern(pattern), mMode(Mode::kExact) {
  // These cases keep kExact, with mFold left null; an empty pattern is answered by Find before the
  // mode matters.
  if (!caseBlind || pattern.IsEmpty()) return;
  const unsigned char* p = TextBytes(pattern);
  int32_t n = pattern.Length();
  switch (UnitOf(encoding)) {
    case TextUnit::kUTF16:
      mMode = Mode::kUTF16;
      // Half a unit matches no unit of the text.
      mNeverFound = n % 2 != 0;
      for (int32_t i = 0; i + 1 < n; i += 2) mUpperUnits.push_back(UnicodeCharToUpper(UnitAt(p + i)));
      return;
    case TextUnit::kUTF8: {
      bool simple = IsAscii(pattern);
      const bool* aliases = AsciiAliases();
      // IsAscii has run first, so the index stays below 128, the size of the alias table. One
      // aliased letter is enough to send the whole pattern to the code-point search.
      for (int32_t i = 0; simple && i < n; i++) simple = !aliases[AsciiUpperMap()[p[i]]];
      if (!simple) {
        mMode = Mode::kUTF8;
        const unsigned char* end = p + n;
        while (p < end) mUpperUnits.push_back(UnicodeCharToUpper(UTF8DecodeAndAdvance(&p, end)));
        return;
      }
      mFold = AsciiUpperMap();
      break;
    }
    case TextUnit::kByte:
      mFold = CharClassTables() + kCharClassUpper;
      break;
  }
  bool exact = true;
  // If no byte of the pattern has a case partner, as in "2024-01" under the ASCII map, the mode
  // stays kExact and the search goes to memchr or memmem.
  for (int32_t i = 0; exact && i < n; i++) exact = FoldsAlone(mFold, p[i]);
  if (exact) return;
  mMode = Mode::kFoldedByte;
  mFoldedPattern.resize((size_t)n);
  for (int32_t i = 0; i < n; i++) mFoldedPattern[(size_t)i] = mFold[p[i]];
  // Horspool's shift for each text byte, through its folded value.
  int32_t byFolded[256];
  for (int32_t c = 0; c < 256; c++) byFolded[c] = n;
  // The last byte is left out, so every shift is at least 1 and the search always advances. For
  // "ABA", n is 3: A gets 2 from index 0, B gets 1, and any other value keeps 3. A repeated byte
  // ends up with its rightmost, smallest shift.
  for (int32_t i = 0; i + 1 < n; i++) byFolded[mFoldedPattern[(size_t)i]] = n - 1 - i;
  for (int32_t c = 0; c < 256; c++) mSkip[c] = byFolded[mFold[c]];
}

int32_t TextFinder::Find(const unsigned char* text, int32_t length, int32_t from,
                         int32_t* matchLength) const {
  if (from < 0) from = 0;
  int32_t n = mPattern.Length();
  if (matchLength) *matchLength = n;
  if (n == 0) return from <= length ? from : -1;
  if (from >= length || mNeverFound) return -1;
  switch (mMode) {
    case Mode::kExact:
      return FindExact(text, length, from);
    case Mode::kFoldedByte:
      return FindFolded(text, length, from);
    case Mode::kUTF8:
      return FindUTF8(text, length, from, matchLength);
    case Mode::kUTF16:
      return FindUTF16(text, length, from);
  }
  return -1;
}

int32_t TextFinder::FindExact(const unsigned char* text, int32_t length, int32_t from) const {
  int32_t n = mPattern.Length();
  if (n > length - from) return -1;
  const void* hit = n == 1 ? memchr(text + from, TextBytes(mPattern)[0], (size_t)(length - from))
                           : memmem(text + from, (size_t)(length - from), TextBytes(mPattern),
                                    (size_t)n);
  return hit ? (int32_t)((const unsigned char*)hit - text) : -1;
}

int32_t TextFinder::FindFolded(const unsigned char* text, int32_t length, int32_t from) const {
  const int32_t n = (int32_t)mFoldedPattern.size();
  const unsigned char* fold = mFold;
  const unsigned char* pattern = mFoldedPattern.data();
  const int32_t* skip = mSkip;
  const unsigned char last = pattern[n - 1];
  for (int32_t at = from; at <= length - n;) {
    unsigned char c = text[at + n - 1];
    if (fold[c] == last) {
      int32_t j = n - 2;
      while (j >= 0 && fold[text[at + j]] == pattern[j]) j--;
      if (j < 0) return at;
    }
    // The shift depends on the text byte under the pattern's last position, whether or not that
    // byte matched, and takes it unfolded because mSkip already includes the fold.
    at += skip[c];
  }
  return -1;
}

int32_t TextFinder::FindUTF8(const unsigned char* text, int32_t length, int32_t from,
                             int32_t* matchLength) const {
  const unsigned char* end = text + length;
  const unsigned char* upper = AsciiUpperMap();
  const uint32_t first = mUpperUnits[0];
  const size_t count = mUpperUnits.size();
  for (const unsigned char* p = text + from; p < end;) {
    int32_t step;
    uint32_t c = *p < 0x80 ? (step = 1, upper[*p]) : UnicodeCharToUpper(UTF8Decode(p, end, &step));
    if (c == first) {
      const unsigned char* q = p + step;
      size_t k = 1;
      for (; k < count && q < end; k++) {
        int32_t len;
        if (UnicodeCharToUpper(UTF8Decode(q, end, &len)) != mUpperUnits[k]) break;
        q += len;
      }
      if (k == count) {
        // Measured in the text: the pattern "s" finds a long s, which takes two bytes in UTF-8,
        // and reports 2 rather than 1.
        if (matchLength) *matchLength = (int32_t)(q - p);
        return (int32_t)(p - text);
      }
    }
    p += step;
  }
  return -1;
}

int32_t TextFinder::FindUTF16(const unsigned char* text, int32_t length, int32_t from) const {
  from += from & 1;  // units start at even offsets
  const int32_t units = (int32_t)mUpperUnits.size();
  for (int32_t at = from; at + 2 * units <= length; at += 2) {
    int32_t k = 0;
    while (k < units && UnicodeCharToUpper(UnitAt(text + at + 2 * k)) == mUpperUnits[(size_t)k]) k++;
    if (k == units) return at;
  }
  return -1;
}

bool TextIsCaseless(const string& s, uint32_t encoding) {
  const unsigned char* p = TextBytes(s);
  int32_t n = s.Length();
  switch (UnitOf(encoding)) {
    case TextUnit::kUTF8:
      return UTF8IsCaseless(p, n);
    case TextUnit::kUTF16:
      for (int32_t i = 0; i + 1 < n; i += 2) {
        uint16_t u = UnitAt(p + i);
        // Both directions are needed: a capital is unchanged by upper-casing, and a small letter
        // by lower-casing.
        if (UnicodeCharToUpper(u) != u || UnicodeCharToLower(u) != u) return false;
      }
      return true;
    case TextUnit::kByte:
      break;
  }
  for (int32_t i = 0; i < n; i++)
    if (CharClassToUpper(p[i]) != p[i] || CharClassToLower(p[i]) != p[i]) return false;
  return true;
}
