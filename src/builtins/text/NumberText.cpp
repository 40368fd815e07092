// The number text of Str and Format, printed by the C library.
#include "builtins/text/NumberText.h"

#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

namespace {

// printf into a buffer of the size the text needs.
std::string Print(const char* format, int32_t precision, double value) {
  // snprintf answers the length without the closing zero, so a text of exactly 64 characters
  // already needs the second pass. Large values in fixed form get there: 1e300 has 301 digits
  // before its point.
  char small[64];
  int n = snprintf(small, sizeof small, format, (int)precision, value);
  if (n < 0) return std::string();
  if ((size_t)n < sizeof small) return std::string(small, (size_t)n);
  std::string text((size_t)n + 1, '\0');
  snprintf(&text[0], text.size(), format, (int)precision, value);
  text.resize((size_t)n);
  return text;
}

bool EndsWithNaN(const std::string& t) {
  // Looking at the end also catches "-nan"; setting bit 0x20 makes the letter test blind to case.
  if (t.size() < 3) return false;
  const char* p = t.c_str() + t.size() - 3;
  return (p[0] | 0x20) == 'n' && (p[1] | 0x20) == 'a' && (p[2] | 0x20) == 'n';
}

// How often a can be divided by 10 while it stays at least 1.
int32_t IntegerDigits(double a) {
  // Infinity has to be turned away here, since dividing it by 10 never brings it below 1. For
  // 1234.5 the loop passes 123.45, 12.345 and 1.2345 and answers 4.
  if (!isfinite(a) || a < 1) return 0;
  int32_t n = 0;
  while (a >= 1) {
    a /= 10;
    n++;
  }
  return n;
}

}  // namespace

void GetLocaleSeparators(string* thousands, string* decimal, string* date, string* time) {
  struct lconv* conv = localeconv();
  // The "C" locale gives an empty thousands separator rather than a null one, so both are tested.
  const char* group = conv && conv->thousands_sep && *conv->thousands_sep ? conv->thousands_sep : ",";
  const char* point = conv && conv->decimal_point && *conv->decimal_point ? conv->decimal_point : ".";
  if (thousands) *thousands = string(group, (int32_t)strlen(group), kEncodingUTF8);
  if (decimal) *decimal = string(point, (int32_t)strlen(point), kEncodingUTF8);
  if (date) *date = string("/", 1, kEncodingUTF8);
  if (time) *time = string(":", 1, kEncodingUTF8);
}

string FormatNumberText(double value, int32_t mode, int32_t digits) {
  if (value == 0) value = 0;  // -0 prints as 0
  // In exponent form one significant digit stands before the point, so 7 digits ask for 6
  // decimals. A negative precision is raised to 0, because printf would take it as not given and
  // print six decimals.
  int32_t precision = mode == 0 ? digits - 1 : digits;
  if (precision < 0) precision = 0;
  std::string t = Print(mode == 0 ? "%.*e" : "%.*f", precision, value);
  if (mode == 0) {
    // Only a positive exponent below 10 matches: "e+05" loses its zero, while "e+12" and "e-05"
    // stay.
    size_t e = t.find("e+0");
    if (e != std::string::npos) t.erase(e + 2, 1);
  }
  struct lconv* conv = localeconv();
  char point = conv && conv->decimal_point && *conv->decimal_point ? conv->decimal_point[0] : '.';
  size_t at = t.find(point);
  if (at != std::string::npos) t[at] = '.';
  t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
  if (EndsWithNaN(t)) {
    t = "NaN";
  } else if (!t.empty() && t[0] == '-' && t.find_first_not_of("0.", 1) == std::string::npos) {
    t.erase(0, 1);
  }
  return string(t.data(), (int32_t)t.size(), kEncodingASCII);
}

string FormatNumber(double value, int32_t mode, int32_t digits) {
  if (value == 0) value = 0;
  double a = fabs(value);
  if (mode == -1) mode = (a >= 0.00001 && a <= 1000000) || a == 0 || isnan(a) ? 1 : 0;
  if (mode != 1) return FormatNumberText(value, 0, digits);
  // Digits before the point use up the allowance: 1234.5 with 7 leaves 3 decimals, prints
  // "1234.500" and is trimmed to "1234.5". Below 1 nothing is used up, so digits counts decimals.
  // At 1000000 none are left, and the return below keeps its zeros from being trimmed.
  digits -= IntegerDigits(a);
  string text = FormatNumberText(value, 1, digits);
  // Only a text with decimals has trailing zeros to drop.
  if (digits <= 0) return text;
  const char* p = text.CString();
  int32_t n = text.Length();
  while (n > 0 && p[n - 1] == '0') n--;
  if (n > 0 && p[n - 1] == '.') n--;
  return n == text.Length() ? text : string(p, n, kEncodingASCII);
}

string StringStrLocale(double value) {
  string text = FormatNumber(value, -1, 7);
  string decimal;
  GetLocaleSeparators(nullptr, &decimal, nullptr, nullptr);
  const char* p = text.CString();
  const char* dot = strchr(p, '.');
  // Whole numbers have no point and return unchanged.
  if (!dot || decimal.CompareWithCase(".") == 0) return text;
  int32_t before = (int32_t)(dot - p);
  std::string out(p, (size_t)before);
  out.append(decimal.CString(), (size_t)decimal.Length());
  out.append(dot + 1);
  // The separator may hold more than ASCII, hence UTF-8 here.
  return string(out.data(), (int32_t)out.size(), kEncodingUTF8);
}

extern "C" stringStorage* StringStr(double value) {
  // The "." stays whatever the locale, which is the form ValCore reads.
  return FormatNumber(value, -1, 7).ExtractStringStorage();
}
