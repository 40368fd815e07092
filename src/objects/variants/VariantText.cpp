/*
 * Turns variant values into text, reads numbers from text and compares texts. Apart from colours
 * and the tidying, each conversion asks the installed TextServices on every call and uses a
 * C-library or string-class default when the routine is absent. A Double is first written in
 * exponent form by either source and then shortened by TidyExponentText.
 */
#include "objects/variants/VariantText.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "objects/core/TextServices.h"

namespace {

// printf's exponent form with 16 decimals, "." as point, "e+5" for "e+05".
string DefaultExponentText(double value) {
  if (value != value) return string("NaN");
  if (value == 0) value = 0;  // no "-" on a zero
  char text[64];
  snprintf(text, sizeof text, "%.16e", value);
  // Removes one zero, so "e+00" becomes "e+0"; "e-05" has no match and stays.
  char* e = strstr(text, "e+0");
  if (e) memmove(e + 2, e + 3, strlen(e + 3) + 1);
  // The C library writes the locale's decimal point, which can be a comma.
  for (char* p = text; *p; ++p)
    if (*p == ',') *p = '.';
  return string(text);
}

}  // namespace

// "1.2345000000000000e+3" keeps its exponent and becomes "1.2345e+3"; "1.0000000000000000e+0"
// loses it and becomes "1.0". A text without an exponent is returned unchanged.
string TidyExponentText(const string& text) {
  const char* t = text.CString();
  int32_t n = text.Length();
  int32_t mantissaEnd = -1;  // where the exponent part starts
  string exponent;
  if ((n >= 3 && t[n - 3] == 'e' && t[n - 1] == '0') ||
      (n >= 4 && t[n - 4] == 'e' && t[n - 2] == '0' && t[n - 1] == '0')) {
    mantissaEnd = t[n - 3] == 'e' ? n - 3 : n - 4;
  } else {
    for (int32_t i = n - 1; i >= 1; --i)
      if (t[i] == 'e') {
        mantissaEnd = i;
        break;
      }
    if (mantissaEnd < 0) return text;
    exponent = mid(text, mantissaEnd);
  }
  int32_t point = -1;
  for (int32_t i = 0; i < mantissaEnd; ++i)
    if (t[i] == '.') point = i;
  int32_t end = mantissaEnd;
  // Without a point the zeros belong to the whole number and must stay.
  if (point >= 0) {
    while (end > point + 1 && t[end - 1] == '0') --end;
    if (end == point + 1) ++end;  // one zero stays after the point
  }
  string result = left(text, end);
  result += exponent;
  result.SetEncoding(kEncodingASCII);
  return result;
}

string VariantDoubleText(double value) {
  const TextServices& services = GetTextServices();
  string text = services.formatNumber ? services.formatNumber(value, 0, 17)
                                      : DefaultExponentText(value);
  return TidyExponentText(text);
}

string VariantUnsignedText(uint32_t value) {
  const TextServices& services = GetTextServices();
  // A double holds every 32-bit unsigned value exactly.
  if (services.formatSpecApply) return services.formatSpecApply((double)value, string("-#"));
  char text[16];
  snprintf(text, sizeof text, "%u", (unsigned)value);
  return string(text);
}

string VariantColorText(uint32_t color) {
  char digits[16];
  int32_t n = snprintf(digits, sizeof digits, "%X", (unsigned)color);
  // The digits go behind the first 8 - n characters of "&h000000": six
  // digits or fewer fill the zeros, seven keep "&", eight stand alone.
  string text(left(string("&h000000"), 8 - n));
  text += digits;
  text.SetEncoding(kEncodingASCII);
  return text;
}

double VariantTextValue(stringStorage* text) {
  const TextServices& services = GetTextServices();
  if (services.stringVal) return services.stringVal(text);
  if (!text) return 0;
  const char* p = stringStorage::CString(text);
  // The cast to 32 bits makes "&hFFFFFFFF" read as -1.
  if (p[0] == '&' && (p[1] | 0x20) == 'h') return (double)(int32_t)strtoul(p + 2, nullptr, 16);
  return strtod(p, nullptr);
}

int32_t VariantTextCompare(stringStorage* a, stringStorage* b) {
  const TextServices& services = GetTextServices();
  if (services.stringCompare) return services.stringCompare(a, b);
  return string(a).Compare(string(b));
}
