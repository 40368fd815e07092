// Splitting at a separator character and finding a substring.
#include <string.h>

#include "support/report/FailureReport.h"
#include "support/strings/StringUtils.h"
#include "support/unicode/Utf8.h"

void StringSplitOnChar(string& s, uint32_t sep, SimpleVector<string>& pieces) {
  s = s.GetUTF8String();
  pieces.Clear();
  if (sep > 255) QNReportAssertion(__FILE__, __LINE__, "(unsigned long)sepChar <= 255");
  if (s.IsEmpty()) return;

  const unsigned char* begin = (const unsigned char*)s.CString();
  const unsigned char* end = begin + s.Length();
  const unsigned char* pieceStart = begin;
  const unsigned char* p = begin;
  while (p < end) {
    // Decoding moves p past the character, so its start is kept: the piece ends before the
    // separator and the next begins after it, even when the separator takes two bytes (0xE9 is C3
    // A9).
    const unsigned char* charStart = p;
    uint32_t c = UTF8DecodeAndAdvance(&p, end);
    if (c != sep) continue;
    pieces.Append(string(pieceStart, (int32_t)(charStart - pieceStart), kEncodingUTF8));
    pieceStart = p;
  }
  // For "a,,b," the loop has added "a", an empty piece and "b", and pieceStart now equals end, so
  // nothing follows.
  if (pieceStart < end)
    pieces.Append(string(pieceStart, (int32_t)(end - pieceStart), kEncodingUTF8));
}

int32_t StringFindFrom(int32_t start, const string& text, const string& needle) {
  if (text.IsEmpty()) return -1;
  // Tested before start is clamped, so a start of -3 comes back as -3.
  if (needle.IsEmpty()) return start;
  if (start < 0) start = 0;
  int32_t length = text.Length();
  int32_t needleLength = needle.Length();
  if (start >= length) return -1;
  int32_t remaining = length - start;
  if (remaining < needleLength) return -1;

  // The first byte-exact occurrence, by the C library's search.
  const char* t = text.CString();
  // memmem goes by lengths, so zero bytes do not end the search. The result counts from the
  // beginning of text, not from start.
  const void* hit =
      memmem(t + start, (size_t)remaining, needle.CString(), (size_t)needleLength);
  return hit ? (int32_t)((const char*)hit - t) : -1;
}
