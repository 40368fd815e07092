// Left, Right, Mid, Len and Asc, in bytes (the B forms) and in characters.
#include "builtins/text/CharClassTables.h"
#include "builtins/text/StringFunctions.h"
#include "builtins/text/StringText.h"
#include "support/unicode/Utf8.h"

namespace {

// The B forms on the support library's byte ranges (mid counts from 0).
string MidBytes(const string& s, int32_t start) { return mid(s, start < 1 ? 0 : start - 1); }

// A start below 1 uses up length before the text begins: start -1 and length 5 name positions -1
// to 3, of which bytes 1 to 3 exist, so length becomes 3.
string MidBytes(const string& s, int32_t start, int32_t length) {
  if (start < 1) {
    // The part of the range before the first byte is cut off.
    int64_t shorter = (int64_t)length - (1 - (int64_t)start);
    // Computed in 64 bits because 1 - start overflows 32 bits for the lowest start; a range that
    // ends before byte 1 becomes empty.
    length = shorter < 0 ? 0 : (int32_t)shorter;
    start = 1;
  }
  return mid(s, start - 1, length);
}

// Mid in characters: start 1-based, length characters (-1: to the end).
string MidChars(const string& s, int32_t start, int32_t length, bool toEnd) {
  if (s.IsEmpty()) return string();
  if (start < 1) {
    if (!toEnd) {
      int64_t shorter = (int64_t)length - (1 - (int64_t)start);
      length = shorter < 0 ? 0 : (int32_t)shorter;
    }
    start = 1;
  }
  // Only toEnd asks for the rest of the text; without it a length of -1 gives an empty string like
  // 0.
  if (!toEnd && length < 1) return string();
  // Both walks yield byte offsets, the second going on from the first. In UTF-8 "aéb", start 2 and
  // length 1 give offsets 1 and 3. A start past the end stops at the text's length, leaving
  // nothing to cut.
  int32_t first = AdvanceChars(s, 0, start - 1);
  int32_t last = toEnd ? s.Length() : AdvanceChars(s, first, length);
  return mid(s, first, last - first);
}

}  // namespace

extern "C" {

stringStorage* StringLeft(stringStorage* s, int32_t n) { return Hand(left(string(s), n)); }

stringStorage* StringRight(stringStorage* s, int32_t n) { return Hand(right(string(s), n)); }

stringStorage* StringMid2(stringStorage* s, int32_t start) {
  return Hand(MidBytes(string(s), start));
}

stringStorage* StringMid3(stringStorage* s, int32_t start, int32_t length) {
  return Hand(MidBytes(string(s), start, length));
}

stringStorage* StringDBCSLeft(stringStorage* s, int32_t n) {
  string text(s);
  if (n < 1) return nullptr;
  return Hand(left(text, AdvanceChars(text, 0, n)));
}

stringStorage* StringDBCSRight(stringStorage* s, int32_t n) {
  string text(s);
  if (n < 1) return nullptr;
  // A byte offset: 6 bytes of UTF-16 with n = 2 give 2, hence the last 4 bytes.
  int32_t from = BackupChars(text, n);
  return Hand(mid(text, from, text.Length() - from));
}

stringStorage* StringDBCSMid2(stringStorage* s, int32_t start) {
  // With toEnd set the length 0 is not read.
  return Hand(MidChars(string(s), start, 0, true));
}

stringStorage* StringDBCSMid3(stringStorage* s, int32_t start, int32_t length) {
  return Hand(MidChars(string(s), start, length, false));
}

int32_t StringLen(stringStorage* s) { return stringStorage::Length(s); }

int32_t StringDBCSLen(stringStorage* s) {
  string text(s);
  // In UTF-16 a surrogate pair counts as two, and an odd last byte is not counted.
  return CharCount(text, text.Length());
}

int32_t StringAsc(stringStorage* s) {
  // The cast keeps high bytes positive: 0xE9 gives 233.
  return stringStorage::Length(s) > 0 ? (unsigned char)stringStorage::CString(s)[0] : 0;
}

int32_t StringDBCSAsc(stringStorage* s) {
  string text(s);
  int32_t length = text.Length();
  if (length < 1) return 0;
  const unsigned char* p = TextBytes(text);
  switch (UnitOf(text.Encoding())) {
    case TextUnit::kUTF8:
      return (int32_t)UTF8Decode(p, p + length);
    case TextUnit::kUTF16:
      // Low byte first, and only one unit: of a surrogate pair the first half is returned.
      return length >= 2 ? p[0] | (p[1] << 8) : p[0];
    case TextUnit::kByte:
      break;
  }
  // Here the first byte is the high one: 0x82 0xA0 gives 33440. A lead byte with nothing after it
  // is returned alone.
  if (length >= 2 && IsDBCSLeadByte(p[0])) return p[0] * 256 + p[1];
  return p[0];
}

}  // extern "C"
