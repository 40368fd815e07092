// Percent-encoding and decoding of texts for URLs.
#include "support/StringUtils.h"

namespace {

// Decides both the size count and the output in URLEncodeString; a space or "~" fails it, giving
// %20 and %7E.
bool KeptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

int32_t HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Whether text[i] starts an escape: "%" and two hexadecimal digits before
// the end.
bool IsEscape(const unsigned char* text, int32_t i, int32_t length) {
  // The bound keeps both digits inside the text: in "a%4" the sign is at 1 and 1 + 2 is not below
  // 3, so it is copied as it stands.
  return text[i] == '%' && i + 2 < length && HexValue(text[i + 1]) >= 0 &&
         HexValue(text[i + 2]) >= 0;
}

}  // namespace

string URLEncodeString(const string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  const unsigned char* text = (const unsigned char*)s.CString();
  int32_t length = s.Length();
  int32_t escaped = 0;
  for (int32_t i = 0; i < length; ++i) escaped += !KeptAsIs(text[i]);

  string result;
  // An escape takes three bytes in place of one: "a b" has length 3 and one escaped byte, so 3 + 2
  // = 5.
  result.AllocateBuffer(length + 2 * escaped);
  if (result.IsEmpty()) return result;
  char* out = (char*)result.Storage()->mBuffer + 1;
  for (int32_t i = 0; i < length; ++i) {
    unsigned char c = text[i];
    if (KeptAsIs(c)) {
      *out++ = (char)c;
    } else {
      *out++ = '%';
      *out++ = kHex[c >> 4];
      *out++ = kHex[c & 0xF];
    }
  }
  result.SetEncoding(kEncodingASCII);
  return result;
}

string URLDecodeString(const string& s, uint32_t encoding) {
  const unsigned char* text = (const unsigned char*)s.CString();
  int32_t length = s.Length();
  int32_t decodedLength = length;
  // Sizes the result with the same test and skip as the writing loop below, so that both agree on
  // the length.
  for (int32_t i = 0; i < length; ++i) {
    if (IsEscape(text, i, length)) {
      decodedLength -= 2;
      i += 2;
    }
  }

  string result;
  result.AllocateBuffer(decodedLength);
  if (result.IsEmpty()) return result;
  char* out = (char*)result.Storage()->mBuffer + 1;
  for (int32_t i = 0; i < length; ++i) {
    if (IsEscape(text, i, length)) {
      *out++ = (char)(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      // Steps over the digits, so a decoded byte is not read again: "%2541" becomes "%41", not
      // "A".
      i += 2;
    } else {
      *out++ = (char)text[i];
    }
  }
  result.SetEncoding(encoding);
  return result;
}
