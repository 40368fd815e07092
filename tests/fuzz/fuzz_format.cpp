// Format and the automatic number text on every kind of double (zeros,
// infinities, NaNs, subnormals, the largest) and on format texts of
// placeholders, marks, escapes and sections in ASCII, UTF-8 and UTF-16:
// the result keeps the format text's encoding, holds nothing but what the
// section and the number text give (no byte of memory behind them), stays
// within a length the section bounds, and a plain fixed format reads back
// as the rounded value; Str reads back within its seven digits.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "FuzzEngine.h"
#include "FuzzText.h"
#include "builtins/BuiltinsLayer.h"
#include "builtins/text/NumberText.h"
#include "support/strings/EncodingConversion.h"

namespace {

using fuzz::Bytes;

const double kSpecialValues[] = {0.0,       -0.0,     1.0,      -1.0,    0.5,      1e-320,
                                 -4.9e-324, 1e300,    1.7976931348623157e308, -1.7e308,
                                 INFINITY,  -INFINITY, NAN,     -NAN,    123456.789, 0.1,
                                 999999.5,  1e-5,     1e6,      2147483648.0, 9.5e15};

double ReadValue(fuzz::Reader& r) {
  uint8_t how = r.Byte();
  if (how < 100) return kSpecialValues[how % (sizeof kSpecialValues / sizeof kSpecialValues[0])];
  if (how < 180) return (double)r.I32() / (double)(1 << (r.Byte() % 31));
  return r.Double();
}

// What a format text may write besides the characters of its escapes.
bool IsNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || strchr(".,eE+-%()infNa", c) != nullptr;
}

// A fixed format "[#,##]0[.000]": the text must read back as the value
// rounded to its decimals.
void CheckPlainFixed(double value, int decimals, bool grouping, const std::string& out) {
  std::string digits;
  for (char c : out)
    if (c != ',') digits += c;
  char* end = nullptr;
  double back = strtod(digits.c_str(), &end);
  FUZZ_CHECK(end && *end == 0, "a plain format wrote something else: " + out);
  double a = fabs(value);
  double tolerance = 0.5 * pow(10, -decimals) * 1.000001 + a * 1e-15;
  FUZZ_CHECK(fabs(back - a) <= tolerance,
             "a plain format does not read back: " + out + " for " + std::to_string(value));
  (void)grouping;
}

void RunSpec(double value, const string& spec, int plainDecimals, bool plainGrouping) {
  string result = fuzz::TakeResult(StringFormat(value, spec.Storage()), "Format");
  if (spec.IsEmpty()) {
    FUZZ_CHECK(result.IsEmpty(), "Format with an empty format text");
    return;
  }
  if (!result.IsEmpty()) {
    uint32_t expected = spec.Encoding();
    FUZZ_CHECK(result.Encoding() == expected ||
                   (expected == kEncodingASCII && result.Encoding() == kEncodingUTF8),
               "Format changed the encoding to " + std::to_string(result.Encoding()));
  }
  // The section bounds the text: each placeholder writes at most the
  // integer digits of the number and their separators, every other
  // character one character (a decimal point, a mark, an escaped one).
  string utf8 = spec.Encoding() == kEncodingUTF16 ? ConvertEncoding(spec, kEncodingUTF8) : spec;
  string out8 = result.Encoding() == kEncodingUTF16 ? ConvertEncoding(result, kEncodingUTF8) : result;
  std::string s = Bytes(utf8), out = Bytes(out8);
  size_t bound = 4 * s.size() + 2 * 330 + 64;
  FUZZ_CHECK(out.size() <= bound, "Format wrote " + std::to_string(out.size()) +
                                      " bytes for a format of " + std::to_string(s.size()));
  if (result.Encoding() == kEncodingUTF16) FUZZ_CHECK(result.Length() % 2 == 0, "odd UTF-16");
  if (s.find('\\') == std::string::npos) {
    for (char c : out)
      FUZZ_CHECK(IsNumberCharacter(c), "Format wrote " + fuzz::Printable(std::string(1, c)) +
                                           " that no number and no mark gives: " +
                                           fuzz::Printable(out));
  }
  if (s.find('\0') == std::string::npos)
    FUZZ_CHECK(out.find('\0') == std::string::npos, "Format wrote a zero byte");
  if (plainDecimals >= 0 && isfinite(value) && fabs(value) < 1e15)
    CheckPlainFixed(value, plainDecimals, plainGrouping, out);
  fuzz::Feature(1, (uint32_t)out.size() + 1000 * (uint32_t)isfinite(value));
}

void RunNumberText(double value, int32_t mode, int32_t digits) {
  string text = FormatNumber(value, mode, digits);
  fuzz::CheckResultRecord(text.Storage(), "FormatNumber");
  std::string t = Bytes(text);
  FUZZ_CHECK(text.IsEmpty() || text.Encoding() == kEncodingASCII, "number text not ASCII");
  FUZZ_CHECK(t.size() <= 400 + (size_t)(digits > 0 ? digits : 0), "number text too long");
  if (isnan(value)) FUZZ_CHECK(t == "NaN", "NaN printed as " + t);
  if (mode == -1 && digits == 7 && isfinite(value)) {
    // Str: seven significant digits read back.
    double back = strtod(t.c_str(), nullptr);
    // Seven significant digits, or seven decimals in the fixed form below
    // 1 (and the spacing of subnormal numbers).
    double tolerance = fabs(value) * 1e-6 + (fabs(value) <= 1e6 ? 5.1e-8 : 0) + 1e-323;
    FUZZ_CHECK(fabs(back - value) <= tolerance, "Str(" + fuzz::Printable(std::to_string(value)) +
                                                    ") is " + t);
    string str = fuzz::TakeResult(StringStr(value), "Str");
    FUZZ_CHECK(Bytes(str) == t, "Str differs from FormatNumber");
  }
  fuzz::Feature(2, (uint32_t)t.size() + 512 * (uint32_t)(mode + 1));
}

enum Kind { kFree, kPlain, kNumberText, kKindCount };

void Run(fuzz::Reader& r) {
  Kind kind = (Kind)r.Choice(kKindCount);
  double value = ReadValue(r);
  switch (kind) {
    case kFree: {
      uint32_t encoding = r.Choice(3);
      std::string bytes = r.Text(2000);
      string spec(bytes.data(), (int32_t)bytes.size(),
                  encoding == 0 ? kEncodingASCII : kEncodingUTF8);
      if (encoding == 2) spec = ConvertEncoding(spec, kEncodingUTF16);
      RunSpec(value, spec, -1, false);
      break;
    }
    case kPlain: {
      int decimals = r.Choice(12);
      bool grouping = r.Bool();
      std::string s = grouping ? "#,##0" : "0";
      if (decimals) s += "." + std::string((size_t)decimals, '0');
      RunSpec(value, string(s.c_str()), decimals, grouping);
      break;
    }
    case kNumberText: {
      int32_t mode = (int32_t)r.Choice(3) - 1;
      int32_t digits = (int32_t)(int8_t)r.Byte();
      RunNumberText(value, mode, digits);
      break;
    }
    default:
      break;
  }
}

const char* const kSpecPieces[] = {"#", "0", "0", "#", ".", ",", "%", "e", "E", "e+", "E-", "+",
                                   "-", "(", ")", ";", "\\", "\\x", "\\;", "$", " ", "00", "##",
                                   "#,##0", "0.00", "e+00", "\xC3\xA9", "\\\xC3\xA9"};

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  Kind kind = (Kind)random.Below(kKindCount);
  w.Choice(kKindCount, kind);
  if (random.OneIn(2)) {
    w.Byte((uint8_t)random.Below(100));
  } else if (random.OneIn(2)) {
    w.Byte((uint8_t)(100 + random.Below(80)));
    w.I32((int32_t)random.Next());
    w.Byte((uint8_t)random.Below(31));
  } else {
    w.Byte(200);
    uint64_t bits = random.Next64();
    double v;
    memcpy(&v, &bits, sizeof v);
    w.Double(v);
  }
  switch (kind) {
    case kFree: {
      w.Choice(3, random.Below(3));
      std::string spec;
      if (random.OneIn(20)) {
        spec = "Scientific";
      } else {
        int n = (int)random.Below(random.OneIn(10) ? 200 : 12);
        for (int i = 0; i < n; i++)
          spec += kSpecPieces[random.Below(sizeof kSpecPieces / sizeof kSpecPieces[0])];
      }
      w.Text(spec);
      break;
    }
    case kPlain:
      w.Choice(12, random.Below(12));
      w.Bool(random.OneIn(2));
      break;
    default:
      w.Choice(3, random.Below(3));
      w.Byte((uint8_t)(random.OneIn(4) ? random.Below(256) : random.Below(20)));
      break;
  }
}

std::string Seed(double value, const char* spec) {
  fuzz::Writer w;
  w.Choice(kKindCount, kFree);
  w.Byte(200);
  w.Double(value);
  w.Choice(3, 0);
  w.Text(spec);
  return w.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_format";
  h.setUp = [] { RegisterBuiltinsLayer(); };
  h.generate = Generate;
  h.run = Run;
  h.seeds = {Seed(INFINITY, "e0000000000000000000000000000000000000000"),
             Seed(1234.5, "#,##0.00"),
             Seed(-5, "#;(#);\\z\\e\\r\\o"),
             Seed(0.00012, "0.0e-"),
             Seed(1e307, "0%"),
             Seed(NAN, "+0.0E+00"),
             Seed(12345, "Scientific")};
  h.dictionary = {"#", "0", ".", ",", "%", "e+", "E-", ";", "\\", "Scientific", "#,##0.00"};
  return fuzz::Main(argc, argv, h);
}
