// The SQL tokenizer: each text cut into its tokens, and the two token
// classes.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "database/sql/SqlTokenizer.h"
#include "support/strings/String.h"

namespace {

// SqlNextToken moves the rest forward as it reads, so calling it until it returns an empty token
// walks the whole text.
std::vector<std::string> Tokens(const std::string& text) {
  SqlRest rest(text);
  std::vector<std::string> tokens;
  // The cap of 50 makes a tokenizer that stops advancing fail the comparison instead of looping
  // forever.
  for (std::string t = SqlNextToken(rest); !t.empty() && tokens.size() < 50; t = SqlNextToken(rest))
    tokens.push_back(t);
  return tokens;
}

// The operators <=, >= and <> stay whole, while => and >< split in two. A quoted token keeps its
// outer quotes with the doubled ones inside made single, and a bracketed name loses its brackets.
// A minus joins a digit right after it or a name it stands inside, else it is a token of its own.
TEST(SqlTokenizer, CutsTextIntoTokens) {
  using T = std::vector<std::string>;
  struct Case {
    std::string text;
    // A literal such as "\xE9" "cd" is written in two parts because a hex escape would take the c
    // and d as further digits.
    T tokens;
  } cases[] = {
      {"  select", {"select"}},
      {"\tselect", {"select"}},
      {"   ", {}},
      {"a<=b", {"a", "<=", "b"}},
      {"a<>b", {"a", "<>", "b"}},
      {"a=>b", {"a", "=", ">", "b"}},
      {"a><b", {"a", ">", "<", "b"}},
      {"a>=b<c", {"a", ">=", "b", "<", "c"}},
      {"'it''s'", {"'it's'"}},
      {"''", {"''"}},
      {"\"say \"\"hi\"\"\" x", {"\"say \"hi\"\"", "x"}},
      {"[first name] = 1", {"first name", "=", "1"}},
      {"-5", {"-5"}},
      {"- 5", {"-", "5"}},
      {"-x", {"-", "x"}},
      {"3.14.15", {"3.14.15"}},
      {"t.col", {"t", ".", "col"}},
      {"x;", {"x;"}},
      {"a-b", {"a-b"}},
      {"count(*)", {"count", "(", "*", ")"}},
      {"a!=b", {"a!", "=", "b"}},
      {"x,y(z)", {"x", ",", "y", "(", "z", ")"}},
      {"\xE9name", {"name"}},
      {"ab\xE9" "cd", {"ab", "cd"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// A literal gets the closing quote it lacks, a bracketed name comes back bare, and both leave
// nothing unread.
TEST(SqlTokenizer, UnclosedLiteralsAndBracketsTakeTheRest) {
  SqlRest literal("'abc");
  EXPECT_EQ(SqlNextToken(literal), "'abc'");
  EXPECT_EQ(literal.Unread(), "");
  SqlRest bracket("[abc");
  EXPECT_EQ(SqlNextToken(bracket), "abc");
  EXPECT_EQ(bracket.Unread(), "");
}

// 'it''s' is seven characters in the text but six as a token, so giving it back has to restore the
// place in the text, not step back by the token's length. The blank before "from" stays unread
// until the next token is asked for.
TEST(SqlTokenizer, AGivenBackTokenIsReadAgain) {
  SqlRest rest("name 'it''s' from t");
  EXPECT_EQ(SqlNextToken(rest), "name");
  SqlGiveBack(rest);
  EXPECT_EQ(SqlNextToken(rest), "name");
  EXPECT_EQ(SqlNextToken(rest), "'it's'");
  SqlGiveBack(rest);
  EXPECT_EQ(SqlNextToken(rest), "'it's'");
  EXPECT_EQ(rest.Unread(), " from t");
}

TEST(SqlTokenizer, Classes) {
  for (const char* yes : {"Name", "first name", "x#1", "order_2", "Nr#", "\xE9t\xE9"})
    EXPECT_TRUE(SqlIsIdentifier(yes)) << yes;
  // An underscore or a digit may follow the first character but not be it.
  for (const char* no : {"9lives", "", "a-b", "_x", "*", ",", "\x80x", "a\x80"})
    EXPECT_FALSE(SqlIsIdentifier(no)) << no;
  EXPECT_TRUE(SqlIsNumber("42"));
  for (const char* no : {"", "-1", "1.5", "1 2"}) EXPECT_FALSE(SqlIsNumber(no)) << no;
  EXPECT_TRUE(SqlIsTerm("Select", "SELECT"));
  EXPECT_FALSE(SqlIsTerm("selects", "select"));
  // A sign and one point are allowed here, unlike in SqlIsNumber, but at least one digit is
  // needed.
  for (const char* yes : {"5", "-2.5", "+3", "5.", ".5", "-.5", "007"})
    EXPECT_TRUE(SqlIsNumberLiteral(yes)) << yes;
  // 1.2.3 is refused here although the tokenizer cuts such text as one token.
  for (const char* no : {"", "-", "+", ".", "-.", "1.2.3", "--1", "1e5", "?", ":p", "x"})
    EXPECT_FALSE(SqlIsNumberLiteral(no)) << no;
}

// What is left after a statement: the token as written (cut when long)
// and its position in characters of a UTF-8 text, in bytes of any other.
TEST(SqlTokenizer, WhatIsLeftIsNamedWithItsPosition) {
  // Positions count from 1. In the UTF-8 case the quoted word is five characters but seven bytes,
  // so "limit" is at 7, where counting bytes would give 9. The long number has 43 digits and is
  // cut to 40 before the dots.
  struct Case {
    const char* text;
    const char* error;  // "" for none
  } cases[] = {
      {"a  ", ""},
      {"a limit", "Unexpected 'limit' at position 3"},
      {"'\xC3\xA9t\xC3\xA9' limit", "Unexpected 'limit' at position 7"},
      {"'\xE9t\xE9' limit", "Unexpected 'limit' at position 7"},
      {"a [b c] d", "Unexpected '[b c]' at position 3"},
      {"a 'it''s' ", "Unexpected ''it''s'' at position 3"},
      {"a 'unclosed", "Unclosed quote at position 3"},
      {"a \"unclosed", "Unclosed quote at position 3"},
      {"a [unclosed", "Unclosed '[' at position 3"},
      {"a 0123456789012345678901234567890123456789012 x",
       "Unexpected '0123456789012345678901234567890123456789...' at position 3"},
  };
  for (const Case& c : cases) {
    SqlRest rest(c.text);
    // The first token stands for the statement, and the check starts behind it.
    SqlNextToken(rest);
    SqlError error;
    EXPECT_EQ(SqlExpectEnd(rest, &error), c.error[0] == 0) << c.text;
    EXPECT_EQ(error.message, c.error) << c.text;
    if (c.error[0]) EXPECT_EQ(error.code, 200) << c.text;
  }
}

}  // namespace

// Names are compared by their ASCII letters folded, and only names that
// differ otherwise by the runtime's comparison without case: both must
// agree with that comparison itself.
TEST(SqlTokenizer, SameNamesAsTheRuntimesComparisonFindsThem) {
  // The list mixes pairs differing in ASCII case, in accented letters, in length and in bytes that
  // are not valid UTF-8.
  const char* names[] = {"name",     "NAME",         "Name",      "nam",        "names",
                         "na_me",    "NA_ME",        "t1",        "T1",         "t 1",
                         "\xc3\xa9t\xc3\xa9",  "\xc3\x89T\xc3\x89",  "\xc3\xa9te",
                         "stra\xc3\x9f" "e", "STRASSE",      "\xe2\x84\xaa", "k",
                         "[x]",      "",             "a\xff",     "A\xff",      "a\xfe",
                         // Latin-1 letters of two cases: bytes the comparison does not fold.
                         "\xe9t\xe9", "\xc9T\xc9"};
  // Each name meets every other in both orders, and itself.
  for (const char* a : names) {
    for (const char* b : names) {
      // The expected answer is computed, so a name can be added without working out its matches.
      bool same = string(a, (int32_t)strlen(a)).Compare(string(b, (int32_t)strlen(b))) == 0;
      EXPECT_EQ(SqlSameName(a, b), same) << "'" << a << "' and '" << b << "'";
    }
  }
}
