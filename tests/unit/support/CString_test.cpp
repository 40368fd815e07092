/*
 * Checks the C string, memory and number helpers against literal answers: results, return signs,
 * and bytes that must stay untouched. The folding table is checked entry by entry first, because
 * ustrcmpi is later judged by it. The closing test turns from literals to generated input and
 * compares the length-taking ustrcmp and ustrcmpi with TableCompare, a plain byte loop over the
 * same gUpperCaseTable. Each test builds its own buffers, so none relies on another having run.
 */
#include "support/memory/CString.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "FailureCapture.h"
#include "support/memory/Memory.h"

namespace {

TEST(CString, UpperCaseTableMatchesTheMacRomanPairs) {
  unsigned char expected[256];
  for (int c = 0; c < 256; ++c) expected[c] = (unsigned char)c;
  for (int c = 0x61; c <= 0x7A; ++c) expected[c] = (unsigned char)(c - 0x20);
  const unsigned char pairs[][2] = {
      {0x87, 0xE7}, {0x88, 0xCB}, {0x89, 0xE5}, {0x8A, 0x80}, {0x8B, 0xCC}, {0x8C, 0x81},
      {0x8D, 0x82}, {0x8E, 0x83}, {0x8F, 0xE9}, {0x90, 0xE6}, {0x91, 0xE8}, {0x92, 0xEA},
      {0x93, 0xED}, {0x94, 0xEB}, {0x95, 0xEC}, {0x96, 0x84}, {0x97, 0xEE}, {0x98, 0xF1},
      {0x99, 0xEF}, {0x9A, 0x85}, {0x9B, 0xCD}, {0x9C, 0xF2}, {0x9D, 0xF4}, {0x9E, 0xF3},
      {0x9F, 0x86}, {0xBE, 0xAE}, {0xBF, 0xAF}, {0xCF, 0xCE}, {0xD8, 0xD9}, {0xF5, 0x49}};
  // Folding runs one way: 0x8A becomes 0x80, while 0x80 keeps its identity entry. No result is
  // itself a source, so folding twice equals folding once.
  for (auto& p : pairs) expected[p[0]] = p[1];
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(expected[c], utoupper((unsigned char)c)) << "byte " << c;
    EXPECT_EQ(expected[c], gUpperCaseTable[c]) << "byte " << c;
  }
}

TEST(CString, UstrlenCountsBytes) {
  EXPECT_EQ(0, ustrlen(""));
  EXPECT_EQ(5, ustrlen("hello"));
  EXPECT_EQ(2, ustrlen("\xff\x80"));
}

TEST(CString, UstrlenOfNullIsReported) {
  FailureCapture capture;
  EXPECT_EQ(0, ustrlen(nullptr));
  // Stops the test here when there is no report, since the lines below index Reports()[0].
  ASSERT_EQ(1u, FailureCapture::Reports().size());
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[0].find("Runtime Error 4: Failed Assertion\n"));
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[0].find("../Universal/utility: 490\n"));
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[0].find("Failure Condition: str\n"));
}

TEST(CString, CopyAndAppend) {
  char buf[32];
  // With no zero byte left in the buffer, the match below proves that ustrcpy writes the
  // terminator itself.
  memset(buf, 'x', sizeof buf);
  ustrcpy(buf, "abc");
  EXPECT_STREQ("abc", buf);
  char* p = buf;
  // ustrcat takes the address of the pointer but leaves it at the start of the buffer, so the same
  // &p serves for the next append.
  ustrcat(&p, "def");
  EXPECT_STREQ("abcdef", buf);
  EXPECT_EQ(buf, p);
  ustrcat(&p, "");
  EXPECT_STREQ("abcdef", buf);
}

TEST(CString, OSstrdupCopiesIntoAnOSallocBlock) {
  char* copy = OSstrdup("copy me");
  ASSERT_NE(nullptr, copy);
  EXPECT_STREQ("copy me", copy);
  OSfree(copy);
  // An empty text still gets a block of its own, holding just the zero, and it must be freed like
  // any other.
  char* empty = OSstrdup("");
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0, empty[0]);
  OSfree(empty);
}

TEST(CString, PstrcpyCopiesLengthAndBytes) {
  const unsigned char src[] = {3, 'a', 'b', 'c', 'z'};
  unsigned char dst[8];
  memset(dst, 0xEE, sizeof dst);
  pstrcpy(dst, src);
  EXPECT_EQ(3, dst[0]);
  EXPECT_EQ(0, memcmp(dst + 1, "abc", 3));
  // Length 3 fills dst[0] to dst[3]. Index 4 keeps its filler, so neither the 'z' past the length
  // nor a terminator was written.
  EXPECT_EQ(0xEE, dst[4]);
}

TEST(CString, UstrcmpiFoldsMacRomanPairs) {
  EXPECT_EQ(0, ustrcmpi("\x8A", "\x80"));
  EXPECT_NE(0, ustrcmp("\x8A", "\x80"));
  EXPECT_EQ(0, ustrcmpi("Hello", "hELLO"));
  EXPECT_EQ(0, ustrcmpi("\xF5", "I"));
}

TEST(CString, UstrcmpiOrdersAndHandlesNull) {
  EXPECT_EQ(0, ustrcmpi(nullptr, nullptr));
  // Null sorts before every string tried, even the empty one, and equals only another null.
  EXPECT_EQ(-1, ustrcmpi(nullptr, "a"));
  EXPECT_EQ(1, ustrcmpi("a", nullptr));
  EXPECT_EQ(-1, ustrcmpi("abc", "abd"));
  EXPECT_EQ(1, ustrcmpi("abd", "ABC"));
  EXPECT_EQ(-1, ustrcmpi("ab", "abc"));
  EXPECT_EQ(1, ustrcmpi("abc", "ab"));
  // Bytes compare as unsigned values.
  EXPECT_EQ(1, ustrcmpi("\xE0", "a"));
  EXPECT_EQ(1, ustrcmp("\xE0", "a"));
  EXPECT_EQ(-1, ustrcmp("A", "a"));
  EXPECT_EQ(0, ustrcmp("same", "same"));
  EXPECT_EQ(0, ustrcmp(nullptr, nullptr));
  EXPECT_EQ(-1, ustrcmp(nullptr, ""));
  EXPECT_EQ(1, ustrcmp("", nullptr));
}

TEST(CString, LengthComparisons) {
  // The lengths stop the comparison before 'X' and 'Y', which would differ.
  EXPECT_EQ(0, ustrcmpi("abcX", 3, "ABCY", 3));
  EXPECT_EQ(-1, ustrcmpi("ab", 2, "ABC", 3));
  EXPECT_EQ(1, ustrcmpi("abc", 3, "AB", 2));
  EXPECT_EQ(-1, ustrcmpi("abc", 3, "abd", 3));
  EXPECT_EQ(0, ustrcmpi("\x8A", 1, "\x80", 1));
  // Zero bytes inside the lengths are compared like any other.
  EXPECT_EQ(-1, ustrcmp("a\0b", 3, "a\0c", 3));
  EXPECT_EQ(1, ustrcmp("a", 1, "A", 1));
  EXPECT_EQ(0, ustrcmp("", 0, "", 0));
  EXPECT_EQ(-1, ustrcmp("", 0, "x", 1));
}

TEST(CString, FillAndCopy) {
  char buf[8] = "abcdefg";
  // Counts of zero or less must do nothing; a negative one turned into an unsigned size would run
  // far past the buffer.
  umemzero(buf, 0);
  umemzero(buf, -3);
  umemset(buf, 'z', -1);
  EXPECT_STREQ("abcdefg", buf);
  umemset(buf, 'z', 2);
  EXPECT_STREQ("zzcdefg", buf);
  umemzero(buf + 5, 2);
  EXPECT_STREQ("zzcde", buf);

  char ov[] = "123456789";
  // A plain ascending byte loop would read bytes it had just overwritten and give "121212189".
  umemcpy(ov + 2, ov, 5);  // overlapping, forwards
  EXPECT_STREQ("121234589", ov);
  umemcpy(ov, ov + 2, 5);  // overlapping, backwards
  EXPECT_STREQ("123454589", ov);
  umemcpy(ov, "xx", 0);
  EXPECT_STREQ("123454589", ov);

  char mv[] = "abcdefgh";
  umemmove(mv + 1, mv, 6);
  EXPECT_STREQ("aabcdefh", mv);
  umemmove(mv, "XY", 0);
  EXPECT_STREQ("aabcdefh", mv);
  uint32_t before = RuntimeDebugMemoryUsed();
  umemmove(mv, "XY", 2);
  EXPECT_EQ(before, RuntimeDebugMemoryUsed());  // the temporary block went back
  EXPECT_STREQ("XYbcdefh", mv);
}

TEST(CString, UmemcmpFindsTheFirstOccurrence) {
  // Takes text, pattern, pattern length, text length, and returns an index or -1, not an ordering
  // as memcmp does.
  EXPECT_EQ(2, umemcmp("xxabc", "abc", 3, 5));
  EXPECT_EQ(-1, umemcmp("xxab", "abc", 3, 4));
  EXPECT_EQ(0, umemcmp("abc", "abc", 3, 3));
  EXPECT_EQ(-1, umemcmp("ab", "abc", 3, 2));
  // A scan that does not retry a mismatching byte as a new start would miss
  // these; the search finds them.
  EXPECT_EQ(1, umemcmp("aaab", "aab", 3, 4));
  EXPECT_EQ(1, umemcmp("xabc", "abc", 3, 4));
  EXPECT_EQ(3, umemcmp("ababac", "bac", 3, 6));
  // The text length bounds the search.
  EXPECT_EQ(-1, umemcmp("xxabc", "abc", 3, 4));
}

TEST(CString, Uatol) {
  EXPECT_EQ(-12, uatol("  -12a"));
  EXPECT_EQ(42, uatol("+42"));
  // Text without digits, an empty text and null all give 0, so 0 alone does not tell a caller that
  // a number was read.
  EXPECT_EQ(0, uatol("abc"));
  EXPECT_EQ(0, uatol(""));
  EXPECT_EQ(0, uatol("\t5"));  // only blanks (0x20) are skipped
  EXPECT_EQ(2147483647, uatol("2147483647"));
  // The magnitude is one more than int32_t can hold as a positive value, so this case needs care
  // when the sign is applied.
  EXPECT_EQ((int32_t)0x80000000, uatol("-2147483648"));
  EXPECT_EQ(0, uatol(nullptr));
}

TEST(CString, UatolWithLength) {
  EXPECT_EQ(12, uatol("12345", 2));
  EXPECT_EQ(-12, uatol("  -12a", 6));
  EXPECT_EQ(0, uatol("   ", 3));
  EXPECT_EQ(0, uatol("  -", 3));
  EXPECT_EQ(0, uatol("5", 0));
  // Blanks are skipped only ahead of the number; the second one ends it, giving 7 and not 79.
  EXPECT_EQ(7, uatol(" 7 9", 4));
}

TEST(CString, Uatod) {
  EXPECT_DOUBLE_EQ(1.5, uatod("1.5"));
  EXPECT_DOUBLE_EQ(-2e3, uatod(" -2e3x"));
}

TEST(CString, ReadAsBits) {
  const unsigned char b[] = {0x34, 0x12, 0x56, 0x78};
  // The two readers use opposite byte orders: the short takes its second byte as the high one, the
  // long its first.
  EXPECT_EQ(0x1234, ReadShortAsBits(b));
  EXPECT_EQ(0x34125678, ReadLongAsBits(b));
  const unsigned char h[] = {0xFF, 0xFF, 0xFF, 0xFE};
  // The short comes back without sign extension, as 65535 and not -1, whereas the long below is
  // signed.
  EXPECT_EQ(0xFFFF, ReadShortAsBits(h));
  EXPECT_EQ(-2, ReadLongAsBits(h));
}

TEST(CString, WideCharacters) {
  char wide[16];
  memset(wide, 0x55, sizeof wide);
  ANSICharToWideChar("ab", wide);
  // Each character becomes two bytes, low byte first, and a two-byte zero ends the text: six bytes
  // in all.
  const char expected[] = {'a', 0, 'b', 0, 0, 0};
  EXPECT_EQ(0, memcmp(expected, wide, sizeof expected));
  EXPECT_EQ(0x55, (unsigned char)wide[6]);

  const uint32_t units[] = {1, 0, 3, 4, 0, 0};
  EXPECT_EQ(4, uwstrlen(units));  // the zero at index 1 is odd and passed over
  const uint32_t empty[] = {0, 7};
  EXPECT_EQ(0, uwstrlen(empty));
}

}  // namespace

namespace {

// The comparison by the table, one byte at a time: what the word-wise
// comparison must answer in every case.
int32_t TableCompare(const std::string& a, const std::string& b, bool fold) {
  // Sizes bound the loop, so zero bytes count as data. Length decides only when the shared part is
  // equal: "ab" against "abc" gives -1.
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char ca = (unsigned char)a[i], cb = (unsigned char)b[i];
    if (fold) ca = gUpperCaseTable[ca], cb = gUpperCaseTable[cb];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// Texts that differ in case, in bytes the table folds together (0x8E and
// 0x83, 0xF5 and 'I'), in bytes it keeps apart, at every place of a word,
// at every alignment and near the end.
TEST(CString, LengthComparisonsAgreeWithTheTableByteByByte) {
  // '`', '{', '@' and '[' sit right beside the letter ranges, so a range check off by one shows
  // up.
  const unsigned char alphabet[] = {'a', 'A', 'z', 'Z', '`', '{', '@', '[', 'i', 'I', 0x00,
                                    0x7F, 0x80, 0x8E, 0x83, 0xF5, 0xE9, 0xC9, 0xFF, '0'};
  uint32_t seed = 12345;
  // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
  auto next = [&seed]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
  char buffer[80];
  for (int round = 0; round < 20000; ++round) {
    size_t length = next() % 40;
    std::string a, b;
    for (size_t i = 0; i < length; ++i) {
      unsigned char c = alphabet[next() % sizeof alphabet];
      a += (char)c;
      // Mostly the same letter in the other case, now and then another byte.
      unsigned char d = c;
      uint32_t pick = next() % 8;
      // The table only leads to upper case, so ASCII capitals get their lower-case partner by
      // adding 32.
      if (pick < 3 && gUpperCaseTable[c] != c) d = gUpperCaseTable[c];
      else if (pick < 3 && c >= 'A' && c <= 'Z') d = (unsigned char)(c + 32);
      else if (pick == 3) d = alphabet[next() % sizeof alphabet];
      b += (char)d;
    }
    // Adding 1 allows an uncut b and avoids a modulo by zero when length is 0.
    if (next() % 4 == 0) b.resize(next() % (length + 1));
    // Copy a to an odd place so that words are read unaligned.
    size_t offset = next() % 4;
    // At most 39 bytes at offset 3 fit easily in 80. No terminator is written, so only the passed
    // length marks the end.
    memcpy(buffer + offset, a.data(), a.size());
    const char* pa = buffer + offset;
    SCOPED_TRACE(testing::Message() << "round " << round);
    EXPECT_EQ(TableCompare(a, b, true), ustrcmpi(pa, (int32_t)a.size(), b.data(), (int32_t)b.size()));
    EXPECT_EQ(TableCompare(a, b, false), ustrcmp(pa, (int32_t)a.size(), b.data(), (int32_t)b.size()));
    // b is never longer than a, so swapping the arguments covers a longer second text.
    EXPECT_EQ(TableCompare(b, a, true), ustrcmpi(b.data(), (int32_t)b.size(), pa, (int32_t)a.size()));
  }
}
