// Val, CDbl, IsNumeric and _NumericType on number texts (signs, grouping,
// fractions, exponents with e or d, blanks, the radix prefixes &h, &o, &b,
// NaN and Inf) and on any bytes, in ASCII, UTF-8, UTF-16 and unset
// encoding: Val is the C library's reading of the text's start (in the C
// locale), a radix text its 32-bit value, UTF-16 text reads as its UTF-8
// form, CDbl is Val without the grouping, and Val of Str gives the value
// back within Str's digits.
#include <locale.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "FuzzEngine.h"
#include "FuzzText.h"
#include "builtins/BuiltinsLayer.h"
#include "builtins/text/NumberText.h"
#include "support/strings/EncodingConversion.h"
#include "support/strings/StringUtils.h"

namespace {

using fuzz::Bytes;

bool Same(double a, double b) { return (isnan(a) && isnan(b)) || a == b; }

std::string Show(double v) {
  char text[64];
  snprintf(text, sizeof text, "%.17g", v);
  return text;
}

double CRead(const std::string& s) {
  static locale_t c = newlocale(LC_ALL_MASK, "C", (locale_t)0);
  return strtod_l(s.c_str(), nullptr, c);
}

void CheckText(const string& text) {
  double val = StringVal(text.Storage());
  std::string bytes = Bytes(text.GetUTF8String());
  bool readable = text.Encoding() != kEncodingUTF16 || !bytes.empty();
  if (text.Encoding() == kEncodingUTF16) {
    string utf8 = ConvertEncoding(text, kEncodingUTF8);
    FUZZ_CHECK(Same(val, StringVal(utf8.Storage())), "Val of UTF-16 is not Val of its UTF-8");
  } else if (readable && bytes.size() >= 2 && bytes[0] == '&') {
    char radix = (char)(bytes[1] | 0x20);
    uint32_t (*parse)(const char*, int32_t, bool*) =
        radix == 'h' ? ParseHexDigits : radix == 'o' ? ParseOctalDigits
                                                     : radix == 'b' ? ParseBinaryDigits : nullptr;
    double expected = parse ? (double)(int32_t)parse(bytes.data() + 2,
                                                      (int32_t)bytes.size() - 2, nullptr)
                            : 0;
    FUZZ_CHECK(Same(val, expected), "Val of a radix text " + fuzz::Printable(bytes) + " is " +
                                        Show(val) + ", not " + Show(expected));
  } else if (!text.IsEmpty()) {
    FUZZ_CHECK(Same(val, CRead(Bytes(text))),
               "Val(" + fuzz::Printable(Bytes(text)) + ") is " + Show(val) + ", not strtod's");
  } else {
    FUZZ_CHECK(val == 0, "Val of nil");
  }
  // CDbl drops the grouping commas ("," is the C locale's separator).
  if (text.Encoding() != kEncodingUTF16 && !text.IsEmpty() &&
      (bytes.size() < 2 || bytes[0] != '&')) {
    std::string plain;
    for (char c : Bytes(text))
      if (c != ',') plain += c;
    double cdbl = runCDbl(text.Storage());
    if (plain.empty() || plain[0] != '&')
      FUZZ_CHECK(Same(cdbl, plain.empty() ? 0 : CRead(plain)),
                 "CDbl(" + fuzz::Printable(Bytes(text)) + ") is " + Show(cdbl));
  }
  bool numeric = TextIsNumeric(text);
  int32_t type = RuntimeTypeOfNumeric(text.Storage());
  FUZZ_CHECK(type >= 0 && type <= 2, "_NumericType out of range");
  fuzz::Feature(1, (uint32_t)numeric + 2 * (uint32_t)type + 8 * (uint32_t)isnan(val) +
                       16 * (uint32_t)(val == 0) + 32 * (uint32_t)(text.Encoding() & 0x7));
  // The shape of the text: the classes of its first bytes and its length.
  uint32_t shape = 0;
  for (size_t i = 0; i < bytes.size() && i < 4; i++) {
    char c = bytes[i];
    shape = shape * 6 + (c >= '0' && c <= '9' ? 1 : c == '.' || c == ',' ? 2
                         : c == '+' || c == '-' ? 3 : c == ' ' ? 4 : 5);
  }
  fuzz::Feature(3, shape * 8 + (uint32_t)(bytes.size() < 8 ? bytes.size() : 8));
}

void CheckRoundTrip(double value) {
  if (!isfinite(value)) return;
  string str = string::Adopt(StringStr(value));
  double back = StringVal(str.Storage());
  double tolerance = fabs(value) * 1e-6 + (fabs(value) <= 1e6 ? 5.1e-8 : 0) + 1e-323;
  FUZZ_CHECK(fabs(back - value) <= tolerance,
             "Val(Str(" + Show(value) + ")) is " + Show(back) + " (" + Bytes(str) + ")");
  fuzz::Feature(2, (uint32_t)str.Length());
}

void Run(fuzz::Reader& r) {
  uint8_t how = r.Byte();
  if (how % 8 == 0) {
    CheckRoundTrip(r.Double());
    return;
  }
  uint32_t encoding = fuzz::kTextEncodings[r.Byte() % 4];  // ASCII, UTF-8, UTF-16, unset
  std::string bytes = r.Text(400);
  string text(bytes.data(), (int32_t)bytes.size(),
              encoding == kEncodingUTF16 ? kEncodingUTF8 : encoding);
  if (encoding == kEncodingUTF16) text = ConvertEncoding(text, kEncodingUTF16);
  CheckText(text);
}

const char* const kPieces[] = {"0", "1", "9", "12", ".", ",", "e", "E", "d", "D", "+", "-", " ",
                               "\t", "\n", "&h", "&H", "&o", "&b", "&x", "FF", "7", "x", "NaN",
                               "Inf", "(123)", "1e308", "1e-400", "0x1p3", "infinity", "nan"};

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  if (random.OneIn(6)) {
    w.Byte(0);
    uint64_t bits = random.Next64();
    double v;
    memcpy(&v, &bits, sizeof v);
    if (random.OneIn(2)) v = (double)(int32_t)random.Next() / (1 + random.Below(100000));
    w.Double(v);
    return;
  }
  w.Byte((uint8_t)(1 + random.Below(7)));
  w.Byte((uint8_t)random.Below(4));
  std::string text;
  int n = (int)random.Below(8);
  for (int i = 0; i < n; i++) text += kPieces[random.Below(sizeof kPieces / sizeof kPieces[0])];
  w.Text(text);
}

std::string Seed(const char* text, uint8_t encoding) {
  fuzz::Writer w;
  w.Byte(1);
  w.Byte(encoding);
  w.Text(text);
  return w.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_val";
  h.setUp = [] { RegisterBuiltinsLayer(); };
  h.generate = Generate;
  h.run = Run;
  h.seeds = {Seed("  -3.5e2", 0), Seed("1,234.5", 1), Seed("&hFFFFFFFF", 2), Seed("1d3", 3),
             Seed("&b101", 0),    Seed("1e", 1),      Seed("NaN", 0),          Seed("12 ", 2)};
  h.dictionary = {"&h", "&o", "&b", "e+", "d-", ",", ".", "NaN", "Inf"};
  return fuzz::Main(argc, argv, h);
}
