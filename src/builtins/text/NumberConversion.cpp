// Val, CDbl, Str's locale form in CStr, Chr and ChrB.
#include <locale.h>
#include <stdlib.h>

#include "builtins/text/NumberText.h"
#include "builtins/text/StringFunctions.h"
#include "builtins/text/VariantAccess.h"
#include "support/strings/EncodingConversion.h"
#include "support/strings/StringUtils.h"

namespace {

// Text in a Unicode form other than UTF-8 is read as UTF-8.
string AsReadable(const string& text) {
  uint32_t e = text.Encoding();
  // Bytes in an encoding without the 0x100 bit, ASCII among them, pass through unconverted, so the
  // byte tests below work on either kind.
  if ((e & 0x100) && e != kEncodingUTF8) return ConvertEncoding(text, kEncodingUTF8);
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsExponentLetter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

// Whether the text is a number as the dialect writes them: blanks, one
// sign, digits with "," grouping, a fraction, an exponent (e or d).
bool WrittenAsNumber(const char* p, int32_t n) {
  // Only the form is judged here; the value comes from ReadNumber. The part moves from integer to
  // fraction to exponent and never back, so "1.2.3" fails at its second point and "1.5,0" at its
  // comma.
  int32_t i = 0;
  while (i < n && IsBlank(p[i])) i++;
  if (i == n) return false;
  char first = p[i];
  if (!IsDigit(first) && first != '+' && first != '-' && first != '.') return false;
  if (first == '+' || first == '-') {
    if (++i == n) return false;
  }
  // A point with nothing after it is refused, with or without a sign; "5." passes, because its
  // first character is a digit.
  if (p[i] == '.' && i + 1 == n) return false;
  enum { kInteger, kFraction, kExponent } part = kInteger;
  bool digitSeen = false;
  for (; i < n; i++) {
    char c = p[i];
    // The test comes one round after the letter was met, so i has already moved past it. In "12e"
    // the loop ends first with i equal to n, and the text is refused.
    if (part == kExponent) break;
    if (IsDigit(c)) {
      digitSeen = true;
    } else if (part == kInteger && c == ',') {
    } else if (part == kInteger && c == '.') {
      part = kFraction;
    } else if (IsExponentLetter(c) && (digitSeen || part == kFraction)) {
      part = kExponent;
    } else {
      return false;
    }
  }
  if (part != kExponent) return true;
  // i stands after the exponent letter.
  if (i == n) return false;
  if (p[i] == '+' || p[i] == '-') i++;
  for (; i < n; i++)
    if (!IsDigit(p[i]) && p[i] != ' ') return false;
  return true;
}

// strtod with "." as decimal point whatever the process locale: Val reads
// the dialect's own number text, and CDbl brings locale text to it first.
double ReadNumber(const char* p) {
  // The locale is made once, on the first call, and kept. If it can't be made, strtod reads by the
  // process locale instead.
  static locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  return c ? strtod_l(p, nullptr, c) : strtod(p, nullptr);
}

}  // namespace

// Value and verdict are found separately: "12abc" returns 12 and still sets notNumber, so a caller
// that needs the whole text to be a number must ask for the flag.
double ValCore(const string& textIn, bool* notNumber) {
  if (notNumber) *notNumber = false;
  if (textIn.IsEmpty()) {
    if (notNumber) *notNumber = true;
    return 0;
  }
  string text = AsReadable(textIn);
  const char* p = text.CString();
  int32_t n = text.Length();
  if (n >= 2 && p[0] == '&') {
    uint32_t (*parse)(const char*, int32_t, bool*);
    switch (p[1]) {
      case 'h': case 'H': parse = ParseHexDigits; break;
      case 'o': case 'O': parse = ParseOctalDigits; break;
      case 'b': case 'B': parse = ParseBinaryDigits; break;
      default: return 0;
    }
    // The cast through int32_t gives the digits a sign: a parsed 0xFFFFFFFF becomes -1, not
    // 4294967295.
    return (double)(int32_t)parse(p + 2, n - 2, notNumber);
  }
  if (notNumber) *notNumber = !WrittenAsNumber(p, n);
  return ReadNumber(p);
}

bool TextIsNumeric(const string& textIn) {
  string text = AsReadable(textIn);
  int32_t n = text.Length();
  if (n == 0) return false;
  const char* p = text.CString();
  auto special = [p]() {
    string head(p, 3, kEncodingASCII);
    return head.Compare(string("NaN")) == 0 || head.Compare(string("Inf")) == 0;
  };
  // These spellings start with a letter, which WrittenAsNumber refuses, so they are matched first.
  // The length is tested before special() reads three bytes, and 8 is the length of a form such as
  // "NaN(123)".
  if (n == 3 && special()) return true;
  if (n == 8 && special() && p[3] == '(' && IsDigit(p[4]) && IsDigit(p[5]) && IsDigit(p[6]) &&
      p[7] == ')')
    return true;
  bool notNumber;
  ValCore(text, &notNumber);
  return !notNumber;
}

extern "C" {

double StringVal(stringStorage* text) { return ValCore(string(text)); }

double runCDbl(stringStorage* textIn) {
  if (!textIn) return 0;
  string text = AsReadable(string(textIn));
  string thousands, decimal;
  GetLocaleSeparators(&thousands, &decimal, nullptr, nullptr);
  // Grouping must go before the decimal point is rewritten. With "." for thousands and "," for
  // decimals, "1.234,5" becomes "1234,5" and then "1234.5"; in the other order both points would
  // be dropped, leaving 12345.
  text = ReplaceAllCore(text, thousands, string());
  text = ReplaceAllCore(text, decimal, string("."));
  return ValCore(text);
}

stringStorage* runCStr(void* variant) {
  if (!variant) return nullptr;
  const VariantAccess* access = CurrentVariantAccess();
  if (!access) return nullptr;
  // A string variant that reads as a number takes this path too, so its text is printed anew from
  // its double.
  if (RuntimeIsNumeric(variant)) return StringStrLocale(access->toDouble(variant)).ExtractStringStorage();
  return access->toString(variant);
}

stringStorage* StringChr(int32_t code) {
  // Only the low byte is stored, but the encoding is chosen by the whole code: 321 stores byte 65
  // with unset encoding. The unsigned comparison puts negative codes there as well.
  unsigned char byte = (unsigned char)code;
  return string(&byte, 1, (uint32_t)code < 128 ? kEncodingASCII : kEncodingUnknown)
      .ExtractStringStorage();
}

stringStorage* StringDBCSChr(int32_t code) {
  if (code < 256) {
    unsigned char byte = (unsigned char)code;
    return string(&byte, 1, code >= 0 && code < 128 ? kEncodingASCII : kEncodingUnknown)
        .ExtractStringStorage();
  }
  // The high byte comes first: 0x8140 gives 0x81, 0x40. Bits above the lower sixteen are dropped.
  unsigned char bytes[2] = {(unsigned char)(code >> 8), (unsigned char)code};
  return string(bytes, 2, kEncodingUnknown).ExtractStringStorage();
}

}  // extern "C"
