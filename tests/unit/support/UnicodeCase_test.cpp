// Unicode case mapping and UTF-8 stepping.
#include "support/unicode/UnicodeCase.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "support/unicode/Utf8.h"

namespace {

// Checks case mapping from the pair table upward: its rows, the functions that map or compare one
// character, those that map or compare whole UTF-8 and 16-bit texts, and last UTF-8 decoding,
// encoding and stepping. Much of it runs as rows of expected values through one parameterized
// body. The three whole-text UTF-8 mappers share one signature, so that a single helper can call
// them, copy the result and free it. Text lengths are counted in bytes throughout, for 16-bit
// texts too. A byte that does not begin a complete sequence is expected to decode to its own value
// and to count as one step.
typedef void (*Utf8Op)(const unsigned char*, int32_t, unsigned char**, int32_t*);

// The mapper allocates the result with new[] and the caller owns it, hence the delete[] after the
// copy. The string is built from the reported length and not from a terminator. Because n starts
// at -1, a mapper that never set it would give a huge size and make the string constructor throw.
std::string Apply(Utf8Op op, const std::string& in) {
  unsigned char* out = nullptr;
  int32_t n = -1;
  op((const unsigned char*)in.data(), (int32_t)in.size(), &out, &n);
  std::string r((const char*)out, (size_t)n);
  delete[] out;
  return r;
}

const unsigned char* U(const char* s) { return (const unsigned char*)s; }

// ---- the table --------------------------------------------------------------

TEST(UnicodeCaseTable, ShapeAndTellingRows) {
  // Fatal on mismatch, because the lines below read index 723, the last of 724 rows.
  ASSERT_EQ(kUnicodeCasePairCount, 724);
  EXPECT_EQ(kUnicodeCasePairs[0].upper, 0x41);
  EXPECT_EQ(kUnicodeCasePairs[0].lower, 0x61);
  EXPECT_EQ(kUnicodeCasePairs[723].upper, 0xFF3A);
  EXPECT_EQ(kUnicodeCasePairs[723].lower, 0xFF5A);
  // Strictly rising, so no upper value occurs twice. Lower values do repeat: 0x03B9 is the partner
  // of both 0x0345 and 0x1FBE.
  for (int32_t i = 1; i < kUnicodeCasePairCount; i++)
    EXPECT_LT(kUnicodeCasePairs[i - 1].upper, kUnicodeCasePairs[i].upper) << i;
  struct Row {
    uint16_t upper, lower;
  };
  // Rows whose upper value is not the plain capital of its partner. They work downward only:
  // 0x00B5 goes to 0x03BC, but 0x03BC must go up to 0x039C. The last four are title-case letters
  // such as 0x01C5, which has a separate capital, 0x01C4.
  const Row telling[] = {{0x00B5, 0x03BC}, {0x017F, 0x0073}, {0x0345, 0x03B9}, {0x03C2, 0x03C3},
                         {0x1E9B, 0x1E61}, {0x1FBE, 0x03B9}, {0x2126, 0x03C9}, {0x212A, 0x006B},
                         {0x212B, 0x00E5}, {0x01C5, 0x01C6}, {0x01C8, 0x01C9}, {0x01CB, 0x01CC},
                         {0x01F2, 0x01F3}};
  for (const Row& r : telling) {
    bool found = false;
    for (int32_t i = 0; i < kUnicodeCasePairCount; i++)
      if (kUnicodeCasePairs[i].upper == r.upper && kUnicodeCasePairs[i].lower == r.lower)
        found = true;
    EXPECT_TRUE(found) << std::hex << r.upper;
  }
  // Unicode gives these three capitals lower-case partners, but the table must have no row for
  // them. A table filled from the full Unicode data would fail here.
  for (int32_t i = 0; i < kUnicodeCasePairCount; i++) {
    EXPECT_NE(kUnicodeCasePairs[i].upper, 0x03F7);
    EXPECT_NE(kUnicodeCasePairs[i].upper, 0x03F9);
    EXPECT_NE(kUnicodeCasePairs[i].upper, 0x03FA);
  }
}

// ---- single characters -------------------------------------------------------

struct CharCase {
  // Both results are taken from the input itself, not from each other: 0x03C2 stays 0x03C2 going
  // up and becomes 0x03C3 going down.
  uint32_t in, upper, lower;
};

class UnicodeCaseChar : public ::testing::TestWithParam<CharCase> {};

TEST_P(UnicodeCaseChar, Table) {
  EXPECT_EQ(UnicodeCharToUpper(GetParam().in), GetParam().upper) << std::hex << GetParam().in;
  EXPECT_EQ(UnicodeCharToLower(GetParam().in), GetParam().lower) << std::hex << GetParam().in;
}

// The table's last upper value is 0xFF3A, so 0x10400 and 0x10428, a case pair in Unicode, come
// back unchanged both ways. 0x01C6 goes up to 0x01C4, while the title-case 0x01C5 stays itself
// going up.
INSTANTIATE_TEST_SUITE_P(
    Table, UnicodeCaseChar,
    ::testing::Values(CharCase{0x61, 0x41, 0x61}, CharCase{0x41, 0x41, 0x61},
                      CharCase{0xE9, 0xC9, 0xE9}, CharCase{0xC9, 0xC9, 0xE9},
                      CharCase{0xDF, 0xDF, 0xDF},      // sharp s: no single upper case
                      CharCase{0x03C2, 0x03C2, 0x03C3},  // final sigma only folds
                      CharCase{0x03C3, 0x03A3, 0x03C3},
                      // Greek small mu and iota give the Greek capitals, not the micro
                      // sign nor the combining ypogegrammeni.
                      CharCase{0x03BC, 0x039C, 0x03BC}, CharCase{0x03B9, 0x0399, 0x03B9},
                      CharCase{0x00B5, 0x00B5, 0x03BC}, CharCase{0x0345, 0x0345, 0x03B9},
                      CharCase{0x1FBE, 0x1FBE, 0x03B9},
                      CharCase{0x2126, 0x2126, 0x03C9}, CharCase{0x03C9, 0x03A9, 0x03C9},
                      CharCase{0x01C6, 0x01C4, 0x01C6}, CharCase{0x01C5, 0x01C5, 0x01C6},
                      CharCase{0x0073, 0x0053, 0x0073}, CharCase{0x006B, 0x004B, 0x006B},
                      CharCase{0x03B8, 0x0398, 0x03B8}, CharCase{0x0430, 0x0410, 0x0430},
                      CharCase{0xFF41, 0xFF21, 0xFF41}, CharCase{0x10400, 0x10400, 0x10400},
                      CharCase{0x10428, 0x10428, 0x10428}, CharCase{0x31, 0x31, 0x31}));

TEST(UnicodeCase, CharCompare) {
  EXPECT_EQ(UnicodeCharCompare('a', 'a', false), 0);
  EXPECT_EQ(UnicodeCharCompare('a', 'A', true), 0);
  // The result is exactly 1 and not the difference of the codes, which would be 0x20 here.
  EXPECT_EQ(UnicodeCharCompare('a', 'A', false), 1);
  EXPECT_EQ(UnicodeCharCompare('A', 'b', true), -1);
}

// ---- whole texts ------------------------------------------------------------

struct TextCase {
  // Becomes the last part of the test's name, so it must be unique and hold only characters that
  // GoogleTest accepts there.
  const char* name;
  const char* in;
  const char* upper;
  const char* lower;
  // The first character of each word goes up and the rest go down. Space, tab and U+00A0 begin a
  // new word, a hyphen does not: "a-b" gives "A-b".
  const char* capitalized;
};

class UnicodeCaseText : public ::testing::TestWithParam<TextCase> {};

TEST_P(UnicodeCaseText, Table) {
  const TextCase& c = GetParam();
  EXPECT_EQ(Apply(UTF8ToUpper, c.in), c.upper);
  EXPECT_EQ(Apply(UTF8ToLower, c.in), c.lower);
  EXPECT_EQ(Apply(UTF8Capitalize, c.in), c.capitalized);
}

// Literals are split after an escape where the next letter is also a hex digit, since "\x9Fe"
// would be read as one escape. Final sigma, CF 82, is lowered to CF 83 even at the end of a word.
// In "\xC3z" the z is not swallowed by the broken lead byte, so it goes up to Z, but capitalizing
// leaves it small because the stray byte already took the word's first place.
INSTANTIATE_TEST_SUITE_P(
    Table, UnicodeCaseText,
    ::testing::Values(
        TextCase{"Hello", "hello", "HELLO", "hello", "Hello"},
        TextCase{"Strasse", "stra\xC3\x9F" "e", "STRA\xC3\x9F" "E", "stra\xC3\x9F" "e",
                 "Stra\xC3\x9F" "e"},
        TextCase{"Words", "hello wORLD", "HELLO WORLD", "hello world", "Hello World"},
        TextCase{"Tab", "a\tb", "A\tB", "a\tb", "A\tB"},
        TextCase{"Nbsp", "a\xC2\xA0" "b", "A\xC2\xA0" "B", "a\xC2\xA0" "b", "A\xC2\xA0" "B"},
        TextCase{"Hyphen", "a-b", "A-B", "a-b", "A-b"},
        // Greek: "μικρό" and final sigma in "λόγος".
        TextCase{"GreekMicro", "\xCE\xBC\xCE\xB9\xCE\xBA\xCF\x81\xCF\x8C",
                 "\xCE\x9C\xCE\x99\xCE\x9A\xCE\xA1\xCE\x8C",
                 "\xCE\xBC\xCE\xB9\xCE\xBA\xCF\x81\xCF\x8C",
                 "\xCE\x9C\xCE\xB9\xCE\xBA\xCF\x81\xCF\x8C"},
        TextCase{"GreekSigma", "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82",
                 "\xCE\x9B\xCE\x8C\xCE\x93\xCE\x9F\xCF\x82",
                 "\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x83",
                 "\xCE\x9B\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x83"},
        TextCase{"Empty", "", "", "", ""},
        TextCase{"Astral", "\xF0\x90\x90\xA8", "\xF0\x90\x90\xA8", "\xF0\x90\x90\xA8",
                 "\xF0\x90\x90\xA8"},
        // Malformed UTF-8: stray bytes go through unchanged, one at a time.
        TextCase{"TruncatedAtEnd", "ab\xC3", "AB\xC3", "ab\xC3", "Ab\xC3"},
        TextCase{"TruncatedThreeByte", "a\xE2\x82", "A\xE2\x82", "a\xE2\x82", "A\xE2\x82"},
        TextCase{"LoneContinuation", "\x80z", "\x80Z", "\x80z", "\x80z"},
        TextCase{"BadSecondByte", "\xC3z", "\xC3Z", "\xC3z", "\xC3z"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(UnicodeCase, MalformedAtEndOfRecordNeverReadsPast) {
  // The lead byte of a four-byte sequence as the very last byte of a heap
  // block: the decoder must not read beyond it (run under a memory checker
  // to see it).
  unsigned char* text = new unsigned char[3];
  memcpy(text, "ab\xF0", 3);
  // This call works on a copy in a std::string; the calls after it take the bare three-byte block.
  EXPECT_EQ(Apply(UTF8ToUpper, std::string((const char*)text, 3)), "AB\xF0");
  int32_t n = 0;
  // The end pointer is one past the last byte. 0xF0 announces three more bytes and none are left,
  // so the result is the byte itself with length 1.
  EXPECT_EQ(UTF8Decode(text + 2, text + 3, &n), 0xF0u);
  EXPECT_EQ(n, 1);
  const unsigned char* p = text + 2;
  UTF8DecodeAndAdvance(&p, text + 3);
  EXPECT_EQ(p, text + 3);
  EXPECT_EQ(UTF8StringCompare(text, 3, U("AB\xF0"), 3, true), 0);
  EXPECT_FALSE(UTF8IsCaseless(text, 3));
  delete[] text;
}

TEST(UnicodeCase, OutPointersMayBeMissing) {
  int32_t n = -1;
  // Without a place for the text the length must still be reported, so n changes from -1 to 3.
  UTF8ToUpper(U("abc"), 3, nullptr, &n);
  EXPECT_EQ(n, 3);
  unsigned char* out = nullptr;
  UTF8ToLower(U("ABC"), 3, &out, nullptr);
  ASSERT_NE(out, nullptr);
  // No length was asked for, so this comparison relies on a terminating zero after the mapped
  // text.
  EXPECT_STREQ((const char*)out, "abc");
  delete[] out;
  UTF8Capitalize(U("abc"), 3, nullptr, nullptr);
}

// A text is caseless when none of its characters stands in either column of the table; the empty
// text qualifies.
TEST(UnicodeCase, IsCaseless) {
  EXPECT_TRUE(UTF8IsCaseless(U(""), 0));
  EXPECT_TRUE(UTF8IsCaseless(U("123 !?"), 6));
  EXPECT_FALSE(UTF8IsCaseless(U("12a"), 3));
  EXPECT_FALSE(UTF8IsCaseless(U("\xCF\x82"), 2));  // final sigma: upper column only
  EXPECT_TRUE(UTF8IsCaseless(U("\xE3\x81\x82"), 3));
}

struct CompareCase {
  const char* a;
  const char* b;
  bool ignoreCase;
  int32_t expected;
};

class UnicodeCaseCompare : public ::testing::TestWithParam<CompareCase> {};

TEST_P(UnicodeCaseCompare, Utf8) {
  const CompareCase& c = GetParam();
  // The lengths leave out the terminating zero.
  EXPECT_EQ(UTF8StringCompare(U(c.a), (int32_t)strlen(c.a), U(c.b), (int32_t)strlen(c.b),
                              c.ignoreCase),
            c.expected);
}

// A text that is the beginning of the other sorts first. U+00E9 must sort after "z", which would
// go wrong if its lead byte 0xC3 were compared as a signed char.
INSTANTIATE_TEST_SUITE_P(
    Table, UnicodeCaseCompare,
    ::testing::Values(CompareCase{"abc", "ABC", true, 0}, CompareCase{"abc", "ABC", false, 1},
                      CompareCase{"ab", "abc", true, -1}, CompareCase{"ab", "abc", false, -1},
                      CompareCase{"", "", false, 0}, CompareCase{"", "a", true, -1},
                      CompareCase{"\xC3\xA9", "\xC3\x89", true, 0},
                      CompareCase{"\xC3\xA9", "z", false, 1},
                      CompareCase{"\xCE\xBC", "\xCE\x9C", true, 0}));

TEST(UnicodeCase, UCS2Compare) {
  const uint16_t a[] = {'a', 'b', 'c'};
  const uint16_t b[] = {'A', 'B', 'C'};
  // Six bytes are three units; the 4 used below cuts a text to its first two, which then sorts
  // first.
  EXPECT_EQ(UCS2StringCompare(a, 6, b, 6, true), 0);
  EXPECT_EQ(UCS2StringCompare(a, 6, b, 6, false), 1);
  EXPECT_EQ(UCS2StringCompare(a, 4, b, 6, true), -1);
  EXPECT_EQ(UCS2StringCompare(a, 6, b, 4, true), 1);
}

TEST(UnicodeCase, UCS2Mapping) {
  const uint16_t in[] = {'h', 'I', ' ', 0x03BC, 0x03C2, 0xDF};
  // Twelve bytes are six units. Each mapper returns a new array that the caller must delete[].
  uint16_t* up = UCS2ToUpper(in, 12);
  const uint16_t upExpected[] = {'H', 'I', ' ', 0x039C, 0x03C2, 0xDF};
  EXPECT_EQ(memcmp(up, upExpected, 12), 0);
  delete[] up;
  uint16_t* low = UCS2ToLower(in, 12);
  const uint16_t lowExpected[] = {'h', 'i', ' ', 0x03BC, 0x03C3, 0xDF};
  EXPECT_EQ(memcmp(low, lowExpected, 12), 0);
  delete[] low;
  uint16_t* cap = UCS2Capitalize(in, 12);
  // 0x03BC follows the space and so begins a word, while 0x03C2 stands inside it and is lowered to
  // 0x03C3.
  const uint16_t capExpected[] = {'H', 'i', ' ', 0x039C, 0x03C3, 0xDF};
  EXPECT_EQ(memcmp(cap, capExpected, 12), 0);
  delete[] cap;
  // One byte is less than a unit; the result is only released, so it must be null or an array from
  // new[].
  delete[] UCS2ToUpper(in, 1);
}

// ---- UTF-8 stepping -----------------------------------------------------------

struct EncodeCase {
  int32_t code;
  // Zero means that the code cannot be encoded.
  int32_t bytes;
};

class Utf8EncodeLength : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8EncodeLength, Table) {
  // Room for four bytes and a zero. The ones make sure that a zero found at out[n] was written by
  // the encoder, also for a refused code, where n is 0.
  unsigned char out[5] = {1, 1, 1, 1, 1};
  int32_t n = UTF8Encode(GetParam().code, out);
  EXPECT_EQ(n, GetParam().bytes);
  EXPECT_EQ(out[n], 0);
  if (n > 0) {
    int32_t m = 0;
    EXPECT_EQ(UTF8Decode(out, out + n, &m), (uint32_t)GetParam().code);
    EXPECT_EQ(m, n);
    EXPECT_EQ(UTF8Decode(out), (uint32_t)GetParam().code);
  }
}

// The codes sit on both sides of each change of length. Four bytes carry 21 bits, so 0x1FFFFF is
// the last code accepted, although Unicode ends at 0x10FFFF.
INSTANTIATE_TEST_SUITE_P(Table, Utf8EncodeLength,
                         ::testing::Values(EncodeCase{0x41, 1}, EncodeCase{0x7F, 1},
                                           EncodeCase{0x80, 2}, EncodeCase{0x7FF, 2},
                                           EncodeCase{0x800, 3}, EncodeCase{0xFFFF, 3},
                                           EncodeCase{0x10000, 4}, EncodeCase{0x1FFFFF, 4},
                                           EncodeCase{0x200000, 0}, EncodeCase{-1, 0}));

TEST(Utf8, UnboundedDecodeStopsAtTerminator) {
  // "\xE2" then the terminating zero: one byte, never past the zero.
  const unsigned char text[] = {0xE2, 0, 0x82, 0xAC};
  const unsigned char* p = text;
  EXPECT_EQ(UTF8DecodeAndAdvance(&p), 0xE2u);
  EXPECT_EQ(p, text + 1);
  const unsigned char euro[] = {0xE2, 0x82, 0xAC, 0};
  p = euro;
  EXPECT_EQ(UTF8DecodeAndAdvance(&p), 0x20ACu);
  EXPECT_EQ(p, euro + 3);
}

TEST(Utf8, AdvanceAndBackup) {
  const unsigned char* text = U("a\xC3\xA9\xE2\x82\xAC" "b");
  // The characters start at offsets 0, 1, 3 and 6, so two steps from offset 1 pass two and then
  // three bytes and reach 6.
  const unsigned char* end = text + 7;
  const unsigned char* p = text;
  AdvanceUTF8(&p, end, 1);
  EXPECT_EQ(p, text + 1);
  AdvanceUTF8(&p, end, 2);
  EXPECT_EQ(p, text + 6);
  // Only one character is left, so a count that is too large stops at the end.
  AdvanceUTF8(&p, end, 5);
  EXPECT_EQ(p, end);
  BackupUTF8(&p, text, 1);
  EXPECT_EQ(p, text + 6);
  BackupUTF8(&p, text, 1);
  EXPECT_EQ(p, text + 3);
  BackupUTF8(&p, text, 9);
  EXPECT_EQ(p, text);
  // Continuation bytes at the start: backing up stops at start.
  const unsigned char* cont = U("\x80\x80" "a");
  p = cont + 2;
  BackupUTF8(&p, cont, 1);
  EXPECT_EQ(p, cont);
}

}  // namespace
