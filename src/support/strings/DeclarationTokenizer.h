// A scanner for text in the dialect's syntax. The runtime reads the member
// declarations that plug-ins register with it ("Function Sum(a As Integer)
// As Integer"); the token codes are shared with the dialect's compiler.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// Token codes.
enum DeclarationToken : int32_t {
  kTokenEnd = -1,           // end of text; a comment ends the text too
  kTokenReservedBase = 257,  // 257 + index of a reserved name
  kTokenComment = 283,       // Rem's own code
  kTokenIdentifier = 400,
  kTokenInteger = 401,
  kTokenString = 402,
  kTokenAssign = 403,        // :=
  kTokenGreaterEqual = 404,  // >=
  kTokenLessEqual = 405,     // <=
  kTokenNotEqual = 406,      // <>
  kTokenEllipsis = 407,      // ...
  kTokenRange = 408,         // ..
  kTokenFloat = 409,
  kTokenColor = 410,
  kTokenUnterminatedString = 601,
  kTokenLongColor = 602,
};

// Codes of the reserved names the declaration parser looks for.
enum : int32_t {
  kTokenSub = 258,
  kTokenFunction = 259,
  kTokenAs = 261,
  kTokenIntegerType = 262,
  kTokenStringType = 270,
  kTokenSingleType = 277,
  kTokenDoubleType = 278,
  kTokenByRef = 289,
  kTokenBooleanType = 290,
  kTokenColorType = 302,
  kTokenPragma = 305,
  kTokenByVal = 307,  // Const reads as ByVal
  kTokenIf = 310,
  kTokenElse = 311,
  kTokenEndIf = 312,
  kTokenExtends = 334,
  kTokenAssigns = 335,
  kTokenElseIf = 341,
  kTokenObjectType = 342,
};

class DeclarationTokenizer {
 public:
  static constexpr int32_t kTokenTextSize = 2048;

  // Starts on a zero-terminated text (not copied; it must outlive the scan).
  void SetText(const char* text);
  int32_t NextToken();
  // The next NextToken returns this code first.
  void UngetToken(int32_t code) { mPushedToken = code; }
  // The position in the text of the next character to be read.
  int32_t Position() const { return mPosition; }
  const char* TokenText() const { return mTokenText; }
  int32_t TokenStart() const { return mTokenStart; }
  int32_t TokenEnd() const { return mTokenEnd; }
  void ResetToEnd();
  // Reads one character and puts it back: is it a blank or a tab?
  bool IsNextCharacterBlank();

 private:
  int32_t GetChar();
  void UngetChar(int32_t c);
  void Keep(int32_t c, int32_t limit = kTokenTextSize - 1);
  int32_t ReadToken();
  int32_t ReadIdentifier(int32_t c);
  int32_t ReadNumber(int32_t c);
  int32_t ReadString();
  int32_t ReadAmpersand();
  int32_t ReadDirective();

  const char* mText = "";
  int32_t mLength = 0;
  int32_t mPosition = 0;
  int32_t mPushedToken = -1;
  int32_t mTokenStart = 0;
  int32_t mTokenEnd = 0;
  int32_t mTokenLength = 0;
  char mTokenText[kTokenTextSize] = {};
};

// The one tokenizer the runtime shares (not re-entrant).
DeclarationTokenizer& TheDeclarationTokenizer();

// The code of a reserved name (compared without case), or 0.
int32_t ReservedNameCode(const string& name);
bool IsReservedName(const string& name);
// Null text is false; a length of 0 is true.
bool AllHexadecimalDigits(const char* text, int32_t length);
