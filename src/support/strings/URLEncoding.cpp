// Percent-encoding and decoding of texts for URLs.
#include "support/strings/StringUtils.h"

namespace {

// Tests plain ASCII ranges, so the answer does not depend on the locale. A space becomes "%20" and
// "/" becomes "%2F".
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

// HexValue of every byte, looked up instead of tested: decoding asks it of
// the two bytes after every "%".
const int8_t* HexValues() {
  static int8_t values[256];
  static bool built = false;
  if (!built) {
    for (int32_t c = 0; c < 256; c++) values[c] = (int8_t)HexValue((unsigned char)c);
    built = true;
  }
  return values;
}

// Whether text[i] starts an escape: "%" and two hexadecimal digits before
// the end.
inline bool IsEscape(const unsigned char* text, int32_t i, int32_t length, const int8_t* hex) {
  // The length test comes first so that the two lookups stay inside the text. HexValue gives -1
  // for a non-digit, and an OR with -1 is negative, so one comparison checks both digits.
  return text[i] == '%' && i + 2 < length && (hex[text[i + 1]] | hex[text[i + 2]]) >= 0;
}

}  // namespace

string URLEncodeString(const string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  const unsigned char* text = (const unsigned char*)s.CString();
  int32_t length = s.Length();
  int32_t escaped = 0;
  for (int32_t i = 0; i < length; ++i) escaped += !KeptAsIs(text[i]);

  string result;
  // Each escaped byte takes three characters instead of one: "a b" needs 3 + 2 = 5 for "a%20b".
  // The sum is 64-bit because tripling a long text can exceed 32 bits.
  result.AllocateBuffer(length + 2 * (int64_t)escaped);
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
  const int8_t* hex = HexValues();
  const unsigned char* text = (const unsigned char*)s.CString();
  int32_t length = s.Length();
  // The first pass only measures. Both passes must use the same IsEscape test and the same skip,
  // or the second would not fill the buffer exactly: "%41%4" measures 5 - 2 = 3 and gives "A%4".
  int32_t decodedLength = length;
  for (int32_t i = 0; i < length; ++i) {
    if (IsEscape(text, i, length, hex)) {
      decodedLength -= 2;
      i += 2;
    }
  }

  string result;
  result.AllocateBuffer(decodedLength);
  if (result.IsEmpty()) return result;
  char* out = (char*)result.Storage()->mBuffer + 1;
  for (int32_t i = 0; i < length; ++i) {
    if (IsEscape(text, i, length, hex)) {
      *out++ = (char)(hex[text[i + 1]] * 16 + hex[text[i + 2]]);
      // Steps over the two digits, so decoded output is not decoded again: "%2541" gives "%41".
      i += 2;
    } else {
      *out++ = (char)text[i];
    }
  }
  result.SetEncoding(encoding);
  return result;
}
