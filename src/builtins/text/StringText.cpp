#include "builtins/text/StringText.h"

#include <string.h>

#include "builtins/text/CharClassTables.h"
#include "support/strings/EncodingConversion.h"
#include "support/unicode/Utf8.h"

namespace {

// The bytes 10xxxxxx among the first n, counted four at a time: each byte
// lane of a word gathers its own count (at most 255 words per round), and
// the lanes are added up after each round.
int32_t ContinuationBytes(const unsigned char* text, int32_t n) {
  int32_t count = 0, i = 0;
  while (i + 4 <= n) {
    int32_t words = (n - i) / 4 < 255 ? (n - i) / 4 : 255;
    uint32_t lanes = 0;
    for (int32_t k = 0; k < words; k++, i += 4) {
      uint32_t w;
      memcpy(&w, text + i, 4);
      // Bit 7 of a byte of w & ~(w << 1): its bits 7 and 6 are 10.
      lanes += ((w & ~(w << 1)) >> 7) & 0x01010101u;
    }
    count += (int32_t)((lanes & 0xFF) + ((lanes >> 8) & 0xFF) + ((lanes >> 16) & 0xFF) +
                       (lanes >> 24));
  }
  for (; i < n; i++) count += (text[i] & 0xC0) == 0x80;
  return count;
}

}  // namespace

int32_t AdvanceChars(const string& s, int32_t from, int32_t n, TextUnit unit) {
  int32_t length = s.Length();
  if (n < 1 || from >= length) return from;
  const unsigned char* text = TextBytes(s);
  switch (unit) {
    case TextUnit::kUTF8: {
      const unsigned char* p = text + from;
      AdvanceUTF8(&p, text + length, n);
      return (int32_t)(p - text);
    }
    case TextUnit::kUTF16: {
      int64_t to = (int64_t)from + 2 * (int64_t)n;
      return to > length ? length : (int32_t)to;
    }
    case TextUnit::kByte:
      break;
  }
  if (!IsDBCSCodePage()) {
    int64_t to = (int64_t)from + n;
    return to > length ? length : (int32_t)to;
  }
  // A lead byte and the byte after it make one character.
  int32_t at = from;
  while (n-- > 0 && at < length) at += (IsDBCSLeadByte(text[at]) && at + 1 < length) ? 2 : 1;
  return at;
}

int32_t BackupChars(const string& s, int32_t n) {
  int32_t length = s.Length();
  if (n < 1) return length;
  const unsigned char* text = TextBytes(s);
  switch (UnitOf(s.Encoding())) {
    case TextUnit::kUTF8: {
      const unsigned char* p = text + length;
      BackupUTF8(&p, text, n);
      return (int32_t)(p - text);
    }
    case TextUnit::kUTF16: {
      int64_t to = (int64_t)length - 2 * (int64_t)n;
      return to < 0 ? 0 : (int32_t)to;
    }
    case TextUnit::kByte:
      break;
  }
  if (!IsDBCSCodePage() || n >= CharCount(s, length)) {
    int64_t to = (int64_t)length - n;
    return to < 0 ? 0 : (int32_t)to;
  }
  return AdvanceChars(s, 0, CharCount(s, length) - n);
}

int32_t CharCount(const string& s, int32_t bytes, TextUnit unit) {
  const unsigned char* text = TextBytes(s);
  switch (unit) {
    case TextUnit::kUTF8:
      // Every byte that is no continuation begins a character, and so does
      // the first byte whatever it is: AdvanceChars and the walks back from
      // the end step over characters so, and Len, Mid and InStr must agree
      // on invalid text too.
      if (bytes <= 0) return 0;
      return bytes - ContinuationBytes(text, bytes) + ((text[0] & 0xC0) == 0x80 ? 1 : 0);
    case TextUnit::kUTF16:
      return bytes / 2;
    case TextUnit::kByte:
      break;
  }
  if (!IsDBCSCodePage()) return bytes;
  int32_t count = 0;
  for (int32_t at = 0; at < bytes; count++) at += IsDBCSLeadByte(text[at]) ? 2 : 1;
  return count;
}

TextBuffer::TextBuffer(int32_t length, uint32_t encoding) : mLength(length), mEncoding(encoding) {
  if (length < 1) return;
  if (IsUTF16FamilyEncoding(encoding)) {
    // Such records carry a second terminating zero: built through a copy.
    mScratch.resize((size_t)length);
    mData = mScratch.data();
  } else {
    mText.AllocateBuffer(length);
    mData = mText.IsEmpty() ? nullptr : mText.CString();
  }
}

string TextBuffer::Finish() {
  if (!mData) return string();
  if (!mScratch.empty()) return string(mScratch.data(), mLength, mEncoding);
  mText.SetEncoding(mEncoding);
  return mText;
}
