// The SQL front end reads statement text one token at a time: each parser
// holds the unread rest of the statement and cuts the next token off its
// front with SqlNextToken; a token read one too many is given back, to be
// read again. Tokens carry no kind: callers recognise reserved terms by
// their text, without regard to case.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>

// A failure of a statement: the database's error code and message.
struct SqlError {
  int32_t code = 0;
  std::string message;
  bool Set(int32_t c, const std::string& m) {
    code = c;
    message = m;
    return false;
  }
};

// A statement's text and how far it has been read (a position, so that
// reading a long statement does not copy its rest at every token).
struct SqlRest {
  explicit SqlRest(const std::string& t) : text(t) {}
  std::string text;
  size_t at = 0;    // the first byte not read
  size_t last = 0;  // where the token read last began
  size_t lastEnd = 0;  // and where it ended (last for the end of the text)
  // Where a quoted literal or a [name] without its closing mark began
  // (npos: none); such a token runs to the end of the text.
  size_t unclosed = std::string::npos;
  std::string Unread() const { return text.substr(at); }
};

// The next token of the rest (the empty token at the end of the text); the
// rest keeps what follows it. Brackets of a [name] are dropped; a quoted
// literal keeps its quotes, a doubled quote inside standing for one.
std::string SqlNextToken(SqlRest& rest);
// Gives the token read last back, so that it is read again.
void SqlGiveBack(SqlRest& rest);
// The reader does not understand the token it read last: error 200
// "Unexpected 'TOKEN' at position N", or "Unexpected end of statement at
// position N" when the text had ended; N counts characters (of a UTF-8
// text; else bytes) from 1. Always false.
bool SqlUnexpected(const SqlRest& rest, SqlError* error);
// The statement has been read: true when nothing but separators is left
// and no literal or [name] lacks its closing mark; else false with
// SqlUnexpected's error (200 "Unclosed quote at position N", "Unclosed '['
// at position N" for a missing mark).
bool SqlExpectEnd(SqlRest& rest, SqlError* error);
// A name of a table or column: a letter or a byte above 0x80 first, then
// letters, digits, "#", "_", blanks and bytes above 0x80.
bool SqlIsIdentifier(const std::string& token);
// An unsigned run of digits.
bool SqlIsNumber(const std::string& token);
// A number written as a value: an optional sign, digits with at most one
// point among or after them, or a point and digits ("5", "-2.5", "+3",
// "5.", ".5"). Not "-", "1.2.3" or "1e5" (which reads as "1", "e5").
bool SqlIsNumberLiteral(const std::string& token);
// Whether the token is the reserved term (ASCII letters compared without
// case).
bool SqlIsTerm(const std::string& token, const char* term);
// Whether two names of tables or columns are the same (without case, as
// the engines compare them).
bool SqlSameName(const std::string& a, const std::string& b);
