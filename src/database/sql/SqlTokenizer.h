// The SQL front end reads statement text one token at a time: each parser
// holds the unread rest of the statement and cuts the next token off its
// front with SqlNextToken; a token read one too many is given back, to be
// read again. Tokens carry no kind: callers recognise reserved terms by
// their text, without regard to case.
#pragma once
#include <stddef.h>

#include <string>

// A statement's text and how far it has been read (a position, so that
// reading a long statement does not copy its rest at every token).
struct SqlRest {
  explicit SqlRest(const std::string& t) : text(t) {}
  std::string text;
  size_t at = 0;    // the first byte not read
  size_t last = 0;  // where the token read last began
  std::string Unread() const { return text.substr(at); }
};

// The next token of the rest (the empty token at the end of the text); the
// rest keeps what follows it. Brackets of a [name] are dropped; a quoted
// literal keeps its quotes, a doubled quote inside standing for one.
std::string SqlNextToken(SqlRest& rest);
// Gives the token read last back, so that it is read again.
void SqlGiveBack(SqlRest& rest);
// A name of a table or column: a letter or a byte above 0x80 first, then
// letters, digits, "#", "_", blanks and bytes above 0x80.
bool SqlIsIdentifier(const std::string& token);
// An unsigned run of digits.
bool SqlIsNumber(const std::string& token);
// Whether the token is the reserved term (ASCII letters compared without
// case).
bool SqlIsTerm(const std::string& token, const char* term);
// Whether two names of tables or columns are the same (without case, as
// the engines compare them).
bool SqlSameName(const std::string& a, const std::string& b);
