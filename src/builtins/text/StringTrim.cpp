// Trim, LTrim and RTrim: Unicode white space at either end.
#include "builtins/text/StringFunctions.h"
#include "builtins/text/StringText.h"
#include "support/strings/EncodingConversion.h"
#include "support/unicode/Utf8.h"

namespace {

bool IsWhiteSpace(uint32_t c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 133 || c == 160 || c == 5760 || c == 6158 ||
         (c >= 8192 && c <= 8202) || c == 8232 || c == 8233 || c == 8239 || c == 8287 ||
         c == 12288;
}

// A byte that does not begin a whole character (a stray continuation byte,
// a cut sequence) decodes as a character of its own; it is no white space,
// whichever end it is met from, so the three trims agree on it.
bool WhiteSpaceAt(const unsigned char* p, const unsigned char* stop, int32_t* step) {
  uint32_t c = UTF8Decode(p, stop, step);
  if (*step == 1 && *p >= 0x80) return false;
  return IsWhiteSpace(c);
}

// Byte offsets of the first character that is not white space, and of the
// end of the last one; each scan runs on its own, so a text that is all
// white space gives its length and 0. Text in an encoding that is neither
// UTF-8 nor UTF-16 is read byte by byte; a last odd byte of UTF-16 text is
// no white space.
void Bounds(const string& s, int32_t* first, int32_t* end) {
  const unsigned char* text = TextBytes(s);
  const int32_t length = s.Length();
  int32_t a = 0, b = length;
  switch (UnitOf(s.Encoding())) {
    case TextUnit::kUTF8: {
      const unsigned char* p = text;
      const unsigned char* stop = text + length;
      while (p < stop) {
        int32_t step;
        if (!WhiteSpaceAt(p, stop, &step)) break;
        p += step;
      }
      a = (int32_t)(p - text);
      const unsigned char* q = stop;
      while (q > text) {
        const unsigned char* before = q;
        BackupUTF8(&before, text, 1);
        // Bytes that do not make up one whole character up to q (a stray
        // continuation byte) are no white space.
        int32_t step;
        if (!WhiteSpaceAt(before, stop, &step) || before + step != q) break;
        q = before;
      }
      b = (int32_t)(q - text);
      break;
    }
    case TextUnit::kUTF16:
      while (a + 1 < length && IsWhiteSpace((uint32_t)(text[a] | (text[a + 1] << 8)))) a += 2;
      if (length % 2 == 0)
        while (b >= 2 && IsWhiteSpace((uint32_t)(text[b - 2] | (text[b - 1] << 8)))) b -= 2;
      break;
    case TextUnit::kByte:
      while (a < length && IsWhiteSpace(text[a])) a++;
      while (b > 0 && IsWhiteSpace(text[b - 1])) b--;
      break;
  }
  *first = a;
  *end = b;
}

string Trim(const string& s, bool left, bool right) {
  if (s.IsEmpty()) return s;
  uint32_t encoding = s.Encoding();
  bool direct = encoding == kEncodingUTF8 || encoding == kEncodingUTF16 ||
                encoding == kEncodingASCII || encoding == kEncodingUnknown;
  // Text of a code page is trimmed as UTF-8 and given back in its own
  // encoding; raw bytes (unset encoding) are trimmed byte by byte.
  string text = direct ? s : ConvertEncoding(s, kEncodingUTF8);
  int32_t first, end;
  Bounds(text, &first, &end);
  if (!left) first = 0;
  if (!right) end = text.Length();
  string trimmed = mid(text, first, end - first);
  if (direct || trimmed.Storage() == text.Storage()) return direct ? trimmed : s;
  return ConvertEncoding(trimmed, encoding);
}

}  // namespace

extern "C" {

stringStorage* runTrim(stringStorage* s) { return Hand(Trim(string(s), true, true)); }
stringStorage* runLTrim(stringStorage* s) { return Hand(Trim(string(s), true, false)); }
stringStorage* runRTrim(stringStorage* s) { return Hand(Trim(string(s), false, true)); }

}  // extern "C"
