#include "database/classes/FieldValue.h"

#include <string.h>

#include "builtins/dates/Date.h"
#include "builtins/text/NumberText.h"
#include "database/engine/ValueBytes.h"
#include "objects/variants/VariantBoxes.h"
#include "support/strings/StringNumbers.h"

namespace {

bool IsText(uint8_t type) {
  return type == kDbTypeBytes || type == kDbTypeText || type == kDbTypeBlob ||
         type == kDbTypeLongVarChar || type == kDbTypeLongVarBinary;
}

template <typename T>
T Load(const FieldValue& v, size_t at = 0) {
  T value;
  memcpy(&value, v.bytes.data() + at, sizeof value);
  return value;
}

// The i-th big-endian 16-bit number of a date or time, read as signed.
int32_t Part(const FieldValue& v, int i) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(v.bytes.data()) + 2 * i;
  return (int16_t)(uint16_t)((p[0] << 8) | p[1]);
}

int64_t Integer(const FieldValue& v) {
  return v.type == kDbTypeSmallInt ? Load<int16_t>(v) : Load<int32_t>(v);
}

double Number(const FieldValue& v) {
  return v.type == kDbTypeFloat ? (double)Load<float>(v) : Load<double>(v);
}

string BytesText(const FieldValue& v) {
  return string(v.bytes.data(), (int32_t)v.bytes.size(), kEncodingUnknown);
}

// "0" and the number, cut to its last two characters ("05").
string TwoDigits(int32_t n) { return right(string("0") + ultoa(n), 2); }

string DateOnly(const FieldValue& v, int first) {
  return ultoa(Part(v, first)) + string("-") + TwoDigits(Part(v, first + 1)) + string("-") +
         TwoDigits(Part(v, first + 2));
}

string TimeOnly(const FieldValue& v, int first) {
  return TwoDigits(Part(v, first)) + string(":") + TwoDigits(Part(v, first + 1)) + string(":") +
         TwoDigits(Part(v, first + 2));
}

// The type with its bytes checked: a value too short for its type is none.
uint8_t Type(const FieldValue& v) {
  if (v.source != FieldValue::kEngine || v.bytes.size() < DbTypeFixedBytes(v.type)) return kDbTypeNull;
  return v.type;
}

}  // namespace

FieldValue ReadFieldValue(DatabaseCursorObject* cursor, int32_t column, bool withEdits) {
  FieldValue v;
  CursorCallbackTable* t = OpenCursorTable(cursor);
  if (!t || cursor->eof || !t->ColumnValue) return v;
  if (withEdits) {
    if (PendingEdit* edit = FindPendingEdit(cursor, column)) {
      v.source = FieldValue::kPending;
      v.text = string(edit->value);
      v.isNull = edit->value == nullptr;
      return v;
    }
  }
  void* data = nullptr;
  uint8_t type = 0;
  int32_t length = 0;
  t->ColumnValue(cursor->engineCursor, column, &data, &type, &length);
  v.source = FieldValue::kEngine;
  v.type = type;
  if (type == kDbTypeStringRecord) {
    string s(static_cast<stringStorage*>(data));
    v.text = s;
    if (!s.IsEmpty()) v.bytes.assign(s.CString(), (size_t)s.Length());
  } else if (data && length > 0) {
    v.bytes.assign(static_cast<const char*>(data), (size_t)length);
  }
  if (t->ReleaseValue) t->ReleaseValue(cursor->engineCursor);
  return v;
}

string EngineDateText(const FieldValue& v) {
  switch (Type(v)) {
    case kDbTypeDate: return DateOnly(v, 0);
    case kDbTypeTime: return TimeOnly(v, 0);
    case kDbTypeTimeStamp: return DateOnly(v, 0) + string(" ") + TimeOnly(v, 3);
    default: return string();
  }
}

string EngineValueText(const FieldValue& v) {
  uint8_t type = Type(v);
  switch (type) {
    case kDbTypeSmallInt:
    case kDbTypeInteger: return ultoa((int32_t)Integer(v));
    case kDbTypeFloat: return FormatNumber(Number(v), -1, 7);
    case kDbTypeDouble: return FormatNumber(Number(v), -1, 10);
    case kDbTypeDate:
    case kDbTypeTime:
    case kDbTypeTimeStamp: return EngineDateText(v);
    case kDbTypeBoolean: return string(v.bytes[0] ? "true" : "false");
    case kDbTypeStringRecord: return v.text;
    default: return IsText(type) ? BytesText(v) : string();
  }
}

double EngineValueDouble(const FieldValue& v) {
  uint8_t type = Type(v);
  switch (type) {
    case kDbTypeSmallInt:
    case kDbTypeInteger: return (double)Integer(v);
    case kDbTypeFloat:
    case kDbTypeDouble: return Number(v);
    case kDbTypeBoolean: return v.bytes[0] ? 1 : 0;
    case kDbTypeStringRecord: return ValCore(v.text);
    default: return IsText(type) ? ValCore(BytesText(v)) : 0;
  }
}

bool EngineValueBoolean(const FieldValue& v) {
  uint8_t type = Type(v);
  switch (type) {
    case kDbTypeSmallInt:
    case kDbTypeInteger: return Integer(v) != 0;
    case kDbTypeFloat:
    case kDbTypeDouble: return !(Number(v) == 0);  // NaN is true
    case kDbTypeBoolean: return v.bytes[0] != 0;
    default: return IsText(type) && !v.bytes.empty() && (v.bytes[0] == 't' || v.bytes[0] == 'T');
  }
}

RuntimeObject* EngineValueDate(const FieldValue& v) {
  switch (Type(v)) {
    case kDbTypeDate: return DateNewFromFields(Part(v, 0), Part(v, 1), Part(v, 2), 0, 0, 0);
    case kDbTypeTime: return DateNewFromFields(1, 1, 1, Part(v, 0), Part(v, 1), Part(v, 2));
    case kDbTypeTimeStamp:
      return DateNewFromFields(Part(v, 0), Part(v, 1), Part(v, 2), Part(v, 3), Part(v, 4),
                               Part(v, 5));
    default: return nullptr;
  }
}

RuntimeObject* EngineValueVariant(const FieldValue& v) {
  uint8_t type = Type(v);
  switch (type) {
    case kDbTypeSmallInt:
    case kDbTypeInteger: return intToVariant((int32_t)Integer(v));
    case kDbTypeFloat:
    case kDbTypeDouble: return doubleToVariant(Number(v));
    case kDbTypeDate:
    case kDbTypeTimeStamp: return EngineValueDate(v);
    // Only the time of the day: the date part stays unset.
    case kDbTypeTime: return DateNewFromFields(0, 0, 0, Part(v, 0), Part(v, 1), Part(v, 2));
    case kDbTypeBoolean: return booleanToVariant(v.bytes[0] != 0);
    case kDbTypeStringRecord: return stringToVariant(v.text.Storage());
    default: return IsText(type) ? stringToVariant(BytesText(v).Storage()) : nullptr;
  }
}

bool EngineValueIsPictureData(const FieldValue& v) {
  uint8_t type = Type(v);
  return type == kDbTypeText || type == kDbTypeBlob || type == kDbTypeLongVarChar ||
         type == kDbTypeLongVarBinary;
}

bool EditTextBoolean(const string& text) {
  const char* c = text.CString();
  if (c[0] == 't' || c[0] == 'T') return true;
  return RuntimeFloatToInt(ValCore(text)) != 0;
}
