/*
 * Splits declaration text into tokens, one per call, and hands back integer codes: a single
 * character stands for itself, while words, literals and compound operators get codes from 257 up.
 * SetText comes first; NextToken then calls ReadToken, which skips blanks and picks a reader by
 * the first character. The readers look ahead with GetChar, put back what they don't use with
 * UngetChar, and collect the token's spelling in one fixed buffer through Keep. That buffer and
 * the token bounds describe the last token read, so a caller must take what it needs before asking
 * for the next.
 */
#include "support/strings/DeclarationTokenizer.h"

#include <ctype.h>
#include <string.h>

#include "support/strings/StringMap.h"

namespace {

// Index i has the code 257 + i; the empty entry at 49 matches nothing.
const char* const kReservedNames[] = {
    "If", "Sub", "Function", "Until", "As", "Integer", "End", "Mod", "Dim", "Then",
    "Else", "While", "Wend", "String", "Raise", "For", "Exception", "Array", "Of", "Not",
    "Single", "Double", "GoTo", "And", "Or", "Nil", "Rem", "Next", "ElseIf", "To",
    "True", "False", "ByRef", "Boolean", "New", "Select", "Case", "Return", "Self", "Do",
    "Loop", "Exit", "Redim", "downto", "step", "color", "isa", "me", "#pragma", "",
    "ByVal", "Optional", "Const", "#if", "#else", "#endif", "Declare", "Private",
    "Protected", "Class", "Interface", "Implements", "Inherits", "Public", "Shared",
    "Namespace", "Module", "Static", "Event", "Handles", "Each", "In", "Catch", "Try",
    "Finally", "Super", "Lib", "Extends", "Assigns", "Call", "Is", "AddressOf", "Delegate",
    "ParamArray", "#ElseIf", "Object"};
constexpr int32_t kReservedCount = sizeof kReservedNames / sizeof kReservedNames[0];
// Token codes are built from positions in the table, so inserting or moving a name shifts the
// codes fixed in the header. This checks the count only, not the order.
static_assert(kReservedCount == 86, "reserved names 0 to 85");
constexpr int32_t kConstCode = kTokenReservedBase + 52;

const StringMap<int32_t>& ReservedNames() {
  // Built on first use and never deleted, so lookups made while the process is exiting still find
  // it.
  static StringMap<int32_t>* names = [] {
    StringMap<int32_t>* map = new StringMap<int32_t>(256);
    for (int32_t i = 0; i < kReservedCount; i++)
      if (kReservedNames[i][0]) map->AddEntry(string(kReservedNames[i]), kTokenReservedBase + i);
    return map;
  }();
  return *names;
}

bool IsIdentifierStart(int32_t c) { return isalpha(c) || c == '_' || c == '~' || c >= 128; }
// The 0 that marks the end of the text is in none of these classes, which is what stops the
// reading loops there. Bytes from 128 up count as letters, so a UTF-8 name stays in one piece.
bool IsIdentifierPart(int32_t c) { return isalnum(c) || c == '_' || c >= 128; }
bool IsDigitOfBase(int32_t c, int32_t base) {
  if (base == 16) return isxdigit(c) != 0;
  return c >= '0' && c < '0' + base;
}

}  // namespace

int32_t ReservedNameCode(const string& name) {
  // 0 can mean "not reserved" because real codes start at 257.
  int32_t code = 0;
  if (name.IsEmpty() || !ReservedNames().GetEntry(name, &code)) return 0;
  return code;
}

bool IsReservedName(const string& name) { return ReservedNameCode(name) != 0; }

bool AllHexadecimalDigits(const char* text, int32_t length) {
  if (!text) return false;
  for (int32_t i = 0; i < length; i++)
    if (!isxdigit((unsigned char)text[i])) return false;
  return true;
}

DeclarationTokenizer& TheDeclarationTokenizer() {
  static DeclarationTokenizer tokenizer;
  return tokenizer;
}

void DeclarationTokenizer::SetText(const char* text) {
  mText = text ? text : "";
  mLength = (int32_t)strlen(mText);
  mPosition = 0;
  mPushedToken = -1;
  mTokenStart = mTokenEnd = 0;
  mTokenLength = 0;
  mTokenText[0] = 0;
}

// Drops a pushed-back token too; otherwise NextToken would return it before the end.
void DeclarationTokenizer::ResetToEnd() {
  mPosition = mLength;
  mPushedToken = -1;
}

// Looks at the text after the last token read, even when that token has been pushed back.
bool DeclarationTokenizer::IsNextCharacterBlank() {
  int32_t c = GetChar();
  UngetChar(c);
  return c == ' ' || c == '\t';
}

// The end of the text reads as 0 as often as it is asked for.
int32_t DeclarationTokenizer::GetChar() {
  if (mPosition >= mLength) return 0;
  return (unsigned char)mText[mPosition++];
}

void DeclarationTokenizer::UngetChar(int32_t c) {
  // Reading the end did not advance the position, so putting back 0 must not move it, or the last
  // character would be read twice.
  if (c != 0 && mPosition > 0) mPosition--;
}

// Text beyond the buffer is dropped, the token itself still read whole.
void DeclarationTokenizer::Keep(int32_t c, int32_t limit) {
  // The default limit of 2047 leaves the last of the 2048 bytes for the terminating zero.
  if (mTokenLength < limit) mTokenText[mTokenLength++] = (char)c;
  mTokenText[mTokenLength] = 0;
}

int32_t DeclarationTokenizer::NextToken() {
  // Only the code is replayed; text and bounds are still those of the last token read. Since -1
  // also means "nothing pushed", pushing back kTokenEnd stores nothing, and the next read simply
  // meets the end again.
  if (mPushedToken != -1) {
    int32_t code = mPushedToken;
    mPushedToken = -1;
    return code;
  }
  int32_t code = ReadToken();
  if (code == kTokenComment) {
    ResetToEnd();
    code = kTokenEnd;
  }
  // Both replacements are shorter than the names they replace, so strcpy stays inside the buffer.
  // TokenStart and TokenEnd still span the spelling in the source.
  if (code == kTokenIdentifier) {
    if (string(mTokenText).Compare(string("DatabaseCursor")) == 0)
      strcpy(mTokenText, "RecordSet");
    else if (string(mTokenText).Compare(string("DatabaseCursorField")) == 0)
      strcpy(mTokenText, "DatabaseField");
  }
  mTokenEnd = mPosition;
  return code;
}

int32_t DeclarationTokenizer::ReadToken() {
  int32_t c = GetChar();
  while (c == ' ' || c == '\t') c = GetChar();
  // GetChar has already stepped past the first character, hence the 1. In "  As" the token starts
  // at 2 and ends at 4, one past its last character.
  mTokenStart = c ? mPosition - 1 : mPosition;
  mTokenLength = 0;
  mTokenText[0] = 0;
  if (c == 0) return kTokenEnd;
  if (IsIdentifierStart(c)) return ReadIdentifier(c);
  if (isdigit(c)) return ReadNumber(c);
  switch (c) {
    case '/': {
      int32_t d = GetChar();
      if (d == '/') return kTokenComment;
      UngetChar(d);
      return '/';
    }
    case '"':
      return ReadString();
    case '\'':
      return kTokenComment;
    case ':':
    case '>':
    case '<': {
      int32_t d = GetChar();
      if (c == ':' && d == '=') return kTokenAssign;
      if (c == '>' && d == '=') return kTokenGreaterEqual;
      if (c == '<' && d == '=') return kTokenLessEqual;
      if (c == '<' && d == '>') return kTokenNotEqual;
      UngetChar(d);
      return c;
    }
    case '.': {
      int32_t d = GetChar();
      if (d == '.') {
        int32_t e = GetChar();
        if (e == '.') return kTokenEllipsis;
        UngetChar(e);
        return kTokenRange;
      }
      UngetChar(d);
      // For ".5" the digit is back in the text and ReadNumber starts from the point.
      if (isdigit(d)) return ReadNumber(c);
      return '.';
    }
    case '&':
      return ReadAmpersand();
    case '#':
      return ReadDirective();
    default:
      return c;
  }
}

int32_t DeclarationTokenizer::ReadIdentifier(int32_t c) {
  Keep(c);
  for (c = GetChar(); IsIdentifierPart(c); c = GetChar()) Keep(c);
  UngetChar(c);
  int32_t code = ReservedNameCode(string(mTokenText));
  // Const has code 257 + 52 = 309, which callers never see: it becomes 307 here.
  if (code == kConstCode) return kTokenByVal;
  if (code >= kTokenReservedBase) return code;
  return kTokenIdentifier;
}

int32_t DeclarationTokenizer::ReadNumber(int32_t c) {
  bool isFloat = false;
  int32_t digits = 0;
  if (c != '.') {
    for (; isdigit(c); c = GetChar(), digits++) Keep(c);
  }
  if (c == '.') {
    int32_t d = GetChar();
    UngetChar(d);
    // A point belongs to the number only when a digit follows. "3.14" is a float, but "1..5" gives
    // the integer 1 and leaves both points for the range token.
    if (isdigit(d)) {
      isFloat = true;
      Keep(c);
      for (c = GetChar(); isdigit(c); c = GetChar()) Keep(c);
    }
  }
  if (c == 'e' || c == 'E') {
    int32_t sign = GetChar();
    int32_t first = sign;
    if (sign == '+' || sign == '-') first = GetChar();
    if (isdigit(first)) {
      // An exponent makes a float even without a point, as in "2e3".
      isFloat = true;
      Keep(c);
      if (sign != first) Keep(sign);
      for (c = first; isdigit(c); c = GetChar()) Keep(c);
    } else {
      UngetChar(first);
      if (sign != first) UngetChar(sign);
    }
  }
  UngetChar(c);
  if (isFloat) return kTokenFloat;
  // A plain integer must fit in 32 signed bits; longer ones are floats.
  if (digits > 10) return kTokenFloat;
  // With ten digits on both sides, text order equals numeric order: "2147483647" is still an
  // integer, "2147483648" a float.
  if (digits == 10 && strcmp(mTokenText, "2147483647") > 0) return kTokenFloat;
  return kTokenInteger;
}

int32_t DeclarationTokenizer::ReadString() {
  constexpr int32_t kStringLimit = kTokenTextSize - 2;
  for (;;) {
    int32_t c = GetChar();
    if (c == 0) return kTokenUnterminatedString;
    if (c == '"') {
      int32_t d = GetChar();
      // A doubled quote stands for one quote inside the string, so "a""b" is kept as a"b; any
      // other character after a quote ends the string and is put back.
      if (d != '"') {
        UngetChar(d);
        return kTokenString;
      }
    }
    Keep(c, kStringLimit);
  }
}

int32_t DeclarationTokenizer::ReadAmpersand() {
  int32_t letter = GetChar();
  int32_t upper = toupper(letter);
  int32_t base = upper == 'H' ? 16 : upper == 'O' ? 8 : upper == 'B' ? 2 : upper == 'C' ? 16 : 0;
  int32_t first = base ? GetChar() : 0;
  // Without a valid digit after the letter this is a plain ampersand: for "&b2", both the 2 and
  // the b go back.
  if (!base || !IsDigitOfBase(first, base)) {
    UngetChar(first);
    UngetChar(letter);
    return '&';
  }
  Keep('&');
  // The prefix is stored in upper case, so "&hff" gives the text "&Hff".
  Keep(upper);
  int32_t count = 0;
  int32_t c = first;
  for (; IsDigitOfBase(c, base); c = GetChar(), count++) Keep(c);
  UngetChar(c);
  // Up to six digits make a plain color; "&cFF0000" has six, "&c00FF0000" eight.
  if (upper == 'C') return count > 6 ? kTokenLongColor : kTokenColor;
  return kTokenInteger;
}

int32_t DeclarationTokenizer::ReadDirective() {
  Keep('#');
  int32_t c = GetChar();
  for (; isalnum(c) || c == '_'; c = GetChar()) Keep(c);
  UngetChar(c);
  // These codes must agree with the reserved table: "#if" is entry 53 there, and 257 + 53 = 310.
  static const struct {
    const char* name;
    int32_t code;
  } kDirectives[] = {{"#pragma", kTokenPragma},
                     {"#if", kTokenIf},
                     {"#elseif", kTokenElseIf},
                     {"#else", kTokenElse},
                     {"#endif", kTokenEndIf}};
  for (const auto& d : kDirectives)
    if (string(mTokenText).Compare(string(d.name)) == 0) return d.code;
  // An unknown word has already been consumed: "#foo" returns '#', with the whole word in the
  // token text.
  return '#';
}
