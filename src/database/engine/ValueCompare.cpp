/*
 * Judges one decoded value against one literal in two steps. SqlLiteral::Read turns the literal's
 * text into the forms a comparison may need: number, truth, date and time. SqlSatisfies then picks
 * the form by the type of the value and leaves the operator to SqlCompareOp, or to LikeMatch for
 * patterns. Read must come first, with the type of the column or kDbTypeNull, because a date or
 * time it did not parse makes comparisons of that type false.
 */
#include "database/engine/ValueCompare.h"

#include <string.h>
#include <strings.h>

#include <vector>

#include "builtins/text/NumberText.h"
#include "database/engine/TextMatch.h"
#include "support/memory/CString.h"
#include "support/strings/String.h"

namespace {

std::string Trimmed(const string& text) {
  std::string s(text.IsEmpty() ? "" : text.CString(), (size_t)text.Length());
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// Empty fields are kept, so there is one part more than there are separators: "1--2" gives "1", ""
// and "2". ParseDate and ParseTime rely on this when they count fields.
std::vector<std::string> Split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    size_t next = s.find(separator, at);
    parts.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) return parts;
    at = next + 1;
  }
}

int Sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

// The literal's value as Val reads it; a whole number of a few digits (a
// join's value, mostly) without the general reading.
double LiteralNumber(const std::string& literal) {
  int32_t n = (int32_t)literal.size();
  const char* text = literal.c_str();
  int32_t at = n > 0 && text[0] == '-' ? 1 : 0;
  // Nine digits at most keep the int32_t sum below from overflowing: 999999999 fits, while ten
  // digits could pass 2147483647. An empty literal and a lone "-" have no digit and take the
  // general reading too.
  if (n - at < 1 || n - at > 9) return ValCore(string(text, n));
  int32_t value = 0;
  for (int32_t i = at; i < n; i++) {
    if (text[i] < '0' || text[i] > '9') return ValCore(string(text, n));
    value = value * 10 + (text[i] - '0');
  }
  return at ? -(double)value : (double)value;
}

bool CompareText(int32_t op, int32_t function, const char* bytes, size_t length,
                 const std::string& c) {
  std::string v(bytes ? bytes : "", length);
  if (function != kSqlNoFunction) v = SqlApplyFunction(v, function);
  if (op == kSqlLike || op == kSqlNotLike) {
    bool match = LikeMatch(v.data(), (int32_t)v.size(), c.data(), (int32_t)c.size());
    return op == kSqlLike ? match : !match;
  }
  // The bytes compare as unsigned, so in UTF-8 an accented letter sorts after "z".
  return SqlCompareOp(op, Sign(v.compare(c)), 0);
}

}  // namespace

bool ParseDate(const string& text, int16_t date[3]) {
  std::string s = Trimmed(text);
  s = s.substr(0, s.find(' '));
  std::vector<std::string> fields = Split(s, '-');
  // A wrong number of fields returns before date is written, so the caller's array keeps its old
  // content.
  if (fields.size() != 3) return false;
  for (int i = 0; i < 3; i++) date[i] = (int16_t)uatol(fields[i].c_str());
  return true;
}

bool ParseTime(const string& text, int16_t time[3]) {
  std::string s = Trimmed(text);
  size_t blank = s.find(' ');
  // "2024-05-06 07:08" leaves "07:08" here, and its absent second is stored as 0.
  if (blank != std::string::npos) s = s.substr(blank + 1);
  std::vector<std::string> fields = Split(s, ':');
  if (fields.size() < 2 || fields.size() > 3) return false;
  for (int i = 0; i < 3; i++)
    time[i] = i < (int)fields.size() ? (int16_t)uatol(fields[i].c_str()) : 0;
  return true;
}

bool SqlIsTextType(uint8_t type) {
  return type == kDbTypeBytes || type == kDbTypeText || type == kDbTypeBlob ||
         type == kDbTypeLongVarChar || type == kDbTypeLongVarBinary;
}

void SqlLiteral::Read(const std::string& literal, uint8_t columnType) {
  text = literal;
  number = LiteralNumber(literal);
  truth = strcasecmp(literal.c_str(), "true") == 0 ||
          (strcasecmp(literal.c_str(), "false") != 0 && number != 0);
  // The flags are cleared for a literal that is read into again: a failed parse leaves the old
  // parts in date and time, and only the flags tell that they do not count.
  hasDate = hasTime = false;
  bool any = columnType == kDbTypeNull;
  if (any || columnType == kDbTypeDate || columnType == kDbTypeTimeStamp ||
      columnType == kDbTypeTime) {
    string t(literal.data(), (int32_t)literal.size());
    if (columnType != kDbTypeTime) hasDate = ParseDate(t, date);
    if (columnType != kDbTypeDate) hasTime = ParseTime(t, time);
  }
}

std::string SqlApplyFunction(const std::string& value, int32_t function) {
  switch (function) {
    case kSqlUpper:
    case kSqlLower:
      return TextWithFunction(value, function);
    case kSqlTrim: {
      // Only blanks go, whereas Trimmed drops tabs and line ends as well.
      size_t first = value.find_first_not_of(' ');
      if (first == std::string::npos) return std::string();
      return value.substr(first, value.find_last_not_of(' ') - first + 1);
    }
    default:
      return value;
  }
}

bool SqlSatisfies(const SqlComparand& v, int32_t op, int32_t function, const SqlLiteral& c) {
  bool none = v.type == kDbTypeNull;
  if (op == kSqlIsNull) return none;
  if (op == kSqlIsNotNull) return !none;
  // NULL fails here for the negative operators too: neither kSqlNotEqual nor kSqlNotLike finds it.
  if (none || op < kSqlEqual || op > kSqlNotLike) return false;
  bool textual = op == kSqlLike || op == kSqlNotLike;
  switch (v.type) {
    case kDbTypeSmallInt:
    case kDbTypeInteger:
    case kDbTypeDouble:
      // The literal's whole value counts: a > 1.5 is not a > 1.
      return !textual && SqlCompareOp(op, v.number, c.number);
    case kDbTypeFloat:
      // A stored 0.1 widens to about 0.1000000015, which is not the double 0.1; taking the literal
      // through float gives both sides the same rounding.
      return !textual && SqlCompareOp(op, v.number, (double)(float)c.number);
    case kDbTypeDate:
    case kDbTypeTime:
    case kDbTypeTimeStamp: {
      if (textual) return false;
      if (v.type != kDbTypeTime && !c.hasDate) return false;
      // A timestamp needs both halves: against "2024-05-06" alone hasTime is false and no operator
      // holds, not even kSqlNotEqual.
      if (v.type != kDbTypeDate && !c.hasTime) return false;
      int16_t parts[6] = {c.date[0], c.date[1], c.date[2], c.time[0], c.time[1], c.time[2]};
      int first = v.type == kDbTypeTime ? 3 : 0;
      int count = v.type == kDbTypeTimeStamp ? 6 : 3;
      int order = 0;
      // The first part that differs decides: 2024-05-06 against 2024-06-01 stops at the month with
      // -1, so kSqlLess holds.
      for (int i = 0; i < count && order == 0; i++) order = Sign(v.parts[i] - parts[first + i]);
      return SqlCompareOp(op, order, 0);
    }
    case kDbTypeBoolean:
      return !textual && SqlCompareOp(op, (int)v.truth, (int)c.truth);
    default:
      return SqlIsTextType(v.type) && CompareText(op, function, v.text, v.length, c.text);
  }
}
