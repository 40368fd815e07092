#include "database/sql/SqlTokenizer.h"

#include <strings.h>

#include "support/strings/String.h"

namespace {

// Control characters, the blank and every byte from 0x80 on separate
// tokens.
bool IsSeparator(unsigned char c) { return (signed char)c <= 32; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool EndsBareToken(unsigned char c) {
  switch (c) {
    case '(': case ')': case ',': case '<': case '>': case '=': case '.': return true;
    default: return IsSeparator(c);
  }
}

// A literal in the quote q starting at text[start]: its content with
// doubled quotes made single, enclosed in q again.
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
  *end = text.size();
  return token + q;
}

}  // namespace

std::string SqlNextToken(SqlRest& rest) {
  const std::string& text = rest.text;
  size_t start = rest.at;
  while (start < text.size() && IsSeparator((unsigned char)text[start])) start++;
  rest.at = rest.last = start;
  if (start >= text.size()) return std::string();
  unsigned char c = (unsigned char)text[start];
  size_t end = start + 1;
  std::string token;
  switch (c) {
    case '<':
      if (end < text.size() && (text[end] == '=' || text[end] == '>')) end++;
      token = text.substr(start, end - start);
      break;
    case '>':
      if (end < text.size() && text[end] == '=') end++;
      token = text.substr(start, end - start);
      break;
    case '(': case ')': case ',': case '.': case '=':
      token = text.substr(start, 1);
      break;
    case '[': {
      size_t close = text.find(']', start + 1);
      token = text.substr(start + 1, close == std::string::npos ? std::string::npos
                                                                : close - start - 1);
      end = close == std::string::npos ? text.size() : close + 1;
      break;
    }
    case '\'': case '"':
      token = Quoted(text, start, (char)c, &end);
      break;
    default:
      if (IsDigit(c) || c == '-') {
        while (end < text.size() && (IsDigit((unsigned char)text[end]) || text[end] == '.')) end++;
      } else {
        while (end < text.size() && !EndsBareToken((unsigned char)text[end])) end++;
      }
      token = text.substr(start, end - start);
  }
  rest.at = end;
  return token;
}

void SqlGiveBack(SqlRest& rest) { rest.at = rest.last; }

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

bool SqlIsTerm(const std::string& token, const char* term) {
  return strcasecmp(token.c_str(), term) == 0 && token.find('\0') == std::string::npos;
}

bool SqlSameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  if (strncasecmp(a.data(), b.data(), a.size()) == 0) return true;
  // ASCII names fold as strncasecmp folds them: only others need the
  // runtime's comparison (a join binds its tables by name for each row).
  bool ascii = true;
  for (size_t i = 0; i < a.size() && ascii; i++) ascii = (unsigned char)(a[i] | b[i]) < 0x80;
  if (ascii) return false;
  return string(a.data(), (int32_t)a.size()).Compare(string(b.data(), (int32_t)b.size())) == 0;
}
