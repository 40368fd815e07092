#include "database/sql/SqlValue.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include "builtins/text/NumberText.h"
#include "database/builtin/Records.h"
#include "database/builtin/TextMatch.h"
#include "database/engine/ValueBytes.h"
#include "support/strings/String.h"

namespace {

int16_t Part(const SqlValue& v, int i) {
  const unsigned char* p = (const unsigned char*)v.bytes.data() + 2 * i;
  return (int16_t)(uint16_t)((p[0] << 8) | p[1]);
}

template <typename T>
bool Compare(int32_t op, T v, T c) {
  switch (op) {
    case kSqlEqual: return v == c;
    case kSqlLess: return v < c;
    case kSqlGreater: return v > c;
    case kSqlNotGreater: return v <= c;
    case kSqlNotLess: return v >= c;
    case kSqlNotEqual: return v != c;
    default: return false;
  }
}

int Sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

double Val(const std::string& text) { return ValCore(string(text.data(), (int32_t)text.size())); }

bool CompareText(int32_t op, int32_t function, std::string v, const std::string& c) {
  v = TextWithFunction(v, function);
  if (op == kSqlLike || op == kSqlNotLike) {
    bool match = LikeMatch(v.data(), (int32_t)v.size(), c.data(), (int32_t)c.size());
    return op == kSqlLike ? match : !match;
  }
  return Compare(op, Sign(v.compare(c)), 0);
}

// Dates and times by their parts (a timestamp's six against a date and a
// time in the text).
bool CompareParts(int32_t op, const SqlValue& v, const std::string& text) {
  string t(text.data(), (int32_t)text.size());
  int16_t c[6] = {0, 0, 0, 0, 0, 0};
  int first = v.type == kDbTypeTime ? 3 : 0;
  int count = v.type == kDbTypeTimeStamp ? 6 : 3;
  if (v.type != kDbTypeTime && !ParseDate(t, c)) return false;
  if (v.type != kDbTypeDate && !ParseTime(t, c + 3)) return false;
  int order = 0;
  for (int i = 0; i < count && order == 0; i++) order = Sign(Part(v, i) - c[first + i]);
  return Compare(op, order, 0);
}

}  // namespace

SqlValue SqlReadValue(CursorCallbackTable* table, void* cursor, int32_t column) {
  SqlValue v;
  if (!table || !cursor || !table->ColumnValue) return v;
  void* data = nullptr;
  uint8_t type = 0;
  int32_t length = 0;
  table->ColumnValue(cursor, column, &data, &type, &length);
  v.type = type;
  if (type == kDbTypeStringRecord) {
    string s(static_cast<stringStorage*>(data));
    v.type = kDbTypeText;
    if (!s.IsEmpty()) v.bytes.assign(s.CString(), (size_t)s.Length());
  } else if (data && length > 0) {
    v.bytes.assign(static_cast<const char*>(data), (size_t)length);
  }
  if (table->ReleaseValue) table->ReleaseValue(cursor);
  if (v.bytes.size() < DbTypeFixedBytes(v.type)) v = SqlValue();
  return v;
}

bool SqlIsTextType(uint8_t type) {
  return type == kDbTypeBytes || type == kDbTypeText || type == kDbTypeBlob ||
         type == kDbTypeLongVarChar || type == kDbTypeLongVarBinary;
}

bool SqlValueNumber(const SqlValue& v, double* number) {
  switch (v.type) {
    case kDbTypeSmallInt: {
      int16_t n;
      memcpy(&n, v.bytes.data(), 2);
      *number = n;
      return true;
    }
    case kDbTypeInteger: {
      int32_t n;
      memcpy(&n, v.bytes.data(), 4);
      *number = n;
      return true;
    }
    case kDbTypeFloat: {
      float f;
      memcpy(&f, v.bytes.data(), 4);
      *number = f;
      return true;
    }
    case kDbTypeDouble:
      memcpy(number, v.bytes.data(), 8);
      return true;
    default:
      return false;
  }
}

std::string SqlValueText(const SqlValue& v) {
  char text[64];
  double n;
  switch (v.type) {
    case kDbTypeSmallInt:
    case kDbTypeInteger:
      SqlValueNumber(v, &n);
      snprintf(text, sizeof text, "%.0f", n);
      return text;
    case kDbTypeFloat:
    case kDbTypeDouble:
      SqlValueNumber(v, &n);
      snprintf(text, sizeof text, "%.17g", n);
      return text;
    case kDbTypeDate:
    case kDbTypeTimeStamp:
      snprintf(text, sizeof text, "%d-%02d-%02d", Part(v, 0), Part(v, 1), Part(v, 2));
      if (v.type == kDbTypeDate) return text;
      snprintf(text + strlen(text), sizeof text - strlen(text), " %02d:%02d:%02d", Part(v, 3),
               Part(v, 4), Part(v, 5));
      return text;
    case kDbTypeTime:
      snprintf(text, sizeof text, "%02d:%02d:%02d", Part(v, 0), Part(v, 1), Part(v, 2));
      return text;
    case kDbTypeBoolean:
      return v.bytes[0] ? "true" : "false";
    default:
      return SqlIsTextType(v.type) ? v.bytes : std::string();
  }
}

bool SqlValueSatisfies(const SqlValue& v, int32_t op, int32_t function, const std::string& text) {
  if (op == kSqlIsNull) return v.IsNull();
  if (op == kSqlIsNotNull) return !v.IsNull();
  if (v.IsNull() || op < kSqlEqual || op > kSqlNotLike) return false;
  bool textual = op == kSqlLike || op == kSqlNotLike;
  double n;
  switch (v.type) {
    case kDbTypeSmallInt:
    case kDbTypeInteger:
    case kDbTypeDouble:
      SqlValueNumber(v, &n);
      return !textual && Compare(op, n, Val(text));
    case kDbTypeFloat:
      // The literal as the column's precision holds it: f = 0.1 finds 0.1.
      SqlValueNumber(v, &n);
      return !textual && Compare(op, n, (double)(float)Val(text));
    case kDbTypeDate:
    case kDbTypeTime:
    case kDbTypeTimeStamp:
      return !textual && CompareParts(op, v, text);
    case kDbTypeBoolean: {
      if (textual) return false;
      bool c = strcasecmp(text.c_str(), "true") == 0 ||
               (strcasecmp(text.c_str(), "false") != 0 && Val(text) != 0);
      return Compare(op, (int)(v.bytes[0] != 0), (int)c);
    }
    default:
      return SqlIsTextType(v.type) && CompareText(op, function, v.bytes, text);
  }
}
