// The dialect's Format: a format text of up to three sections (positive;
// negative; zero) of digit placeholders, grouping, percent, exponent, sign
// marks and escaped literal characters, applied to the number text of the
// C library.
#include <math.h>
#include <string.h>

#include <string>

#include "builtins/text/NumberText.h"
#include "builtins/text/StringText.h"
#include "support/memory/CString.h"
#include "support/strings/EncodingConversion.h"

namespace {

// The bytes of the character at p (a whole code point in UTF-8 text).
int32_t CharLength(const string& spec, int32_t at) {
  return AdvanceChars(spec, at, 1) - at;
}

struct SectionScan {
  int32_t integerPlaces = 0;
  int32_t decimalPlaces = 0;
  bool percent = false;
  bool grouping = false;
  bool exponent = false;
};

SectionScan Scan(const string& section) {
  SectionScan scan;
  const char* s = section.CString();
  bool decimals = false;
  for (int32_t i = 0; i < section.Length(); i++) {
    char c = s[i];
    if (c == '\\') {
      if (i + 1 < section.Length()) i += CharLength(section, i + 1);
    } else if (c == '#' || c == '0') {
      if (!scan.exponent) (decimals ? scan.decimalPlaces : scan.integerPlaces)++;
    } else if (c == '.') {
      decimals = true;
    } else if (c == '%') {
      scan.percent = true;
    } else if (c == ',') {
      scan.grouping = true;
    } else if (c == 'e' || c == 'E') {
      scan.exponent = true;
    }
  }
  return scan;
}

}  // namespace

string FormatSectionSelect(const string& spec, int32_t sign) {
  if (spec.Compare(string("Scientific")) == 0) return string("-#.000000E+");
  const char* s = spec.CString();
  int32_t separators[2], count = 0;
  for (int32_t i = 0; i < spec.Length() && count < 2; i++) {
    if (s[i] == '\\') {
      if (i + 1 < spec.Length()) i += CharLength(spec, i + 1);
    } else if (s[i] == ';') {
      separators[count++] = i;
    }
  }
  if (count == 0) return spec;
  int32_t from = 0, to = separators[0];
  if (sign < 0) {
    from = separators[0] + 1;
    to = count == 2 ? separators[1] : spec.Length();
  } else if (sign == 0 && count == 2) {
    from = separators[1] + 1;
    to = spec.Length();
  }
  return mid(spec, from, to - from);
}

string FormatSpecApply(double value, const string& spec) {
  if (spec.IsEmpty()) return string();
  if (IsUTF16FamilyEncoding(spec.Encoding())) {
    // The format text is read character by character as UTF-8.
    string utf8 = ConvertEncoding(spec, kEncodingUTF8);
    if (utf8.Encoding() == kEncodingUTF8)
      return ConvertEncoding(FormatSpecApply(value, utf8), spec.Encoding());
  }
  string thousands, decimal;
  GetLocaleSeparators(&thousands, &decimal, nullptr, nullptr);
  int32_t sign = value > 0 ? 1 : value < 0 ? -1 : 0;
  string section = FormatSectionSelect(spec, sign);
  SectionScan scan = Scan(section);
  double a = fabs(value);
  if (scan.percent) a *= 100;

  string number = scan.exponent ? FormatNumberText(a, 0, scan.decimalPlaces + 1)
                                : FormatNumberText(a, 1, scan.decimalPlaces);
  std::string t(number.CString(), (size_t)number.Length());
  t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
  int32_t E = (int32_t)(t.find('e') == std::string::npos ? -1 : (int32_t)t.find('e'));
  bool exponent = scan.exponent;
  if (scan.decimalPlaces > 0) {
    if (exponent && E >= 0) {
      while (E > 0 && t[(size_t)E - 1] == '0') t.erase((size_t)--E, 1);
    } else if (!exponent) {
      while (!t.empty() && t.back() == '0') t.pop_back();
    }
  }
  if (E < 0) {
    E = (int32_t)t.size();
    exponent = false;
  }
  int32_t P = t.find('.') == std::string::npos ? E : (int32_t)t.find('.');
  // Inf and NaN have no digits to place: the first placeholder writes
  // their text, the others nothing.
  const bool noDigits = t.find_first_of("0123456789") == std::string::npos;
  bool wroteText = false;

  std::string out;
  const char* s = section.CString();
  const int32_t n = scan.integerPlaces;
  int32_t integerIndex = 0, decimalIndex = 0;
  bool inDecimals = false, wroteDigit = false, wroteExponent = false;
  for (int32_t i = 0; i < section.Length(); i++) {
    char c = s[i];
    switch (c) {
      case '\\':
        if (i + 1 < section.Length()) {
          int32_t length = CharLength(section, i + 1);
          out.append(s + i + 1, (size_t)length);
          i += length;
        }
        break;
      case '#':
      case '0':
        if (wroteExponent) break;
        if (noDigits) {
          if (!wroteText) out += t;
          wroteText = true;
          break;
        }
        // Every index into t is checked against t: a section may hold more
        // placeholders than the scan counted (after an exponent mark that
        // the number text does not take up).
        if (inDecimals) {
          int32_t at = P + 1 + decimalIndex++;
          if (at < E)
            out += t[(size_t)at];
          else if (c == '0')
            out += '0';
        } else {
          int32_t k = integerIndex++;
          if (k >= n) break;
          if (k == 0 && P > n) {
            for (int32_t j = 0; j <= P - n; j++) {
              if (scan.grouping && j > 0 && (P - j) % 3 == 0)
                out.append(thousands.CString(), (size_t)thousands.Length());
              out += t[(size_t)j];
            }
            wroteDigit = true;
            break;
          }
          int32_t at = P - (n - k);
          if (scan.grouping && wroteDigit && (n - k) % 3 == 0)
            out.append(thousands.CString(), (size_t)thousands.Length());
          if (at >= 0) {
            out += t[(size_t)at];
            wroteDigit = true;
          } else if (c == '0') {
            out += '0';
            wroteDigit = true;
          }
        }
        break;
      case '.':
        if (!inDecimals) out.append(decimal.CString(), (size_t)decimal.Length());
        inDecimals = true;
        break;
      case '+':
        if (value != 0 && !isnan(value)) out += value < 0 ? '-' : '+';
        break;
      case '-':
        if (value < 0) out += '-';
        break;
      case '%':
      case '(':
      case ')':
        out += c;
        break;
      case 'e':
      case 'E': {
        char next = i + 1 < section.Length() ? s[i + 1] : 0;
        if (!exponent) {
          // An exponent form that the number text has none for (Inf,
          // NaN): its sign mark goes with it.
          if (scan.exponent && (next == '+' || next == '-')) i++;
          break;
        }
        out += c;
        std::string power = t.substr((size_t)E + 1);
        if (next == '+') {
          if (power.empty() || (power[0] != '+' && power[0] != '-')) power.insert(0, "+");
          i++;
        } else if (next == '-') {
          if (!power.empty() && power[0] == '+') power.erase(0, 1);
          i++;
        }
        out += power;
        wroteExponent = true;
        break;
      }
      default:
        break;
    }
  }
  // The locale's separators are UTF-8: an ASCII format text cannot
  // describe text that holds one of them beyond ASCII.
  uint32_t encoding = spec.Encoding();
  if (encoding == kEncodingASCII) {
    for (unsigned char c : out)
      if (c >= 0x80) encoding = kEncodingUTF8;
  }
  return string(out.data(), (int32_t)out.size(), encoding);
}

extern "C" stringStorage* StringFormat(double value, stringStorage* spec) {
  return FormatSpecApply(value, string(spec)).ExtractStringStorage();
}
