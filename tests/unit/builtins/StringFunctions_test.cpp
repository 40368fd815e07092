// The string built-ins on their documented examples, each run on
// UTF-8, UTF-16 and ASCII text where the example's text allows it.
#include <gtest/gtest.h>

#include <string>

#include "BuiltinsTestSupport.h"
#include "builtins/text/StringFunctions.h"

namespace {

struct Row {
  int encodings;
  const char* call;
  const char* a;
  const char* b;
  const char* c;
  int32_t n;
  int32_t m;
  const char* expected;
};

std::string Number(int32_t v) { return std::to_string(v); }

std::vector<string> Elements(const char* joined, TestEncoding e) {
  std::vector<string> items;
  std::string text = joined;
  if (text.empty()) return items;
  size_t from = 0;
  for (size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
    items.push_back(In(text.substr(from, bar - from).c_str(), e));
  items.push_back(In(text.substr(from).c_str(), e));
  return items;
}

// Runs one row in one encoding; string results must keep the encoding.
std::string Call(const Row& r, TestEncoding e) {
  string a = In(r.a, e), b = In(r.b, e), c = In(r.c, e);
  stringStorage *sa = a.Storage(), *sb = b.Storage(), *sc = c.Storage();
  std::string call = r.call;
  stringStorage* result = nullptr;
  if (call == "Left") result = StringDBCSLeft(sa, r.n);
  else if (call == "LeftB") result = StringLeft(sa, r.n);
  else if (call == "Right") result = StringDBCSRight(sa, r.n);
  else if (call == "RightB") result = StringRight(sa, r.n);
  else if (call == "Mid2") result = StringDBCSMid2(sa, r.n);
  else if (call == "Mid3") result = StringDBCSMid3(sa, r.n, r.m);
  else if (call == "MidB2") result = StringMid2(sa, r.n);
  else if (call == "MidB3") result = StringMid3(sa, r.n, r.m);
  else if (call == "Len") return Number(StringDBCSLen(sa));
  else if (call == "LenB") return Number(StringLen(sa));
  else if (call == "Asc") return Number(StringDBCSAsc(sa));
  else if (call == "AscB") return Number(StringAsc(sa));
  else if (call == "InStr") return Number(StringInStr(r.n, sa, sb));
  else if (call == "InStrExt") return Number(StringExtendsInStr(sa, r.n, sb));
  else if (call == "InStrB") return Number(StringInStrB(r.n, sa, sb));
  else if (call == "StrComp") return Number(StringStrCompare(sa, sb, r.n));
  else if (call == "Compare") return Number(RuntimeStringCompare(sa, sb));
  else if (call == "CountFields") return Number(StringCountFields(sa, sb));
  else if (call == "CountFieldsB") return Number(StringCountFieldsB(sa, sb));
  else if (call == "NthField") result = StringNthField(sa, sb, r.n);
  else if (call == "NthFieldB") result = StringNthFieldB(sa, sb, r.n);
  else if (call == "Replace") result = StringReplace(sa, sb, sc);
  else if (call == "ReplaceAll") result = StringReplaceAll(sa, sb, sc);
  else if (call == "ReplaceB") result = StringReplaceB(sa, sb, sc);
  else if (call == "ReplaceAllB") result = StringReplaceAllB(sa, sb, sc);
  else if (call == "Uppercase") result = StringUCase(sa);
  else if (call == "Lowercase") result = StringLCase(sa);
  else if (call == "Titlecase") result = StringTitleCase(sa);
  else if (call == "Trim") result = runTrim(sa);
  else if (call == "LTrim") result = runLTrim(sa);
  else if (call == "RTrim") result = runRTrim(sa);
  else if (call == "Split" || call == "SplitB") {
    return ConsumeStringArray(call == "Split" ? StringSplit(sa, sb) : StringSplitB(sa, sb));
  } else if (call == "Join") {
    RuntimeArray* array = StringArrayOf(Elements(r.a, e));
    std::string joined = Utf8(StringJoin(array, sb));
    RuntimeUnlockArray(array);
    return joined;
  } else {
    ADD_FAILURE() << "no call " << call;
  }
  string text = string::Adopt(result);
  if (!text.IsEmpty()) EXPECT_EQ(EncodingValue(e), text.Encoding()) << call << " " << r.a;
  return Utf8(text);
}

const char kHello[] = "h\xC3\xA9llo";           // héllo
const char kAeSpaceE[] = "a\xC3\xA9 \xC3\xA9";  // aé é
const char kE[] = "\xC3\xA9";                   // é
const char kBigE[] = "\xC3\x89";                // É

const Row kRows[] = {
    // Extraction in characters and in bytes.
    {kU8 | kU16, "Left", kHello, nullptr, nullptr, 2, 0, "h\xC3\xA9"},
    {kU8, "LeftB", kHello, nullptr, nullptr, 2, 0, "h\xC3"},
    {kU16, "LeftB", kHello, nullptr, nullptr, 4, 0, "h\xC3\xA9"},
    {kAll, "Left", "hello", nullptr, nullptr, 0, 0, ""},
    {kAll, "Left", "hello", nullptr, nullptr, -3, 0, ""},
    {kAll, "Left", "hello", nullptr, nullptr, 99, 0, "hello"},
    {kU8 | kU16, "Right", kHello, nullptr, nullptr, 4, 0, "\xC3\xA9llo"},
    {kA | kU8, "RightB", "hello", nullptr, nullptr, 2, 0, "lo"},
    {kU16, "RightB", "hello", nullptr, nullptr, 2, 0, "o"},
    {kAll, "Mid3", "abcdef", nullptr, nullptr, 0, 3, "ab"},
    {kAll, "Mid2", "abcdef", nullptr, nullptr, 7, 0, ""},
    {kAll, "Mid2", "abcdef", nullptr, nullptr, 1, 0, "abcdef"},
    {kAll, "Mid3", "abcdef", nullptr, nullptr, 2, 0, ""},
    {kU8 | kU16, "Mid3", kHello, nullptr, nullptr, 2, 2, "\xC3\xA9l"},
    {kU8 | kU16, "Mid2", kHello, nullptr, nullptr, 3, 0, "llo"},
    {kA | kU8, "MidB3", "abcdef", nullptr, nullptr, 2, 3, "bcd"},
    {kA | kU8, "MidB3", "abcdef", nullptr, nullptr, -1, 4, "ab"},
    {kA | kU8, "MidB2", "abcdef", nullptr, nullptr, 4, 0, "def"},
    {kU8 | kU16, "Len", kHello, nullptr, nullptr, 0, 0, "5"},
    {kU8, "LenB", kHello, nullptr, nullptr, 0, 0, "6"},
    {kU16, "LenB", kHello, nullptr, nullptr, 0, 0, "10"},
    {kAll, "Len", nullptr, nullptr, nullptr, 0, 0, "0"},
    {kU8 | kU16, "Asc", kE, nullptr, nullptr, 0, 0, "233"},
    {kU8, "AscB", kE, nullptr, nullptr, 0, 0, "195"},
    {kAll, "Asc", "A", nullptr, nullptr, 0, 0, "65"},
    // Searches: InStr case-blind in characters, InStrB byte-exact in bytes.
    {kAll, "InStr", "Hello", "LL", nullptr, 1, 0, "3"},
    {kAll, "InStrExt", "Hello", "LL", nullptr, 1, 0, "3"},
    {kAll, "InStrB", "Hello", "LL", nullptr, 1, 0, "0"},
    {kA | kU8, "InStrB", "Hello", "ll", nullptr, 1, 0, "3"},
    {kU16, "InStrB", "Hello", "ll", nullptr, 1, 0, "5"},
    {kAll, "InStr", "abc", "", nullptr, 4, 0, "4"},
    {kAll, "InStr", "", "a", nullptr, 1, 0, "0"},
    {kAll, "InStr", "abc", "abcd", nullptr, 1, 0, "0"},
    {kAll, "InStr", "abcabc", "c", nullptr, 4, 0, "6"},
    {kAll, "InStr", "abc", "a", nullptr, 5, 0, "0"},
    {kU8 | kU16, "InStr", kAeSpaceE, kE, nullptr, 2, 0, "2"},
    {kU8 | kU16, "InStr", kAeSpaceE, kBigE, nullptr, 3, 0, "4"},
    // Comparison.
    {kAll, "StrComp", "a", "B", nullptr, 0, 0, "1"},
    {kAll, "StrComp", "abc", "ABC", nullptr, 1, 0, "1"},
    {kAll, "StrComp", "abc", "abd", nullptr, 1, 0, "-1"},
    {kAll, "StrComp", "ab", "abc", nullptr, 0, 0, "-1"},
    {kAll, "StrComp", nullptr, "x", nullptr, 0, 0, "-1"},
    {kAll, "StrComp", "x", nullptr, nullptr, 1, 0, "1"},
    {kAll, "Compare", "abc", "ABC", nullptr, 0, 0, "0"},
    {kAll, "Compare", "abc", "ABD", nullptr, 0, 0, "-1"},
    {kU8 | kU16, "Compare", kE, kBigE, nullptr, 0, 0, "0"},
    // Fields.
    {kAll, "CountFields", "a,b,,c", ",", nullptr, 0, 0, "4"},
    {kAll, "NthField", "a,b,,c", ",", nullptr, 3, 0, ""},
    {kAll, "NthField", "a,b,,c", ",", nullptr, 4, 0, "c"},
    {kAll, "CountFields", "", ",", nullptr, 0, 0, "0"},
    {kAll, "CountFields", "abc", "", nullptr, 0, 0, "1"},
    {kAll, "CountFields", "aXbxc", "x", nullptr, 0, 0, "3"},
    {kAll, "CountFieldsB", "aXbxc", "x", nullptr, 0, 0, "2"},
    {kAll, "NthField", "aXbxc", "x", nullptr, 2, 0, "b"},
    {kAll, "NthFieldB", "aXbxc", "x", nullptr, 2, 0, "c"},
    {kAll, "NthField", "a,b", "", nullptr, 1, 0, ""},
    {kAll, "NthField", "a,b", ",", nullptr, 3, 0, ""},
    {kAll, "NthField", "a,b", ",", nullptr, 0, 0, ""},
    {kAll, "NthField", "a::b::c", "::", nullptr, 3, 0, "c"},
    {kU8 | kU16, "CountFields", "a\xC3\xA9" "b\xC3\x89" "c", kE, nullptr, 0, 0, "3"},
    {kU8 | kU16, "NthField", "a\xC3\xA9" "b\xC3\x89" "c", kBigE, nullptr, 2, 0, "b"},
    // A delimiter is never found across two UTF-16 units (U+2C41 U+0100 holds
    // the bytes of "," at an odd offset).
    {kU16, "CountFields", "\xE2\xB1\x81\xC4\x80", ",", nullptr, 0, 0, "1"},
    {kU16, "Split", "\xE2\xB1\x81\xC4\x80,x", ",", nullptr, 0, 0, "\xE2\xB1\x81\xC4\x80|x"},
    {kAll, "Split", "abc", "", nullptr, 0, 0, "a|b|c"},
    {kAll, "Split", "a,b,", ",", nullptr, 0, 0, "a|b|"},
    {kAll, "Split", "aXbxc", "x", nullptr, 0, 0, "a|b|c"},
    {kAll, "Split", "", ",", nullptr, 0, 0, ""},
    {kU8 | kU16, "Split", "a\xC3\xA9" "b", "", nullptr, 0, 0, "a|\xC3\xA9|b"},
    {kA | kU8, "SplitB", "aXbxc", "x", nullptr, 0, 0, "aXb|c"},
    // Empty fields at either end and between delimiters, a text of nothing
    // but delimiters, delimiters of several bytes or characters, and one
    // longer than the text.
    {kAll, "Split", ",a,,b,", ",", nullptr, 0, 0, "|a||b|"},
    {kAll, "Split", ",,,", ",", nullptr, 0, 0, "|||"},
    {kAll, "Split", "a::b::::c::", "::", nullptr, 0, 0, "a|b||c|"},
    {kAll, "Split", "abcABCab", "bc", nullptr, 0, 0, "a|A|ab"},
    {kAll, "Split", "ab", "abc", nullptr, 0, 0, "ab"},
    {kAll, "Split", "abc", "abc", nullptr, 0, 0, "|"},
    {kU8 | kU16, "Split", "x\xC3\xA9\xC3\xA9y\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", nullptr, 0, 0,
     "x|y|"},
    {kA | kU8, "SplitB", "a::B::b", "::b", nullptr, 0, 0, "a::B|"},
    {kAll, "Join", "a|b|c", ", ", nullptr, 0, 0, "a, b, c"},
    {kAll, "Join", "x", ",", nullptr, 0, 0, "x"},
    {kAll, "Join", "", ",", nullptr, 0, 0, ""},
    {kU8 | kU16, "Join", "\xC3\xA9|b", "-", nullptr, 0, 0, "\xC3\xA9-b"},
    // Replacement.
    {kAll, "ReplaceAll", "aaa", "a", "aa", 0, 0, "aaaaaa"},
    {kAll, "ReplaceAll", "abc", "", "x", 0, 0, "abc"},
    {kAll, "ReplaceAll", "Hello hello", "HELLO", "bye", 0, 0, "bye bye"},
    {kAll, "ReplaceAll", "abab", "ab", "", 0, 0, ""},
    {kAll, "Replace", "a.a.a", ".", "-", 0, 0, "a-a.a"},
    {kAll, "ReplaceB", "aAa", "A", "-", 0, 0, "a-a"},
    {kAll, "ReplaceAllB", "aAa", "a", "bb", 0, 0, "bbAbb"},
    {kAll, "ReplaceAllB", "aAa", "x", "bb", 0, 0, "aAa"},
    {kU8 | kU16, "ReplaceAll", "\xC3\xA9\xC3\x89" "e", kE, "x", 0, 0, "xxe"},
    // Case and white space.
    {kU8 | kU16, "Uppercase", kHello, nullptr, nullptr, 0, 0, "H\xC3\x89LLO"},
    {kAll, "Uppercase", "hello", nullptr, nullptr, 0, 0, "HELLO"},
    {kAll, "Lowercase", "HeLLo", nullptr, nullptr, 0, 0, "hello"},
    {kU8 | kU16, "Titlecase", "hello world", nullptr, nullptr, 0, 0, "Hello World"},
    {kA, "Titlecase", "hello world", nullptr, nullptr, 0, 0, "hello world"},
    {kAll, "Trim", " \t\nx \r", nullptr, nullptr, 0, 0, "x"},
    {kAll, "LTrim", " x ", nullptr, nullptr, 0, 0, "x "},
    {kAll, "RTrim", " x ", nullptr, nullptr, 0, 0, " x"},
    {kAll, "Trim", "   ", nullptr, nullptr, 0, 0, ""},
    {kAll, "LTrim", " \t ", nullptr, nullptr, 0, 0, ""},
    {kAll, "RTrim", " \t ", nullptr, nullptr, 0, 0, ""},
    {kU8 | kU16, "RTrim", "\xC2\xA0 \xE3\x80\x80", nullptr, nullptr, 0, 0, ""},
    // A stray continuation byte is a character of its own, no white space.
    {kU8, "RTrim", "\t\x8A", nullptr, nullptr, 0, 0, "\t\x8A"},
    // Stray bytes that would read as NEL or NBSP are no white space from
    // either end, so Trim, LTrim and RTrim agree on them.
    {kU8, "LTrim", "\t\x85", nullptr, nullptr, 0, 0, "\x85"},
    {kU8, "RTrim", "\t\x85", nullptr, nullptr, 0, 0, "\t\x85"},
    {kU8, "Trim", "\t\x85 ", nullptr, nullptr, 0, 0, "\x85"},
    {kU8, "Trim", "\xA0", nullptr, nullptr, 0, 0, "\xA0"},
    {kU8, "Trim", "\t\x8A\xC2\xA0", nullptr, nullptr, 0, 0, "\x8A"},
    {kU8 | kU16, "Trim", "\xC2\xA0", nullptr, nullptr, 0, 0, ""},
    {kU8 | kU16, "Trim", "\xE3\x80\x80" "a b\xE2\x80\x8A", nullptr, nullptr, 0, 0, "a b"},
};

TEST(StringFunctions, DocumentedExamplesInEveryEncoding) {
  for (const Row& row : kRows) {
    for (TestEncoding e : {kA, kU8, kU16}) {
      if (!(row.encodings & e)) continue;
      EXPECT_EQ(row.expected, Call(row, e))
          << row.call << "(" << (row.a ? row.a : "nil") << ", " << (row.b ? row.b : "nil")
          << ", " << row.n << ") in " << EncodingName(e);
    }
  }
}

TEST(StringFunctions, WholeRangesAnswerTheSameRecord) {
  string s("abcdef");
  stringStorage* r = StringDBCSMid2(s.Storage(), 1);
  EXPECT_EQ(s.Storage(), r);
  RuntimeUnlockString(r);
  r = StringDBCSLeft(s.Storage(), 99);
  EXPECT_EQ(s.Storage(), r);
  RuntimeUnlockString(r);
  r = StringReplaceAll(s.Storage(), string("x").Storage(), string("y").Storage());
  EXPECT_EQ(s.Storage(), r);
  RuntimeUnlockString(r);
  EXPECT_EQ(1, s.Storage()->mRefCount);
  EXPECT_EQ(0, StringStrCompare(s.Storage(), s.Storage(), 1));
}

// An empty delimiter cuts UTF-16 text into its 2-byte units, never into
// bytes; SplitB cuts bytes and marks them as raw bytes.
TEST(StringFunctions, SplitWithoutDelimiterKeepsUTF16Units) {
  string text = In("a\xC3\xA9", kU16);
  RuntimeArray* array = StringSplit(text.Storage(), nullptr);
  ASSERT_TRUE(IsStringArray(array));
  EXPECT_EQ(kEncodingUTF16, string(ElementOf(array, 1)).Encoding());
  EXPECT_EQ("a|\xC3\xA9", ConsumeStringArray(array));
  array = StringSplitB(text.Storage(), nullptr);
  ASSERT_TRUE(IsStringArray(array));
  EXPECT_EQ(kEncodingUnknown, string(ElementOf(array, 0)).Encoding());
  RuntimeUnlockArray(array);
}

// Split hands out a String array of the object model that holds one
// reference to each element and that the caller alone holds; Join reads
// such an array without taking or dropping references, and a nil one is
// empty.
TEST(StringFunctions, SplitAndJoinUseTheObjectModelsArrays) {
  string text("a,b,,c"), comma(","), dash("-");
  RuntimeArray* array = StringSplit(text.Storage(), comma.Storage());
  ASSERT_TRUE(IsStringArray(array));
  EXPECT_EQ(1, array->refCount);
  ASSERT_EQ(3, RuntimeUBound(array));
  EXPECT_EQ(nullptr, ElementOf(array, 2));
  for (int32_t i : {0, 1, 3}) EXPECT_EQ(1, ElementOf(array, i)->mRefCount) << i;
  EXPECT_EQ("a-b--c", Utf8(StringJoin(array, dash.Storage())));
  for (int32_t i : {0, 1, 3}) EXPECT_EQ(1, ElementOf(array, i)->mRefCount) << i;
  EXPECT_EQ(1, array->refCount);
  RuntimeUnlockArray(array);

  array = StringSplit(string().Storage(), comma.Storage());
  ASSERT_TRUE(IsStringArray(array));
  EXPECT_EQ(-1, RuntimeUBound(array));
  EXPECT_EQ("", Utf8(StringJoin(array, dash.Storage())));
  RuntimeUnlockArray(array);
  EXPECT_EQ("", Utf8(StringJoin(nullptr, dash.Storage())));
}

// Many fields of every length from none up, so that the fields outnumber
// any first guess of their count: each element is its own record holding
// one reference, with the right text, length and encoding.
TEST(StringFunctions, SplitOfManyFieldsKeepsEachField) {
  std::string text, expected;
  for (int i = 0; i < 3000; i++) {
    std::string field(i % 7, (char)('a' + i % 26));
    text += field + (i + 1 < 3000 ? "<>" : "");
    expected += (i ? "|" : "") + field;
  }
  for (TestEncoding e : {kA, kU8, kU16}) {
    string source = In(text.c_str(), e), separator = In("<>", e);
    RuntimeArray* array = StringSplit(source.Storage(), separator.Storage());
    ASSERT_TRUE(IsStringArray(array));
    ASSERT_EQ(2999, RuntimeUBound(array));
    for (int32_t i = 0; i <= 2999; i++) {
      stringStorage* element = ElementOf(array, i);
      if (i % 7 == 0) {
        EXPECT_EQ(nullptr, element) << i;
        continue;
      }
      ASSERT_NE(nullptr, element) << i;
      EXPECT_EQ(1, element->mRefCount) << i;
      EXPECT_EQ(EncodingValue(e), element->mEncoding) << i;
    }
    EXPECT_EQ(expected, ConsumeStringArray(array)) << EncodingValue(e);
    SimpleVector<string> fields;
    fields.Append(string("kept"));
    StringSplitToVector(source, separator, false, &fields);
    ASSERT_EQ(3001u, fields.Count());
    EXPECT_EQ(0, fields[0].CompareWithCase("kept"));
    EXPECT_TRUE(fields[1].IsEmpty());
    EXPECT_EQ("jjj", Utf8(fields[3000]));
  }
}

TEST(StringFunctions, CoresForOtherSubsystems) {
  string text("a.b%c");
  EXPECT_EQ(1, RuntimeInStrFrom(string("."), text, 0));
  EXPECT_EQ(3, RuntimeInStrFrom(string("%"), text, 0));
  EXPECT_EQ(-1, RuntimeInStrFrom(string("."), text, 2));
  // Byte positions in UTF-8 text.
  string utf8 = In("\xC3\xA9x", kU8);
  EXPECT_EQ(2, InStrCore(1, utf8, string("x"), false));
  EXPECT_EQ(3, InStrCore(1, utf8, string("x"), true));
  EXPECT_EQ(3, InStrBCore(0, string("hello"), string("lo")));
  EXPECT_EQ(-1, InStrBCore(4, string("hello"), string("lo")));
  EXPECT_EQ(3, InStrBCore(-7, string("hello"), string("lo")));
  EXPECT_EQ(-1, InStrBCore(0, string("hello"), string("LO")));
  std::string longText = std::string(150, 'a') + "needle!";  // the long-text search
  EXPECT_EQ(150, InStrBCore(3, string(longText.c_str()), string("needle")));
  EXPECT_EQ(-1, InStrBCore(151, string(longText.c_str()), string("needle")));
  EXPECT_EQ("HiHi", Utf8(ReplaceAllCore(string("%1%1"), string("%1"), string("Hi"))));
  EXPECT_EQ(4, CountFieldsCore(string("a b c d"), string(" "), true));
  EXPECT_EQ("c", Utf8(NthFieldCore(string("a b c d"), string(" "), 3, true)));
}

// An ASCII text takes a replacement or delimiter that ASCII cannot hold
// without turning it into "?".
TEST(StringFunctions, AsciiTextWithUnicodeReplacement) {
  string result = ReplaceAllCore(string("a,b"), string(","), In(kE, kU8));
  EXPECT_EQ("a\xC3\xA9" "b", Utf8(result));
  EXPECT_EQ(kEncodingUTF8, result.Encoding());
  EXPECT_EQ(1, CountFieldsCore(string("a?b"), In(kE, kU8), false));
}

// Texts and patterns of different encodings meet in one encoding that can
// express both; bytes of unset encoding read as the system encoding
// (Latin-1) there. A pattern with a character that the text's encoding
// cannot hold is not in the text; half a UTF-16 unit is never found.
TEST(StringFunctions, PatternsOfOtherEncodings) {
  string abc16 = In("a,b,c", kU16);
  string comma(",", 1, kEncodingUnknown);
  string x("x");
  string replaced = ReplaceAllCore(abc16, comma, x);
  EXPECT_EQ(kEncodingUTF16, replaced.Encoding());
  EXPECT_EQ("axbxc", Utf8(replaced));
  string once = string::Adopt(StringReplace(abc16.Storage(), comma.Storage(), x.Storage()));
  EXPECT_EQ(10, once.Length());
  EXPECT_EQ("axb,c", Utf8(once));
  EXPECT_EQ(3, CountFieldsCore(abc16, comma, false));
  EXPECT_EQ("b", Utf8(NthFieldCore(abc16, comma, 2, false)));
  EXPECT_EQ("a|b|c", ConsumeStringArray(StringSplit(abc16.Storage(), comma.Storage())));
  EXPECT_EQ(2, InStrCore(1, abc16, comma, false));

  // The byte E9 of unset encoding is an e acute in UTF-8 and UTF-16 text;
  // UTF-16 and UTF-8 patterns meet text of unset encoding as Latin-1.
  string cafe8 = In("caf\xC3\xA9", kU8), cafe16 = In("caf\xC3\xA9", kU16);
  string eAcute("\xE9", 1, kEncodingUnknown);
  string raw("caf\xE9", 4, kEncodingUnknown);
  for (const string* text : {&cafe8, &cafe16}) {
    EXPECT_EQ(4, InStrCore(1, *text, eAcute, false));
    EXPECT_EQ("cafe", Utf8(ReplaceAllCore(*text, eAcute, string("e"))));
    EXPECT_EQ(2, CountFieldsCore(*text, eAcute, false));
  }
  EXPECT_EQ(4, InStrCore(1, raw, In("\xC3\xA9", kU16), false));
  EXPECT_EQ(2, CountFieldsCore(raw, In("\xC3\xA9", kU8), false));
  string rawResult = ReplaceAllCore(raw, In("\xC3\xA9", kU8), string("e"));
  EXPECT_EQ(kEncodingUnknown, rawResult.Encoding());
  EXPECT_EQ("cafe", Utf8(rawResult));

  // ASCII text searched for a UTF-16 delimiter is not read as UTF-16.
  EXPECT_EQ(2, CountFieldsCore(string("a,b"), In(",", kU16), false));
  EXPECT_EQ("b", Utf8(NthFieldCore(string("a,b"), In(",", kU16), 2, false)));
  EXPECT_EQ(1, CountFieldsCore(string("a,b"), In("\xC3\xA9", kU16), false));

  // The euro sign has no form in Latin-1: it does not match the "?" that a
  // conversion would put in its place.
  string latin1("a?b", 3, 513);
  string euro = In("\xE2\x82\xAC", kU8);
  EXPECT_EQ("a?b", Utf8(ConvertEncoding(ReplaceAllCore(latin1, euro, x), kEncodingUTF8)));
  EXPECT_EQ(1, CountFieldsCore(latin1, euro, false));
  EXPECT_EQ(1, CountFieldsCore(latin1, In("\xE2\x82\xAC", kU16), false));
  EXPECT_EQ(0, InStrCore(1, latin1, euro, false));

  // A pattern tagged UTF-16 whose length is odd holds half a unit.
  string half(",", 1, kEncodingUTF16);
  EXPECT_EQ(1, CountFieldsCore(abc16, half, false));
  EXPECT_EQ(abc16.Storage(), ReplaceAllCore(abc16, half, x).Storage());
  EXPECT_EQ(0, InStrCore(1, abc16, half, false));
  EXPECT_EQ("a,b,c", ConsumeStringArray(StringSplit(abc16.Storage(), half.Storage())));
}

// InStr counts on from its start: stray UTF-8 continuation bytes before the
// start (which the walk to the start takes as characters) never put the
// answer before it.
TEST(StringFunctions, InStrNeverAnswersBeforeItsStart) {
  string text("\x82\xF9" "3\x0F?*'", 7, kEncodingUTF8);
  EXPECT_EQ(5, InStrCore(5, text, string("?"), false));
  EXPECT_EQ(0, InStrCore(6, text, string("?"), false));
  string valid = In("\xC3\xA9\xC3\xA9x\xC3\xA9x", kU8);
  EXPECT_EQ(3, InStrCore(1, valid, string("x"), false));
  EXPECT_EQ(5, InStrCore(4, valid, string("x"), false));
}

TEST(StringFunctions, LongTextSearches) {
  std::string big(300000, 'x');
  big += "Needle";
  big += std::string(1000, 'y');
  string text(big.data(), (int32_t)big.size(), kEncodingUTF8);
  EXPECT_EQ(300001, InStrCore(1, text, string("nEEDLE"), false));
  EXPECT_EQ(0, InStrCore(300002, text, string("needle"), false));
  EXPECT_EQ(2, CountFieldsCore(text, string("NEEDLE"), false));
  string replaced = ReplaceAllCore(text, string("needle"), string("pin"));
  EXPECT_EQ((int32_t)big.size() - 3, replaced.Length());
  // Character positions after thousands of two- and three-byte characters.
  std::string wide;
  for (int i = 0; i < 3001; i++) wide += i % 3 ? "\xC3\xA9" : "\xE2\x82\xAC";
  wide += "x";
  string utf8(wide.data(), (int32_t)wide.size(), kEncodingUTF8);
  EXPECT_EQ(3002, InStrCore(1, utf8, string("X"), false));
  EXPECT_EQ(3002, StringDBCSLen(utf8.Storage()));
  EXPECT_EQ("x", Utf8(StringDBCSMid2(utf8.Storage(), 3002)));
}

TEST(StringFunctions, StringFindByte) {
  string abc("abc");
  EXPECT_EQ(0, StringFindByte(-5, abc.Storage(), 'a'));
  EXPECT_EQ(-1, StringFindByte(3, abc.Storage(), 'c'));
  EXPECT_EQ(2, StringFindByte(1, abc.Storage(), 'c'));
  EXPECT_EQ(-1, StringFindByte(0, nullptr, 'a'));
  EXPECT_EQ(-1, StringFindByte(0, abc.Storage(), 'z'));
}

}  // namespace
