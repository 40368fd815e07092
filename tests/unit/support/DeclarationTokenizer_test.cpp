/*
 * Splits short declaration texts into tokens and compares the codes, texts and positions that come
 * out. Tokens sets a text and reads on to the end code; Codes keeps just the numbers of that list,
 * so a whole line can be compared at once. Tests that depend on the tokenizer's state between
 * calls, such as a token given back or the end read twice, drive it directly.
 */
#include "support/strings/DeclarationTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Token {
  int32_t code;
  std::string text;
};

// Every token of a text, up to the end (at most 20).
std::vector<Token> Tokens(const char* text) {
  DeclarationTokenizer t;
  t.SetText(text);
  std::vector<Token> out;
  for (int i = 0; i < 20; i++) {
    int32_t code = t.NextToken();
    // The end code is not stored, so an empty list means that the text held no token.
    if (code == kTokenEnd) break;
    out.push_back({code, t.TokenText()});
  }
  return out;
}

std::vector<int32_t> Codes(const char* text) {
  std::vector<int32_t> codes;
  for (const Token& t : Tokens(text)) codes.push_back(t.code);
  return codes;
}

// Reserved words match in any letter case, and a single sign is its own character code. 2147483647
// gives 401 and 2147483648, one past the 32-bit range, gives 409; 0000000001 stays 401, so ten
// digits alone do not decide. An unknown #region yields '#' and no name after it.
TEST(DeclarationTokenizer, TokensOfTheDialect) {
  struct Case {
    const char* text;
    std::vector<int32_t> codes;
  } cases[] = {
      {"x As Integer", {400, 261, 262}},
      {"FUNCTION sub byref BYVAL const extends ASSIGNS object color",
       {259, 258, 289, 307, 307, 334, 335, 342, 302}},
      {"a(b, c) = -1", {400, '(', 400, ',', 400, ')', '=', '-', 401}},
      {":= >= <= <> ... .. : > < .", {403, 404, 405, 406, 407, 408, ':', '>', '<', '.'}},
      {"1.5 .5 1e10 2E-3 7", {409, 409, 409, 409, 401}},
      {"2147483647 2147483648 0000000001 12345678901", {401, 409, 401, 409}},
      {"&hFF &o17 &b101 &cFF00FF &cFF00FF00 &x", {401, 401, 401, 410, 602, '&', 400}},
      {"#Pragma #IF #ElseIf #else #endif #region", {305, 310, 341, 311, 312, '#'}},
      {"_name ~dtor caf\xe9", {400, 400, 400}},
  };
  for (const Case& c : cases) EXPECT_EQ(Codes(c.text), c.codes) << c.text;
}

TEST(DeclarationTokenizer, TokenTexts) {
  // The prefix letter is stored as a capital while the digits stay as written, and a doubled quote
  // inside a string becomes one.
  std::vector<Token> t = Tokens("&hff \"a\"\"b\" 1.25e+2 DatabaseCursor databasecursorfield #if");
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0].text, "&Hff");
  EXPECT_EQ(t[1].code, kTokenString);
  EXPECT_EQ(t[1].text, "a\"b");
  EXPECT_EQ(t[2].text, "1.25e+2");
  // Old class names are read as their new ones.
  EXPECT_EQ(t[3].text, "RecordSet");
  EXPECT_EQ(t[4].text, "DatabaseField");
  EXPECT_EQ(t[5].text, "#if");
}

TEST(DeclarationTokenizer, CommentsEndTheText) {
  for (const char* text : {"a // b c", "a ' b c", "a Rem b c"}) {
    DeclarationTokenizer t;
    t.SetText(text);
    EXPECT_EQ(t.NextToken(), kTokenIdentifier) << text;
    EXPECT_EQ(t.NextToken(), kTokenEnd) << text;
    // Reading past the end is allowed and gives the end code again.
    EXPECT_EQ(t.NextToken(), kTokenEnd) << text;
  }
  EXPECT_EQ(Codes("a / b"), (std::vector<int32_t>{400, '/', 400}));
}

TEST(DeclarationTokenizer, UnterminatedStringAndLongTokens) {
  EXPECT_EQ(Codes("\"open"), std::vector<int32_t>{kTokenUnterminatedString});
  // Text beyond the buffer is dropped; the token is still read whole.
  std::string longName(3000, 'a');
  std::vector<Token> t = Tokens((longName + " b").c_str());
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text.size(), (size_t)DeclarationTokenizer::kTokenTextSize - 1);
  // Reaching "b" proves that the dropped characters were consumed too.
  EXPECT_EQ(t[1].text, "b");
  std::string longString = "\"" + longName + "\"";
  t = Tokens(longString.c_str());
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text.size(), (size_t)DeclarationTokenizer::kTokenTextSize - 2);
}

TEST(DeclarationTokenizer, UngetSpansAndPositions) {
  DeclarationTokenizer t;
  t.SetText("  Sum(a)");
  EXPECT_EQ(t.NextToken(), kTokenIdentifier);
  // Two blanks come first, so "Sum" fills indexes 2 to 4 and the end, 5, is one past it.
  EXPECT_EQ(t.TokenStart(), 2);
  EXPECT_EQ(t.TokenEnd(), 5);
  EXPECT_EQ(t.Position(), 5);
  t.UngetToken(kTokenIdentifier);
  EXPECT_EQ(t.NextToken(), kTokenIdentifier);
  EXPECT_EQ(t.NextToken(), '(');
  EXPECT_FALSE(t.IsNextCharacterBlank());
  // Skips the unread "a)".
  t.ResetToEnd();
  EXPECT_EQ(t.NextToken(), kTokenEnd);
}

TEST(DeclarationTokenizer, ModuleRoutines) {
  EXPECT_TRUE(IsReservedName(string("extends")));
  EXPECT_EQ(ReservedNameCode(string("Object")), kTokenObjectType);
  EXPECT_FALSE(IsReservedName(string("Sum")));
  EXPECT_FALSE(IsReservedName(string("")));
  EXPECT_TRUE(AllHexadecimalDigits("09afAF", 6));
  EXPECT_FALSE(AllHexadecimalDigits("0g", 2));
  // With a length of 0 no character is looked at, yet a null pointer is still refused.
  EXPECT_TRUE(AllHexadecimalDigits("zz", 0));
  EXPECT_FALSE(AllHexadecimalDigits(nullptr, 0));
}

}  // namespace
