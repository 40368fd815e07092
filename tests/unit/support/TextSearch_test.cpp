/*
 * Pins the contract of TextFindBoyerMoore: the result is the byte offset of the first match, 0 for
 * an empty pattern, and the text's length, not -1, when nothing matches.
 */
#include "support/strings/TextSearch.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

int32_t Find(const std::string& pattern, const std::string& text) {
  return TextFindBoyerMoore(pattern.data(), (int32_t)pattern.size(), text.data(),
                            (int32_t)text.size());
}

TEST(TextSearch, EdgeCasesOfThePart) {
  EXPECT_EQ(2, Find("abc", "xxabc"));
  EXPECT_EQ(4, Find("abc", "xxab"));
  EXPECT_EQ(0, Find("", "xxab"));
  EXPECT_EQ(0, Find("", ""));
}

TEST(TextSearch, FirstOccurrence) {
  EXPECT_EQ(0, Find("abc", "abcabc"));
  EXPECT_EQ(1, Find("aab", "aaab"));
  EXPECT_EQ(3, Find("bac", "ababac"));
  EXPECT_EQ(4, Find("needle", "hay needle needle"));
  EXPECT_EQ(0, Find("x", "x"));
  EXPECT_EQ(3, Find("x", "abcx"));
  EXPECT_EQ(4, Find("y", "abcx"));
}

TEST(TextSearch, TextShorterThanThePattern) {
  EXPECT_EQ(2, Find("abc", "ab"));
  EXPECT_EQ(0, Find("abc", ""));
}

TEST(TextSearch, BytesAboveSeventyFAndZeros) {
  // The explicit lengths keep the zero bytes, at which a C string would end. Bytes above 0x7F are
  // negative where char is signed, so a table indexed by plain char would be read out of bounds.
  std::string text("\x00\xff\x80\x00\xfe", 5);
  EXPECT_EQ(2, Find(std::string("\x80\x00", 2), text));
  EXPECT_EQ(0, Find(std::string("\x00\xff", 2), text));
}

TEST(TextSearch, AgreesWithANaiveSearch) {
  const char* texts[] = {"abracadabra", "mississippi", "aaaaaaaaab", "abababababc"};
  const char* patterns[] = {"abra", "cad", "issi", "ssip", "ab", "aab", "abc", "bab", "z"};
  for (const char* t : texts) {
    for (const char* p : patterns) {
      std::string text(t), pattern(p);
      size_t at = text.find(pattern);
      // npos becomes the text's length, as the search reports it: "z" in "mississippi" expects 11.
      int32_t expected = at == std::string::npos ? (int32_t)text.size() : (int32_t)at;
      EXPECT_EQ(expected, Find(pattern, text)) << p << " in " << t;
    }
  }
}

}  // namespace
