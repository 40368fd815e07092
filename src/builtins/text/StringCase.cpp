// Uppercase, Lowercase, Titlecase, StrComp and the operators' comparison.
#include <string.h>

#include <vector>

#include "builtins/text/CharClassTables.h"
#include "builtins/text/StringFunctions.h"
#include "builtins/text/StringText.h"
#include "support/memory/CString.h"
#include "support/strings/EncodingConversion.h"
#include "support/unicode/UnicodeCase.h"

namespace {

enum class CaseChange { kUpper, kLower, kTitle };

// The UTF-16 units of a text, copied out of its buffer: the wide view starts
// behind the length byte, at an odd address, and is never read in place.
std::vector<uint16_t> AlignedUnits(const string& s) {
  std::vector<uint16_t> units((size_t)s.Length() / 2 + 1, 0);
  if (s.Length() >= 2) memcpy(units.data(), s.CString(), (size_t)(s.Length() / 2) * 2);
  return units;
}

string ChangeCase(const string& s, CaseChange change) {
  if (s.IsEmpty()) return s;
  const unsigned char* text = TextBytes(s);
  int32_t length = s.Length();
  switch (UnitOf(s.Encoding())) {
    case TextUnit::kUTF8: {
      unsigned char* mapped = nullptr;
      int32_t mappedLength = 0;
      if (change == CaseChange::kUpper) UTF8ToUpper(text, length, &mapped, &mappedLength);
      if (change == CaseChange::kLower) UTF8ToLower(text, length, &mapped, &mappedLength);
      if (change == CaseChange::kTitle) UTF8Capitalize(text, length, &mapped, &mappedLength);
      string result(mapped, mappedLength, kEncodingUTF8);
      delete[] mapped;
      return result;
    }
    case TextUnit::kUTF16: {
      std::vector<uint16_t> aligned = AlignedUnits(s);
      const uint16_t* units = aligned.data();
      uint16_t* mapped = change == CaseChange::kUpper   ? UCS2ToUpper(units, length)
                         : change == CaseChange::kLower ? UCS2ToLower(units, length)
                                                        : UCS2Capitalize(units, length);
      string result;
      result.ConstructFromWString(mapped, length / 2);
      delete[] mapped;
      // An odd last byte is no unit: it is kept as it was.
      if (length & 1) result = result + string(text + length - 1, 1, kEncodingUTF16);
      return result;
    }
    case TextUnit::kByte:
      break;
  }
  if (change == CaseChange::kTitle) return s;
  string result(text, length, s.Encoding());
  char* out = result.CString();
  for (int32_t i = 0; i < length; i++)
    out[i] = (char)(change == CaseChange::kUpper ? CharClassToUpper(text[i])
                                                 : CharClassToLower(text[i]));
  return result;
}

// Both texts in one encoding, compared code point by code point (UTF-8,
// UTF-16) or byte by byte; caseBlind maps to upper case first.
int32_t CompareTexts(const string& first, const string& second, bool caseBlind) {
  string a = first, b = second;
  uint32_t encoding = ConvertToSameEncoding(&a, &b);
  const unsigned char* pa = TextBytes(a);
  const unsigned char* pb = TextBytes(b);
  switch (UnitOf(encoding)) {
    case TextUnit::kUTF8:
      return UTF8StringCompare(pa, a.Length(), pb, b.Length(), caseBlind);
    case TextUnit::kUTF16:
      return UCS2StringCompare(AlignedUnits(a).data(), a.Length(), AlignedUnits(b).data(),
                               b.Length(), caseBlind);
    case TextUnit::kByte:
      break;
  }
  return caseBlind ? ustrcmpi((const char*)pa, a.Length(), (const char*)pb, b.Length())
                   : ustrcmp((const char*)pa, (const char*)pb);
}

int32_t Sign(int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

int32_t StrCompCore(const string& a, const string& b, int32_t mode) {
  if (a.Storage() == b.Storage()) return 0;
  if (a.IsEmpty()) return -1;
  if (b.IsEmpty()) return 1;
  if (mode == 0)
    return Sign(ustrcmp(a.CString(), a.Length(), b.CString(), b.Length()));
  return Sign(CompareTexts(a, b, false));
}

extern "C" {

stringStorage* StringUCase(stringStorage* s) {
  return Hand(ChangeCase(string(s), CaseChange::kUpper));
}

stringStorage* StringLCase(stringStorage* s) {
  return Hand(ChangeCase(string(s), CaseChange::kLower));
}

stringStorage* StringTitleCase(stringStorage* s) {
  return Hand(ChangeCase(string(s), CaseChange::kTitle));
}

int32_t StringStrCompare(stringStorage* a, stringStorage* b, int32_t mode) {
  return StrCompCore(string(a), string(b), mode);
}

int32_t RuntimeStringCompare(stringStorage* a, stringStorage* b) {
  // Through the string layer, so that a record without text is nil.
  string sa(a), sb(b);
  if (sa.Storage() == sb.Storage()) return 0;
  if (sa.IsEmpty()) return -1;
  if (sb.IsEmpty()) return 1;
  return Sign(CompareTexts(sa, sb, true));
}

}  // extern "C"
