// Small helpers shared by the string built-ins: the bytes of a string,
// character stepping in each encoding, and result buffers.
#pragma once
#include <stdint.h>

#include <vector>

#include "support/strings/String.h"
#include "support/strings/TextEncoding.h"

inline const unsigned char* TextBytes(const string& s) {
  return (const unsigned char*)s.CString();
}

// How a text is walked character by character.
enum class TextUnit { kUTF8, kUTF16, kByte };
inline TextUnit UnitOf(uint32_t encoding) {
  if (encoding == kEncodingUTF8) return TextUnit::kUTF8;
  if (encoding == kEncodingUTF16) return TextUnit::kUTF16;
  return TextUnit::kByte;
}

// The byte offset reached by walking n characters from byte offset from (n
// below 1 walks nothing; the walk stops at the end). The text is read in the
// given unit, or in its own encoding's.
int32_t AdvanceChars(const string& s, int32_t from, int32_t n, TextUnit unit);
inline int32_t AdvanceChars(const string& s, int32_t from, int32_t n) {
  return AdvanceChars(s, from, n, UnitOf(s.Encoding()));
}
// The byte offset reached by walking n characters back from the end.
int32_t BackupChars(const string& s, int32_t n);
// Number of characters in the first bytes bytes of s.
int32_t CharCount(const string& s, int32_t bytes, TextUnit unit);
inline int32_t CharCount(const string& s, int32_t bytes) {
  return CharCount(s, bytes, UnitOf(s.Encoding()));
}

// The result record of an entry point: one reference for the caller.
inline stringStorage* Hand(const string& s) { return s.ExtractStringStorage(); }

// A text of a known length, filled in place and then handed out as a string
// of the given encoding. Data() is null when the memory cannot be had.
class TextBuffer {
 public:
  TextBuffer(int32_t length, uint32_t encoding);
  char* Data() { return mData; }
  string Finish();

 private:
  string mText;
  std::vector<char> mScratch;  // texts of the UTF-16 family are built here
  char* mData = nullptr;
  int32_t mLength;
  uint32_t mEncoding;
};
