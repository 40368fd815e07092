// InStr and InStrB, and the byte search of the Format interpreter.
#include <string.h>

#include "builtins/text/SearchEncoding.h"
#include "builtins/text/StringFunctions.h"
#include "builtins/text/TextFind.h"
#include "support/strings/EncodingConversion.h"
#include "support/strings/StringUtils.h"

int32_t RuntimeInStrFrom(const string& pattern, const string& text, int32_t start,
                         bool bytePositions) {
  if (text.IsEmpty()) return -1;
  if (pattern.IsEmpty()) return start;
  string source = ReadAsKnown(text, pattern), needle = ReadAsKnown(pattern, text);
  uint32_t encoding = source.Encoding();
  if (needle.Encoding() != encoding) encoding = ConvertToSameEncoding(&source, &needle);
  if (start < 0) start = 0;
  TextUnit unit = bytePositions ? TextUnit::kByte : UnitOf(encoding);
  int32_t from = AdvanceChars(source, 0, start, unit);
  if (from >= source.Length()) return -1;  // a start beyond the text
  TextFinder finder(needle, encoding, true);
  int32_t at = finder.Find(TextBytes(source), source.Length(), from, nullptr);
  if (at < 0) return -1;
  // Counted on from the start: in UTF-8 text with stray continuation bytes
  // the walk to the start and a count from the first byte differ, and the
  // answer must not lie before the start.
  return start + CharCount(source, at, unit) - CharCount(source, from, unit);
}

int32_t InStrCore(int32_t start, const string& source, const string& pattern, bool bytePositions) {
  if (source.IsEmpty()) return 0;
  if (pattern.IsEmpty()) return start;
  int32_t at = RuntimeInStrFrom(pattern, source, start - 1, bytePositions);
  return at < 0 ? 0 : at + 1;
}

int32_t InStrBCore(int32_t start, const string& source, const string& pattern) {
  return StringFindFrom(start, source, pattern);
}

extern "C" {

int32_t StringInStr(int32_t start, stringStorage* source, stringStorage* pattern) {
  return InStrCore(start, string(source), string(pattern), false);
}

int32_t StringExtendsInStr(stringStorage* source, int32_t start, stringStorage* pattern) {
  return StringInStr(start, source, pattern);
}

int32_t StringInStrB(int32_t start, stringStorage* source, stringStorage* pattern) {
  string text(source), needle(pattern);
  if (text.IsEmpty()) return 0;
  if (needle.IsEmpty()) return start;
  int32_t at = InStrBCore(start - 1, text, needle);
  return at < 0 ? 0 : at + 1;
}

int32_t StringExtendsInStrB(stringStorage* source, int32_t start, stringStorage* pattern) {
  return StringInStrB(start, source, pattern);
}

int32_t StringFindByte(int32_t start, stringStorage* text, int32_t byte) {
  int32_t length = stringStorage::Length(text);
  if (start < 0) start = 0;
  if (start >= length) return -1;
  const char* p = stringStorage::CString(text);
  const void* hit = memchr(p + start, (unsigned char)byte, (size_t)(length - start));
  return hit ? (int32_t)((const char*)hit - p) : -1;
}

}  // extern "C"
