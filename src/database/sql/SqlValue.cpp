/*
 * Copies what an engine's cursor hands out into values that own their bytes, then reads those as
 * numbers, as condition text or as one side of a comparison. SqlReadValue goes through
 * SqlValueFromBytes, whose length check lets the later readers copy fixed sizes without checking
 * again.
 */
#include "database/sql/SqlValue.h"

#include <stdio.h>
#include <string.h>

#include "database/engine/ValueBytes.h"
#include "support/strings/String.h"

namespace {

// High byte first whatever the machine: bytes 07 E8 give 2024. The caller sees to it that part i
// exists.
int16_t Part(const SqlValue& v, int i) {
  const unsigned char* p = (const unsigned char*)v.bytes.data() + 2 * i;
  return (int16_t)(uint16_t)((p[0] << 8) | p[1]);
}

}  // namespace

SqlValue SqlValueFromBytes(uint8_t type, const void* data, int32_t length) {
  SqlValue v;
  v.type = type;
  // Here data is the string's storage rather than characters, so length plays no part.
  if (type == kDbTypeStringRecord) {
    string s(static_cast<stringStorage*>(const_cast<void*>(data)));
    v.type = kDbTypeText;
    if (!s.IsEmpty()) v.bytes.assign(s.CString(), (size_t)s.Length());
  } else if (data && length > 0) {
    v.bytes.assign(static_cast<const char*>(data), (size_t)length);
  }
  // Too few bytes become null here, so that SqlValueNumber and Part do not read past the end.
  if (v.bytes.size() < DbTypeFixedBytes(v.type)) v = SqlValue();
  return v;
}

SqlValue SqlReadValue(CursorCallbackTable* table, void* cursor, int32_t column) {
  if (!table || !cursor || !table->ColumnValue) return SqlValue();
  void* data = nullptr;
  uint8_t type = 0;
  int32_t length = 0;
  table->ColumnValue(cursor, column, &data, &type, &length);
  SqlValue v = SqlValueFromBytes(type, data, length);
  // Only after the copy: data may lie in memory the cursor takes back.
  if (table->ReleaseValue) table->ReleaseValue(cursor);
  return v;
}

bool SqlValueNumber(const SqlValue& v, double* number) {
  switch (v.type) {
    case kDbTypeSmallInt: {
      int16_t n;
      // Copied because the string's bytes need not be aligned for a number.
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
      // A double holds every 32-bit integer exactly, so no digit is lost.
      snprintf(text, sizeof text, "%.0f", n);
      return text;
    case kDbTypeFloat:
    case kDbTypeDouble:
      SqlValueNumber(v, &n);
      // Seventeen significant digits bring back the same double: 0.1 becomes 0.10000000000000001.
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
  SqlComparand c;
  c.type = v.type;
  if (!SqlValueNumber(v, &c.number)) {
    switch (v.type) {
      case kDbTypeDate:
      case kDbTypeTime:
      case kDbTypeTimeStamp:
        // A timestamp has the three date parts, then the three time parts.
        for (int i = 0; i < (v.type == kDbTypeTimeStamp ? 6 : 3); i++) c.parts[i] = Part(v, i);
        break;
      case kDbTypeBoolean:
        c.truth = !v.bytes.empty() && v.bytes[0] != 0;
        break;
      default:
        // Points into v, which outlives the comparison; null comes here too, told apart by its
        // type.
        c.text = v.bytes.data();
        c.length = v.bytes.size();
        break;
    }
  }
  SqlLiteral literal;
  literal.Read(text, v.type);
  return SqlSatisfies(c, op, function, literal);
}
