// The SQL front end reads statement text one token at a time: each parser
// holds the unread rest of the statement and cuts the next token off its
// front with SqlNextToken; a token read one too many is given back in
// front of the rest. Tokens carry no kind: callers recognise reserved
// terms by their text, without regard to case.
#pragma once
#include <string>

// The next token of the rest (the empty token at the end of the text); the
// rest keeps what follows it. Brackets of a [name] are dropped; a quoted
// literal keeps its quotes, a doubled quote inside standing for one.
std::string SqlNextToken(std::string& rest);
// Puts a token back in front of the rest, so that it is read again.
void SqlGiveBack(std::string& rest, const std::string& token);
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
