// Number text, Format, Val and the numeric text functions on their
// documented examples.
#include <gtest/gtest.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "BuiltinsTestSupport.h"
#include "builtins/text/EndOfLine.h"
#include "builtins/text/NumberText.h"

namespace {

// Shared by the table of finite values and the one for infinities and NaN.
struct FormatRow {
  double value;
  const char* spec;
  const char* expected;
};

// A minus sign is written only where the section has a place for it, so -5 with "#" gives "5".
// Unescaped "$" disappears, while a backslash keeps the character after it. "%" multiplies by 100,
// so 0.256 becomes 25.6%. A decimal point in the spec is written even when no digit follows, as in
// "3.".
const FormatRow kFormatRows[] = {
    {1234.5, "#,##0.00", "1,234.50"},
    {12345678, "#,##0", "12,345,678"},
    {12, "#,###", "12"},
    {-5, "#", "5"},
    {-5, "-#", "-5"},
    {5, "+#", "+5"},
    {0, "+#", "0"},
    {0, "#", "0"},
    {-5, "#;(#)", "(5)"},
    {0, "#;(#);\\z\\e\\r\\o", "zero"},
    {0, "#;(#)", "0"},
    {0.256, "0.0%", "25.6%"},
    {0.5, "#%", "50%"},
    {12345, "0.00E+", "1.23E+4"},
    {0.00012, "0.0e-", "1.2e-04"},
    {12345, "Scientific", "1.234500E+4"},
    {-12345, "scientific", "-1.234500E+4"},
    {3.14159, "#.##", "3.14"},
    {3, "#.##", "3."},
    {3, "0.00", "3.00"},
    {5, "$#", "5"},
    {5, "\\$#", "$5"},
    {5, "000,000", "000,005"},
    {5, "#,##0", "5"},
    {5, "", ""},
    // Further cases: literal UTF-8 text, a trailing backslash, "-#" of a
    // large unsigned value as the variants use it.
    {7, "#\\ \\k\\m", "7 km"},
    {7, "\\\xC3\xA9#", "\xC3\xA9" "7"},
    {7, "#\\", "7"},
    {4294967295.0, "-#", "4294967295"},
    {-0.0, "0.0", "0.0"},
};

TEST(NumberText, FormatTable) {
  for (const FormatRow& row : kFormatRows) {
    // The length is counted in bytes and the encoding is named because one row holds a two-byte
    // UTF-8 character after its backslash.
    string spec(row.spec, (int32_t)strlen(row.spec), kEncodingUTF8);
    EXPECT_EQ(row.expected, Utf8(StringFormat(row.value, spec.Storage())))
        << row.value << " '" << row.spec << "'";
  }
  EXPECT_EQ(nullptr, StringFormat(5, nullptr));
  string wide = In("\\$#,##0.00", kU16);
  string result = string::Adopt(StringFormat(1234.5, wide.Storage()));
  // The result takes the encoding of the spec, here UTF-16.
  EXPECT_EQ(kEncodingUTF16, result.Encoding());
  EXPECT_EQ("$1,234.50", Utf8(result));
}

// The sign of the second argument picks the section: first for positive, second for negative,
// third for zero.
TEST(NumberText, FormatSections) {
  string spec("a;b;c");
  EXPECT_EQ("a", Utf8(FormatSectionSelect(spec, 1)));
  EXPECT_EQ("b", Utf8(FormatSectionSelect(spec, -1)));
  EXPECT_EQ("c", Utf8(FormatSectionSelect(spec, 0)));
  // An escaped semicolon does not separate, so this spec is one section, which also serves the
  // negative value with its backslash kept.
  EXPECT_EQ("a\\;b", Utf8(FormatSectionSelect(string("a\\;b"), -1)));
  EXPECT_EQ("b", Utf8(FormatSectionSelect(string("a;b"), -1)));
}

struct StrRow {
  double value;
  const char* expected;
};

// Seven significant digits are kept and trailing zeros dropped, so 0.1 + 0.2 prints as "0.3". The
// exponent form takes over at 1234567 although 1000000 is still plain, and below 0.00001. Negative
// zero loses its sign, and so does NaN.
TEST(NumberText, Str) {
  const StrRow rows[] = {
      {3.5, "3.5"},           {1.0 / 3, "0.3333333"},  {1234567, "1.234567e+6"},
      {1000000, "1000000"},   {0.00001, "0.00001"},    {0.000001, "1.000000e-06"},
      {0, "0"},               {-2.5, "-2.5"},          {0.1 + 0.2, "0.3"},
      {123456789, "1.234568e+8"}, {1e20, "1.000000e+20"}, {-0.0, "0"},
      {NAN, "NaN"},           {-NAN, "NaN"},
  };
  for (const StrRow& row : rows) EXPECT_EQ(row.expected, Utf8(StringStr(row.value))) << row.value;
  string text = string::Adopt(StringStr(2.5));
  EXPECT_EQ(kEncodingASCII, text.Encoding());
}

TEST(NumberText, FormatNumberSelectors) {
  // Exponent form with 17 digits, as the variants print doubles.
  EXPECT_EQ("1.0000000000000000e+0", Utf8(FormatNumber(1, 0, 17)));
  // The last argument counts significant digits: 17 gives one before the point and 16 after it.
  EXPECT_EQ("1.2345000000000000e+3", Utf8(FormatNumber(1234.5, 0, 17)));
  EXPECT_EQ("1.0000000000000000e+10", Utf8(FormatNumber(1e10, 0, 17)));
  // The fixed form asked for outright: an infinity and a large value.
  EXPECT_EQ("inf", Utf8(FormatNumber(INFINITY, 1, 7)));
  // Fixed form prints all eleven digits of the integer part although only seven were asked for.
  EXPECT_EQ("10000000000", Utf8(FormatNumber(1e10, 1, 7)));
}

// Inf and NaN have no digits: their text stands at the first placeholder
// and the others write nothing, wherever they stand (after an exponent mark
// too, which such a text does not take up).
TEST(NumberText, FormatOfInfinityAndNaN) {
  // The point of the spec is still written after the text, as in "-inf.", but grouping is not.
  // 1e307 is finite until "%" multiplies it by 100, which overflows to infinity. NaN is neither
  // positive nor negative and so takes the third section.
  const FormatRow rows[] = {
      {INFINITY, "#", "inf"},
      {INFINITY, "0000", "inf"},
      {-INFINITY, "-#,##0.00", "-inf."},
      {INFINITY, "+0.0e+00", "+inf."},
      {NAN, "0.00", "NaN."},
      {NAN, "#;(#);\\z", "z"},
      {1e307, "0%", "inf%"},
      {INFINITY, "e0000000000000000000000000000000000000000", "inf"},
      {INFINITY, "E+##", "inf"},
      {NAN, "0e", "NaN"},
  };
  for (const FormatRow& row : rows) {
    string spec(row.spec);
    EXPECT_EQ(row.expected, Utf8(StringFormat(row.value, spec.Storage())))
        << row.value << " '" << row.spec << "'";
  }
  // More than half a million placeholders after the exponent mark must still add nothing to the
  // text.
  std::string zeros = "e" + std::string(1 << 19, '0');
  EXPECT_EQ("inf", Utf8(FormatSpecApply(INFINITY, string(zeros.c_str()))));
  // Finite values in such sections: no more digits than the text has.
  EXPECT_EQ("1e+4", Utf8(FormatSpecApply(12345, string("0e0000"))));
}

// Long fixed-form text is printed whole, however long.
TEST(NumberText, LongFixedTextIsNotCut) {
  // Large enough for the longest text below: a sign, 309 digits, a point, 40 decimals and the
  // closing zero make 352 bytes.
  char expected[400];
  snprintf(expected, sizeof expected, "%.2f", 1e300);
  EXPECT_EQ(expected, Utf8(FormatNumberText(1e300, 1, 2)));
  EXPECT_EQ(strlen(expected), Utf8(FormatSpecApply(1e300, string("0.00"))).size());
  snprintf(expected, sizeof expected, "%.40f", -1.7e308);
  EXPECT_EQ(expected, Utf8(FormatNumberText(-1.7e308, 1, 40)));
}

struct ValRow {
  const char* text;
  double value;
  bool number;  // what the check of IsNumeric says
};

TEST(NumberText, Val) {
  // Reading stops at the first character that does not fit, and the flag is a separate verdict:
  // "1,234" gives 1 and still counts as a number, while "12 " gives 12 and does not. Hexadecimal
  // text is taken as 32 signed bits, so &hFFFFFFFF is -1.
  const ValRow rows[] = {
      {"12abc", 12, false}, {"abc", 0, false},   {"  -3.5e2", -350, true}, {"1,234", 1, true},
      {"12 ", 12, false},   {"1e", 1, false},    {"+", 0, false},          {".", 0, false},
      {"1.5", 1.5, true},   {"-.5", -0.5, true}, {"1,2,3", 1, true},       {"1e+", 1, true},
      {"1e5 ", 1e5, true},  {"&hFF", 255, true}, {"&b101", 5, true},       {"&o17", 15, true},
      {"&hFFFFFFFF", -1, true}, {"&x1", 0, true}, {"1d3", 1, true},        {"&hFG", 15, false},
  };
  for (const ValRow& row : rows) {
    string text(row.text);
    bool notNumber = false;
    EXPECT_EQ(row.value, ValCore(text, &notNumber)) << row.text;
    EXPECT_EQ(row.number, !notNumber) << row.text;
    // StringVal must give the same value and simply does not report the flag.
    EXPECT_EQ(row.value, StringVal(text.Storage())) << row.text;
  }
  bool notNumber = false;
  EXPECT_EQ(0, ValCore(string(), &notNumber));
  EXPECT_TRUE(notNumber);
  EXPECT_EQ(42.5, StringVal(In("42.5", kU16).Storage()));
}

TEST(NumberText, CDblAndChr) {
  // CDbl passes over the grouping comma, where Val would stop and return 1.
  EXPECT_EQ(1234.5, runCDbl(string("1,234.5").Storage()));
  EXPECT_EQ(0, runCDbl(nullptr));
  string a = string::Adopt(StringChr(65));
  EXPECT_EQ("A", Utf8(a));
  EXPECT_EQ(kEncodingASCII, a.Encoding());
  string high = string::Adopt(StringChr(233));
  EXPECT_EQ("\xE9", Utf8(high));
  // A code above the ASCII range becomes one raw byte without a known encoding.
  EXPECT_EQ(kEncodingUnknown, high.Encoding());
  // 33088 is 0x8140, which is stored with the high byte first.
  string twoBytes = string::Adopt(StringDBCSChr(33088));
  EXPECT_EQ("\x81\x40", Utf8(twoBytes));
  EXPECT_EQ(kEncodingUnknown, twoBytes.Encoding());
}

// Negative numbers are shown as their 32-bit pattern, so -1 has eight hexadecimal or eleven octal
// digits. Zero still gives one digit.
TEST(NumericText, RadixTexts) {
  EXPECT_EQ("FFFFFFFF", Utf8(RuntimeHex(-1)));
  EXPECT_EQ("0", Utf8(RuntimeBin(0)));
  EXPECT_EQ("10", Utf8(RuntimeOct(8)));
  EXPECT_EQ("101", Utf8(RuntimeBin(5)));
  EXPECT_EQ("0", Utf8(RuntimeHex(0)));
  EXPECT_EQ("37777777777", Utf8(RuntimeOct(-1)));
}

TEST(NumericText, NumericType) {
  // 1 stands for an integer, 2 for a floating-point number and 0 for neither. 3000000000 has no
  // fraction but exceeds the 32-bit signed range, so it gives 2. A leading minus gives 0.
  const std::pair<const char*, int32_t> rows[] = {
      {"12", 1},  {"1.5", 2}, {"3e2", 2},  {"3000000000", 2}, {"-1", 0}, {"12a", 0},
      {"&hFF", 1}, {"&hFG", 0}, {"&h", 1}, {"&o17", 1},       {"&b12", 0}, {"&x", 0},
      {"", 0},    {".", 0},   {"2147483647", 1}, {"1e-2", 2},
  };
  for (const auto& row : rows)
    EXPECT_EQ(row.second, RuntimeTypeOfNumeric(string(row.first).Storage())) << row.first;
}

TEST(NumericText, IsNumeric) {
  FakeVariants variants;
  // The type code decides and not the value: the boolean holds 1 and is still not numeric.
  FakeVariants::Variant integer{2, 3, string()}, boolean{11, 1, string()};
  EXPECT_TRUE(RuntimeIsNumeric(&integer));
  EXPECT_FALSE(RuntimeIsNumeric(&boolean));
  EXPECT_FALSE(RuntimeIsNumeric(nullptr));
  const std::pair<const char*, bool> texts[] = {
      {"nan", true}, {"INF", true}, {"NaN(001)", true}, {"NaN(1)", false}, {"", false},
      {"1.5", true}, {"1,234", true}, {"12 ", false},
  };
  for (const auto& row : texts) {
    FakeVariants::Variant text{8, 0, string(row.first)};
    EXPECT_EQ(row.second, RuntimeIsNumeric(&text)) << row.first;
  }
  FakeVariants::Variant wide{8, 0, In("nan", kU16)}, wideNumber{8, 0, In("-1.5", kU16)};
  EXPECT_TRUE(RuntimeIsNumeric(&wide));
  EXPECT_TRUE(RuntimeIsNumeric(&wideNumber));
  FakeVariants::Variant half{5, 2.5, string()}, word{8, 0, string("word")};
  EXPECT_EQ("2.5", Utf8(runCStr(&half)));
  EXPECT_EQ("word", Utf8(runCStr(&word)));
  EXPECT_EQ(nullptr, runCStr(nullptr));
}

TEST(NumericText, Clocks) {
  double before = RuntimeMicroseconds();
  EXPECT_GT(before, 4294967296.0);  // far beyond 32 bits of microseconds
  // Sleeps for at least the given time, so the difference below has a lower limit but no certain
  // upper one.
  usleep(2000);
  EXPECT_GE(RuntimeMicroseconds() - before, 2000.0);
  int32_t ticks = RuntimeTicks();
  EXPECT_LE(ticks, RuntimeTicks());
  int32_t now = RuntimeBackgroundTask();
  // The background task reports the same tick clock, with two ticks allowed for the time between
  // the calls.
  EXPECT_LE(now - ticks, 2);
}

struct LineRow {
  const char* text;
  const char* ending;
  const char* expected;
};

TEST(EndOfLine, ReplaceLineEndings) {
  // A carriage return followed by a line feed is one ending, so "\r\r\n" counts as two. An empty
  // replacement joins the lines.
  const LineRow rows[] = {
      {"a\r\nb\rc\nd", "\r\n", "a\r\nb\r\nc\r\nd"},
      {"a\r\r\nb", "\n", "a\n\nb"},
      {"a\r\nb\nc\r", "", "abc"},
      {"none", "\r", "none"},
  };
  for (const LineRow& row : rows) {
    string text(row.text), ending(row.ending);
    EXPECT_EQ(row.expected, Utf8(RuntimeReplaceLineEndings(text.Storage(), ending.Storage())))
        << row.text;
  }
  EXPECT_EQ(nullptr, RuntimeReplaceLineEndings(nullptr, string("\n").Storage()));
  string utf8 = In("\xC3\xA9\r\n", kU8);
  string replaced = string::Adopt(RuntimeReplaceLineEndings(utf8.Storage(), string("\r").Storage()));
  // The result keeps the encoding of the text.
  EXPECT_EQ(kEncodingUTF8, replaced.Encoding());
  EXPECT_EQ("\xC3\xA9\r", Utf8(replaced));
}

TEST(EndOfLine, ClassAndOperators) {
  RuntimeObject* eol = RuntimeGetEndOfLineObject();
  ASSERT_NE(nullptr, eol);
  EXPECT_EQ("\r", Utf8(getMacEndOfLine(eol, 0)));
  EXPECT_EQ("\r\n", Utf8(getWin32EndOfLine(eol, 0)));
  EXPECT_EQ("\n", Utf8(getUNIXEndOfLine(eol, 0)));
  EXPECT_EQ("\n", Utf8(RuntimeEndOfLine(eol)));
  string x("x");
  EXPECT_EQ("\nx", Utf8(RuntimeEndOfLineAdd(eol, x.Storage())));
  EXPECT_EQ("x\n", Utf8(RuntimeEndOfLineAddRight(eol, x.Storage())));
  EXPECT_EQ(0, RuntimeEndOfLineCompare(eol, string("\n").Storage()));
  EXPECT_NE(0, RuntimeEndOfLineCompare(eol, x.Storage()));
  // Hands back the object obtained at the start, after its last use.
  RuntimeUnlockObject(eol);
  EXPECT_STREQ("EndOfLine", EndOfLineClassDefinition()->className.CString());
}

// A locale whose decimal point is ",": generated into a folder of its own
// with localedef when the machine has it.
class CommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the final name into it.
    char folder[] = "/tmp/qnlocaleXXXXXX";
    if (!mkdtemp(folder)) GTEST_SKIP() << "no temporary folder";
    // Stored before the first step that can skip, since TearDown also runs after a skip and needs
    // the name to remove the folder.
    mFolder = folder;
    std::string command = "localedef -i de_DE -f UTF-8 " + mFolder + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot make de_DE.UTF-8";
    // Has to be set before setlocale, which looks there for the generated locale.
    setenv("LOCPATH", mFolder.c_str(), 1);
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 does not load";
  }
  void TearDown() override {
    // The locale belongs to the whole process, so tests that run later would otherwise print
    // decimal commas.
    setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    // The name is empty when no folder could be made, and then there is nothing to delete.
    if (!mFolder.empty()) system(("rm -rf " + mFolder).c_str());
  }
  std::string mFolder;
};

TEST_F(CommaLocale, CStrAndCDbl) {
  FakeVariants variants;
  FakeVariants::Variant half{5, 2.5, string()}, text{8, 0, string("x,5")};
  EXPECT_EQ("2,5", Utf8(runCStr(&half)));
  EXPECT_EQ("x,5", Utf8(runCStr(&text)));
  // The roles of the marks are exchanged: "." groups and "," is the decimal point.
  EXPECT_EQ(1234.5, runCDbl(string("1.234,5").Storage()));
  EXPECT_EQ(0.25, runCDbl(string("0,25").Storage()));
  // Str and Val keep the dialect's own ".".
  EXPECT_EQ("2.5", Utf8(StringStr(2.5)));
  EXPECT_EQ(2.5, StringVal(string("2.5").Storage()));
  // The spec is written with the same marks in every locale, and only the output follows the
  // locale.
  EXPECT_EQ("1.234,50", Utf8(FormatSpecApply(1234.5, string("#,##0.00"))));
}

}  // namespace
