// Splitting, substring search, digit strings and URL encoding.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "support/strings/StringUtils.h"

namespace {

string Text(const char* bytes, uint32_t encoding = kEncodingUTF8) {
  return string(bytes, (int32_t)strlen(bytes), encoding);
}
std::string Bytes(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

// Takes the string by value because StringSplitOnChar may replace the string it is given with its
// UTF-8 form.
std::vector<std::string> Split(string s, uint32_t sep) {
  SimpleVector<string> pieces;
  StringSplitOnChar(s, sep, pieces);
  std::vector<std::string> out;
  for (uint32_t i = 0; i < pieces.Count(); ++i) {
    // Empty pieces are left out of the check: an empty string has no record to hold a tag and
    // answers ASCII.
    if (!pieces[i].IsEmpty()) EXPECT_EQ(kEncodingUTF8, pieces[i].Encoding());
    out.push_back(Bytes(pieces[i]));
  }
  return out;
}

struct SplitCase {
  const char* text;
  uint32_t sep;
  std::vector<std::string> pieces;
};

TEST(StringSplitOnChar, Pieces) {
  // A separator at the start or next to another one makes an empty piece, but one at the very end
  // does not: "a,b," gives two pieces and "," gives one empty piece. The separator is a code
  // point, so 0xB7 has to match the bytes 0xC2 0xB7.
  const SplitCase cases[] = {
      {"a,,b", ',', {"a", "", "b"}},
      {",a", ',', {"", "a"}},
      {"a,b,", ',', {"a", "b"}},
      {"", ',', {}},
      {",", ',', {""}},
      {"abc", ',', {"abc"}},
      // A two-byte separator leaves none of its bytes in the pieces.
      {"x\xC2\xB7y\xC2\xB7z", 0xB7, {"x", "y", "z"}},
      // A two-byte separator at the end leaves no empty piece either.
      {"ab\xC2\xB7", 0xB7, {"ab"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(c.pieces, Split(Text(c.text), c.sep)) << c.text;
}

TEST(StringSplitOnChar, TakesTheUTF8FormOfTheCallersString) {
  string s = Text("\xE9,\xE8", 513);
  SimpleVector<string> pieces;
  StringSplitOnChar(s, ',', pieces);
  // The caller's own string is changed, not just the pieces: 0xE9 has become 0xC3 0xA9 in it.
  EXPECT_EQ(kEncodingUTF8, s.Encoding());
  EXPECT_EQ("\xC3\xA9,\xC3\xA8", Bytes(s));
  ASSERT_EQ(2u, pieces.Count());
  EXPECT_EQ("\xC3\xA9", Bytes(pieces[0]));
  EXPECT_EQ("\xC3\xA8", Bytes(pieces[1]));
}

TEST(StringSplitOnChar, EmptiesTheVectorFirst) {
  SimpleVector<string> pieces;
  pieces.Append(Text("old"));
  string s = Text("a");
  StringSplitOnChar(s, ',', pieces);
  ASSERT_EQ(1u, pieces.Count());
  EXPECT_EQ("a", Bytes(pieces[0]));
  // An empty text must also clear the piece left from the call before.
  s = string();
  StringSplitOnChar(s, ',', pieces);
  EXPECT_EQ(0u, pieces.Count());
}

TEST(StringSplitOnChar, SeparatorAbove255IsReportedAndStillUsed) {
  FailureCapture capture;
  // The separator takes the three bytes E2 82 AC in UTF-8, and the text is still split around them
  // although the value is reported.
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Split(Text("a\xE2\x82\xAC" "b"), 0x20AC));
  EXPECT_TRUE(capture.Saw("(unsigned long)sepChar <= 255"));
}

// The result is an offset from the start of the text, not from the start position, and -1 when
// nothing is found.
struct FindCase {
  int32_t start;
  const char* text;
  const char* needle;
  int32_t result;
};

TEST(StringFindFrom, Offsets) {
  // The cases keep pointers from c_str(), so this text has to be finished before the table is
  // built and must not change after it.
  std::string longText(200, 'a');
  longText += "needle!";
  // A negative start searches from the beginning, so -7 finds "lo" at 3. An empty needle instead
  // returns the start as it was given, even -3.
  const FindCase cases[] = {
      {0, "hello", "lo", 3},
      {4, "hello", "lo", -1},
      {-7, "hello", "lo", 3},
      {2, "hello", "", 2},
      {-3, "hello", "", -3},
      {0, "", "x", -1},
      {5, "hello", "o", -1},
      {0, "hello", "hello!", -1},
      {0, "Hello", "h", -1},
      {1, "abab", "ab", 2},
      // Long needles with much slack take the skip-table search.
      {0, longText.c_str(), "needle", 200},
      {150, longText.c_str(), "needle", 200},
      {0, longText.c_str(), "needles", -1},
      {0, longText.c_str(), "aaaaa", 0},
      {3, longText.c_str(), "aaaaa", 3},
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(c.result, StringFindFrom(c.start, Text(c.text), Text(c.needle)))
        << c.text << " / " << c.needle << " from " << c.start;
}

TEST(DigitStrings, FromValues) {
  EXPECT_EQ("0", Bytes(ULongToHexString(0)));
  EXPECT_EQ("FF", Bytes(ULongToHexString(255)));
  EXPECT_EQ("FFFFFFFF", Bytes(ULongToHexString(0xFFFFFFFFu)));
  EXPECT_EQ("101", Bytes(ULongToBinaryString(5)));
  EXPECT_EQ("0", Bytes(ULongToBinaryString(0)));
  EXPECT_EQ(std::string(32, '1'), Bytes(ULongToBinaryString(0xFFFFFFFFu)));
  EXPECT_EQ("17", Bytes(ULongToOctalString(15)));
  // Eleven digits: 32 bits make ten groups of three, each a 7, and the two bits left on top give
  // the leading 3.
  EXPECT_EQ("37777777777", Bytes(ULongToOctalString(0xFFFFFFFFu)));
  EXPECT_EQ(kEncodingASCII, ULongToHexString(0).Encoding());
}

struct ParseCase {
  // The three parsers share this signature, so one table can drive them.
  uint32_t (*parse)(const char*, int32_t, bool*);
  const char* text;
  int32_t n;
  uint32_t value;
  bool error;
};

TEST(DigitStrings, Parse) {
  // Parsing stops at the first character that is no digit of the base and returns the value so
  // far: "1G" gives 1 and sets the error. A count of zero or below reads nothing and gives 0
  // without an error.
  const ParseCase cases[] = {
      {ParseHexDigits, "fF", 2, 255, false},
      {ParseHexDigits, "1G", 2, 1, true},
      {ParseHexDigits, "FFFFFFFF", 8, 0xFFFFFFFFu, false},
      {ParseHexDigits, "123456789", 9, 0x23456789u, false},  // wraps in 32 bits
      {ParseHexDigits, "12", 0, 0, false},
      {ParseHexDigits, "12", -1, 0, false},
      {ParseOctalDigits, "17", 2, 15, false},
      {ParseOctalDigits, "8", 1, 0, true},
      {ParseBinaryDigits, "101", 3, 5, false},
      {ParseBinaryDigits, "1 2", 3, 1, true},
  };
  for (const ParseCase& c : cases) {
    // Preset to the opposite of what is expected, so that a parser that leaves the flag unwritten
    // fails the check.
    bool error = !c.error;
    EXPECT_EQ(c.value, c.parse(c.text, c.n, &error)) << c.text;
    EXPECT_EQ(c.error, error) << c.text;
    // The error pointer may be null, and the value must not depend on it.
    EXPECT_EQ(c.value, c.parse(c.text, c.n, nullptr)) << c.text;
  }
}

TEST(URLEncoding, EncodesEveryByteButTheUnreservedOnes) {
  string encoded = URLEncodeString(Text("a b/\xC3\xA9"));
  EXPECT_EQ("a%20b%2F%C3%A9", Bytes(encoded));
  EXPECT_EQ(kEncodingASCII, encoded.Encoding());
  // The length is given as 12 because the text holds a zero byte, which must come out as %00
  // rather than end the string.
  EXPECT_EQ("AZaz09-_.%7E%00%FF", Bytes(URLEncodeString(string("AZaz09-_.~\0\xFF", 12))));
  EXPECT_TRUE(URLEncodeString(string()).IsEmpty());
}

TEST(URLEncoding, DecodesEscapes) {
  struct Case {
    const char* text;
    // A std::string, since one expected text contains a zero byte.
    std::string decoded;
  } cases[] = {
      {"%41%62c", "Abc"},
      {"%4a", "J"},
      {"a%20b%2F%C3%A9", "a b/\xC3\xA9"},
      {"%00x", std::string("\0x", 2)},
      // Not an escape: the "%" stays, and nothing is read past the end.
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz%41", "%zzA"},
      {"%%41", "%A"},
  };
  // In "%%41" the first "%" has no two hex digits behind it and stays; decoding resumes at the
  // very next character, so "%41" still becomes "A".
  for (const Case& c : cases) {
    string decoded = URLDecodeString(Text(c.text, kEncodingASCII), kEncodingUTF8);
    EXPECT_EQ(c.decoded, Bytes(decoded)) << c.text;
    EXPECT_EQ((int32_t)c.decoded.size(), decoded.Length()) << c.text;
    EXPECT_EQ(kEncodingUTF8, decoded.Encoding()) << c.text;
  }
  // The second argument gives the tag that the decoded string carries.
  EXPECT_EQ(513u, URLDecodeString(Text("%E9", kEncodingASCII), 513).Encoding());
}

TEST(URLEncoding, RoundTrip) {
  // The text includes a bare "%", which is encoded as %25 and must come back as a single "%"
  // without being decoded twice.
  string original = Text("a b/\xC3\xA9?x=1&y=%");
  string back = URLDecodeString(URLEncodeString(original), kEncodingUTF8);
  EXPECT_EQ(0, back.CompareWithCase(original));
  EXPECT_EQ(kEncodingUTF8, back.Encoding());
}

}  // namespace
