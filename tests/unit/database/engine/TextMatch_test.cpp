// LIKE patterns and the case functions over stored text: UTF-8 values by
// characters, other bytes one at a time.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "database/engine/TextMatch.h"
#include "database/engine/BoundCondition.h"

namespace {

bool Like(const std::string& text, const std::string& pattern) {
  return LikeMatch(text.data(), (int32_t)text.size(), pattern.data(), (int32_t)pattern.size());
}

TEST(LikeMatch, Patterns) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"abc", "a%", true},    {"abc", "_b_", true},   {"abc", "A%", false},  {"abc", "abc", true},
      {"abc", "ab", false},   {"ab", "abc", false},   {"", "%", true},       {"", "_", false},
      {"abc", "%c", true},    {"abc", "%b", false},   {"abcbc", "a%bc", true}, {"aXbYc", "a%b%c", true},
      {"abc", "%%%", true},   {"abc", "a_", false},   {"a%c", "a%c", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Like(c.text, c.pattern), c.match) << c.text << " LIKE " << c.pattern;
  // Long texts do not take exponential time.
  EXPECT_FALSE(Like(std::string(5000, 'a'), "%a%a%a%a%b"));
}

// "_" takes a character of a UTF-8 text, of two, three or four bytes, and
// "%" never ends inside one (x followed by the three bytes of the euro sign
// is two characters, not four).
TEST(LikeMatch, UTF8TextIsWalkedByCharacters) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  } cases[] = {
      {"caf\xC3\xA9", "caf_", true},          {"caf\xC3\xA9", "caf__", false},
      {"caf\xC3\xA9", "ca_\xC3\xA9", true},   {"caf\xC3\xA9", "%\xC3\xA9", true},
      {"caf\xC3\xA9", "____", true},          {"caf\xC3\xA9", "_____", false},
      {"x\xE2\x82\xAC", "x%__", false},       {"x\xE2\x82\xAC", "x%_", true},
      {"x\xE2\x82\xAC" "y", "x_y", true},      {"a\xF0\x9F\x98\x80" "b", "a_b", true},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "___", true},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "__", false},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "%\xE6\x9C\xAC%", true},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "%_\xE8\xAA\x9E", true},
      {"\xC3\xA9t\xC3\xA9", "%t_", true},     {"\xC3\xA9t\xC3\xA9", "_t%_", true},
      // A text that is not UTF-8 (Latin-1 here) is walked by bytes.
      {"caf\xE9", "caf_", true},               {"caf\xE9", "caf__", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Like(c.text, c.pattern), c.match) << c.text << " LIKE " << c.pattern;
}

TEST(TextWithFunction, UTF8TextChangesCaseByCharacter) {
  EXPECT_EQ(TextWithFunction("caf\xC3\xA9", kSqlUpper), "CAF\xC3\x89");
  EXPECT_EQ(TextWithFunction("\xC3\x89T\xC3\x89", kSqlLower), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(TextWithFunction("Mixed 1", kSqlUpper), "MIXED 1");
  EXPECT_EQ(TextWithFunction("Mixed", kSqlNoFunction), "Mixed");
  // So a case-blind LIKE finds the accented text in either case.
  std::string upper = TextWithFunction("caf\xC3\xA9", kSqlUpper);
  EXPECT_TRUE(Like(upper, "CAF\xC3\x89"));
  EXPECT_TRUE(Like(upper, "CA__"));
}

}  // namespace
