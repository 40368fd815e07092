#include "database/sql/SqlTokenizer.h"

#include <glib.h>

#include "support/strings/String.h"

namespace {

// Control characters, the blank and every byte from 0x80 on separate
// tokens.
bool IsSeparator(unsigned char c) { return (signed char)c <= 32; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool EndsBareToken(unsigned char c) {
  switch (c) {
    case '(': case ')': case ',': case '<': case '>': case '=': case '.': return true;
    default: return IsSeparator(c);
  }
}

// A literal in the quote q starting at text[start]: its content with
// doubled quotes made single, enclosed in q again. *end is npos when the
// closing quote is missing (the literal then takes the rest).
std::string Quoted(const std::string& text, size_t start, char q, size_t* end) {
  std::string token(1, q);
  size_t i = start + 1;
  while (i < text.size()) {
    if (text[i] == q) {
      if (i + 1 < text.size() && text[i + 1] == q) {
        token += q;
        i += 2;
        continue;
      }
      *end = i + 1;
      return token + q;
    }
    token += text[i++];
  }
  *end = std::string::npos;
  return token + q;
}

// Whether the text is UTF-8, and the characters of its first n bytes. A
// NUL counts as a character like any control character (GLib's
// validation refuses it, so the runs between NULs are validated).
bool IsUtf8(const std::string& text) {
  for (size_t at = 0; at <= text.size();) {
    size_t nul = text.find('\0', at);
    if (nul == std::string::npos) nul = text.size();
    if (!g_utf8_validate(text.data() + at, (gssize)(nul - at), nullptr)) return false;
    at = nul + 1;
  }
  return true;
}
size_t Characters(const std::string& utf8, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < n && i < utf8.size(); i++) count += ((unsigned char)utf8[i] & 0xC0) != 0x80;
  return count;
}

// Characters (of a UTF-8 text; else bytes) before byte n, counted from 1.
size_t Position(const std::string& text, size_t n) {
  return (IsUtf8(text) ? Characters(text, n) : n) + 1;
}

// A token as the message shows it: as written, cut after 40 characters.
std::string Shown(const std::string& text, size_t from, size_t to) {
  std::string token = text.substr(from, to - from);
  const size_t kMost = 40;
  if (IsUtf8(token)) {
    if (Characters(token, token.size()) <= kMost) return token;
    return token.substr(0, (size_t)(g_utf8_offset_to_pointer(token.data(), kMost) - token.data())) +
           "...";
  }
  return token.size() <= kMost ? token : token.substr(0, kMost) + "...";
}

}  // namespace

std::string SqlNextToken(SqlRest& rest) {
  const std::string& text = rest.text;
  size_t start = rest.at;
  while (start < text.size() && IsSeparator((unsigned char)text[start])) start++;
  rest.at = rest.last = rest.lastEnd = start;
  if (start >= text.size()) return std::string();
  unsigned char c = (unsigned char)text[start];
  size_t end = start + 1;
  std::string token;
  switch (c) {
    case '<':
      if (end < text.size() && (text[end] == '=' || text[end] == '>')) end++;
      break;
    case '>':
      if (end < text.size() && text[end] == '=') end++;
      break;
    case '(': case ')': case ',': case '.': case '=':
      break;
    case '[': {
      size_t close = text.find(']', start + 1);
      token = text.substr(start + 1, close == std::string::npos ? std::string::npos
                                                                : close - start - 1);
      end = close == std::string::npos ? text.size() : close + 1;
      if (close == std::string::npos && rest.unclosed == std::string::npos) rest.unclosed = start;
      rest.at = rest.lastEnd = end;
      return token;
    }
    case '\'': case '"':
      token = Quoted(text, start, (char)c, &end);
      if (end == std::string::npos) {
        end = text.size();
        if (rest.unclosed == std::string::npos) rest.unclosed = start;
      }
      rest.at = rest.lastEnd = end;
      return token;
    default:
      if (IsDigit(c) || c == '-') {
        while (end < text.size() && (IsDigit((unsigned char)text[end]) || text[end] == '.')) end++;
      } else {
        while (end < text.size() && !EndsBareToken((unsigned char)text[end])) end++;
      }
  }
  // Every other token is the text as written, made once.
  rest.at = rest.lastEnd = end;
  return std::string(text.data() + start, end - start);
}

void SqlGiveBack(SqlRest& rest) { rest.at = rest.last; }

bool SqlUnexpected(const SqlRest& rest, SqlError* error) {
  std::string at = " at position " + std::to_string(Position(rest.text, rest.last));
  if (rest.lastEnd <= rest.last) return error->Set(200, "Unexpected end of statement" + at);
  return error->Set(200, "Unexpected '" + Shown(rest.text, rest.last, rest.lastEnd) + "'" + at);
}

bool SqlExpectEnd(SqlRest& rest, SqlError* error) {
  bool more = !SqlNextToken(rest).empty();
  if (rest.unclosed == std::string::npos) return !more || SqlUnexpected(rest, error);
  std::string mark = rest.text[rest.unclosed] == '[' ? "'['" : "quote";
  return error->Set(200, "Unclosed " + mark + " at position " +
                             std::to_string(Position(rest.text, rest.unclosed)));
}

bool SqlIsIdentifier(const std::string& token) {
  if (token.empty()) return false;
  unsigned char first = (unsigned char)token[0];
  if (!IsLetter(first) && first <= 0x80) return false;
  for (size_t i = 1; i < token.size(); i++) {
    unsigned char c = (unsigned char)token[i];
    if (!IsLetter(c) && !IsDigit(c) && c != '#' && c != '_' && c != ' ' && c <= 0x80) return false;
  }
  return true;
}

bool SqlIsNumber(const std::string& token) {
  if (token.empty()) return false;
  for (unsigned char c : token)
    if (!IsDigit(c)) return false;
  return true;
}

bool SqlIsNumberLiteral(const std::string& token) {
  size_t i = token.size() > 1 && (token[0] == '-' || token[0] == '+') ? 1 : 0;
  bool digits = false, point = false;
  for (; i < token.size(); i++) {
    if (IsDigit((unsigned char)token[i])) digits = true;
    else if (token[i] == '.' && !point) point = true;
    else return false;
  }
  return digits;
}

// Every statement asks this of most of its tokens, against several terms:
// the terms' ASCII letters are folded here, without the locale's tables.
bool SqlIsTerm(const std::string& token, const char* term) {
  const char* t = token.data();
  size_t n = token.size();
  for (size_t i = 0; i < n; i++)
    if (!term[i] || FoldAscii((unsigned char)t[i]) != FoldAscii((unsigned char)term[i]))
      return false;
  return !term[n];
}

namespace {

// Names of the same length that differ once their ASCII letters are
// folded: only those with other bytes need the runtime's comparison (a
// join binds its tables by name for each row). Apart, so that the usual
// answer is reached without this one's frame.
__attribute__((noinline)) bool SameNameBeyondAscii(const std::string& a, const std::string& b) {
  bool ascii = true;
  for (size_t i = 0; i < a.size() && ascii; i++) ascii = (unsigned char)(a[i] | b[i]) < 0x80;
  if (ascii) return false;
  return string(a.data(), (int32_t)a.size()).Compare(string(b.data(), (int32_t)b.size())) == 0;
}

}  // namespace

bool SqlSameName(const std::string& a, const std::string& b) {
  size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  for (size_t i = 0; i < n; i++)
    if (FoldAscii((unsigned char)x[i]) != FoldAscii((unsigned char)y[i]))
      return SameNameBeyondAscii(a, b);
  return true;
}
