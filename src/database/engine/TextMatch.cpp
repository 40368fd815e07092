#include "database/engine/TextMatch.h"

#include <glib.h>

#include "builtins/text/StringFunctions.h"
#include "database/engine/BoundCondition.h"
#include "support/strings/String.h"

namespace {

bool IsUTF8(const char* bytes, int32_t length) {
  return g_utf8_validate(bytes, length, nullptr);
}

// The bytes of the character at i (one byte of a text that is not UTF-8).
int32_t CharacterAt(const char* text, int32_t length, int32_t i, bool utf8) {
  if (!utf8) return 1;
  int32_t n = g_utf8_skip[(unsigned char)text[i]];
  return n < length - i ? n : length - i;
}

}  // namespace

bool LikeMatch(const char* text, int32_t textLength, const char* pattern, int32_t patternLength) {
  bool utf8 = IsUTF8(text, textLength);
  // Iterative with one back-track point: the last "%" seen takes one more
  // character whenever the rest fails, which tries the nearest end first
  // and keeps long texts from exponential retries. The text is walked by
  // characters, so "_" and "%" never stop inside one; a literal of the
  // pattern is compared byte by byte, and a UTF-8 character can only equal
  // a whole character of the text.
  int32_t t = 0, p = 0, starP = -1, starT = 0;
  while (t < textLength) {
    if (p < patternLength && pattern[p] == '%') {
      starP = p++;
      starT = t;
    } else if (p < patternLength && pattern[p] == '_') {
      p++;
      t += CharacterAt(text, textLength, t, utf8);
    } else if (p < patternLength && pattern[p] == text[t]) {
      p++;
      t++;
    } else if (starP >= 0) {
      p = starP + 1;
      starT += CharacterAt(text, textLength, starT, utf8);
      t = starT;
    } else {
      return false;
    }
  }
  while (p < patternLength && pattern[p] == '%') p++;
  return p == patternLength;
}

std::string TextWithFunction(const std::string& value, int32_t function) {
  if (function != kSqlUpper && function != kSqlLower) return value;
  bool utf8 = IsUTF8(value.data(), (int32_t)value.size());
  string s(value.data(), (int32_t)value.size(), utf8 ? kEncodingUTF8 : kEncodingUnknown);
  string cased =
      string::Adopt(function == kSqlUpper ? StringUCase(s.Storage()) : StringLCase(s.Storage()));
  return std::string(cased.IsEmpty() ? "" : cased.CString(), (size_t)cased.Length());
}
