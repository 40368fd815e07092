/*
 * Turns the value a cursor's column has in the current row into the dialect's text, number,
 * boolean, date or Variant. A read first checks that the cursor is open and not at EOF, then
 * prefers a pending edit unless told to ignore edits, and only then asks the engine.
 * ReadFieldValue copies the engine's bytes into a FieldValue for the EngineValue functions, while
 * the other readers convert the lent bytes in place where they can. Either way the work must be
 * done before ReleaseValue. NumberOfBytes and BooleanOfBytes serve both paths, so a copied and a
 * lent value convert by the same rules.
 */
#include "database/classes/FieldValue.h"
#include "database/classes/FieldValueLent.h"

#include <string.h>

#include "builtins/dates/Date.h"
#include "builtins/text/NumberText.h"
#include "database/engine/ValueBytes.h"
#include "database/sql/SqlFrontEnd.h"
#include "database/sql/SqlValue.h"
#include "objects/variants/VariantBoxes.h"
#include "support/strings/StringNumbers.h"

namespace {

// Types whose bytes are taken as characters just as they are. A string record is left out: its
// data is a string object, not characters, so it needs a branch of its own.
bool IsText(uint8_t type) {
  return type == kDbTypeBytes || type == kDbTypeText || type == kDbTypeBlob ||
         type == kDbTypeLongVarChar || type == kDbTypeLongVarBinary;
}

// Copies with memcpy since the bytes need not be aligned for T. No length is checked here, so Type
// must have accepted the value first.
template <typename T>
T Load(const FieldValue& v, size_t at = 0) {
  T value;
  memcpy(&value, v.bytes.data() + at, sizeof value);
  return value;
}

// The i-th big-endian 16-bit number of a date or time, read as signed.
int32_t Part(const FieldValue& v, int i) {
  // Part i starts at byte 2 * i, high byte first: 07 D4 gives 0x07D4, which is 2004.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(v.bytes.data()) + 2 * i;
  return (int16_t)(uint16_t)((p[0] << 8) | p[1]);
}

// For the two integer types only: whatever is not a SmallInt is read as four bytes.
int64_t Integer(const FieldValue& v) {
  return v.type == kDbTypeSmallInt ? Load<int16_t>(v) : Load<int32_t>(v);
}

double Number(const FieldValue& v) {
  return v.type == kDbTypeFloat ? (double)Load<float>(v) : Load<double>(v);
}

// What ultoa gives ("%ld"), without a formatted print: every integer
// value read as text comes here.
string IntegerText(int32_t value) {
  // The longest text, -2147483648, takes 11 characters; the string is made from a length, so no
  // terminator is needed.
  char text[12];
  char* end = text + sizeof text;
  char* p = end;
  // The sign is dropped in unsigned arithmetic, so -2147483648 becomes 2147483648, which an
  // int32_t could not hold.
  uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
  do {
    *--p = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) *--p = '-';
  return string(p, (int32_t)(end - p), kEncodingASCII);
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

// first is the index of the hour: 0 in a time, 3 in a timestamp, where the three date parts come
// before it.
string TimeOnly(const FieldValue& v, int first) {
  return TwoDigits(Part(v, first)) + string(":") + TwoDigits(Part(v, first + 1)) + string(":") +
         TwoDigits(Part(v, first + 2));
}

// The type with its bytes checked: a value too short for its type is none.
uint8_t Type(const FieldValue& v) {
  // A pending edit or an empty FieldValue counts as null too, so the conversions that switch on
  // this type need no check of their own.
  if (v.source != FieldValue::kEngine || v.bytes.size() < DbTypeFixedBytes(v.type)) return kDbTypeNull;
  return v.type;
}

// The result points into v and owns nothing, so v must outlive it.
ValueBytes BytesOf(const FieldValue& v) {
  return ValueBytes{Type(v), v.bytes.data(), v.bytes.size(), &v.text};
}

}  // namespace

// The type is checked already (Type): the bytes are as many as it needs.
double NumberOfBytes(const ValueBytes& v) {
  switch (v.type) {
    case kDbTypeSmallInt: return (double)LoadBytes<int16_t>(v);
    case kDbTypeInteger: return (double)LoadBytes<int32_t>(v);
    case kDbTypeFloat: return (double)LoadBytes<float>(v);
    case kDbTypeDouble: return LoadBytes<double>(v);
    case kDbTypeBoolean: return v.bytes[0] ? 1 : 0;
    case kDbTypeStringRecord: return ValCore(*v.text);
    default:
      return IsText(v.type) ? ValCore(string(v.bytes, (int32_t)v.size, kEncodingUnknown)) : 0;
  }
}

bool BooleanOfBytes(const ValueBytes& v) {
  switch (v.type) {
    case kDbTypeSmallInt: return LoadBytes<int16_t>(v) != 0;
    case kDbTypeInteger: return LoadBytes<int32_t>(v) != 0;
    case kDbTypeFloat: return !(LoadBytes<float>(v) == 0);  // NaN is true
    case kDbTypeDouble: return !(LoadBytes<double>(v) == 0);
    case kDbTypeBoolean: return v.bytes[0] != 0;
    // Text counts as true by its first letter alone, so "1" is false here although EditTextBoolean
    // takes it as true.
    default: return IsText(v.type) && v.size > 0 && (v.bytes[0] == 't' || v.bytes[0] == 'T');
  }
}

namespace {

// For a string record data is a stringStorage and length is ignored. For other types null data or
// a length of 0 or less leaves bytes empty, and Type then decides whether that is a value.
void FillEngineValue(FieldValue* v, void* data, uint8_t type, int32_t length) {
  v->source = FieldValue::kEngine;
  v->type = type;
  if (type == kDbTypeStringRecord) {
    string s(static_cast<stringStorage*>(data));
    v->text = s;
    if (!s.IsEmpty()) v->bytes.assign(s.CString(), (size_t)s.Length());
  } else if (data && length > 0) {
    v->bytes.assign(static_cast<const char*>(data), (size_t)length);
  }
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
  bool release = TakeFieldValue(t, cursor, column, &data, &type, &length);
  FillEngineValue(&v, data, type, length);
  // The copy in v is complete by now; after this call the engine's bytes may no longer be used.
  if (release && t->ReleaseValue) t->ReleaseValue(cursor->engineCursor);
  return v;
}

string ReadFieldText(DatabaseCursorObject* cursor, int32_t column) {
  CursorCallbackTable* t = OpenCursorTable(cursor);
  if (!t || cursor->eof || !t->ColumnValue) return EngineValueText(FieldValue());
  if (PendingEdit* edit = FindPendingEdit(cursor, column)) return string(edit->value);
  void* data = nullptr;
  uint8_t type = 0;
  int32_t length = 0;
  bool release = TakeFieldValue(t, cursor, column, &data, &type, &length);
  // Numbers and texts straight from the engine's bytes; the rest as
  // EngineValueText converts a copy.
  uint32_t n = data && length > 0 ? (uint32_t)length : 0;
  // Points at an empty literal when there are no bytes, so the string below is not built from a
  // null pointer.
  const char* bytes = n ? static_cast<const char*>(data) : "";
  string text;
  // An integer with too few bytes fails this test and ends in the last branch, where Type makes it
  // null and the text empty.
  if (type != kDbTypeStringRecord && n >= DbTypeFixedBytes(type) &&
      (type == kDbTypeSmallInt || type == kDbTypeInteger)) {
    int32_t value;
    if (type == kDbTypeSmallInt) {
      int16_t small;
      memcpy(&small, bytes, sizeof small);
      value = small;
    } else {
      memcpy(&value, bytes, sizeof value);
    }
    text = IntegerText(value);
  } else if (type != kDbTypeStringRecord && IsText(type) && n >= DbTypeFixedBytes(type)) {
    text = string(bytes, (int32_t)n, kEncodingUnknown);
  } else {
    FieldValue v;
    FillEngineValue(&v, data, type, length);
    text = EngineValueText(v);
  }
  if (release && t->ReleaseValue) t->ReleaseValue(cursor->engineCursor);
  return text;
}



double ReadFieldDouble(DatabaseCursorObject* cursor, int32_t column) {
  return ReadLentDouble(cursor, column);
}

int32_t ReadFieldInteger(DatabaseCursorObject* cursor, int32_t column) {
  return ReadLentInteger(cursor, column);
}

bool ReadFieldBoolean(DatabaseCursorObject* cursor, int32_t column) {
  return ReadLent<bool>(cursor, column, EditTextBoolean, BooleanOfBytes);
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
    case kDbTypeInteger: return IntegerText((int32_t)Integer(v));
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

double EngineValueDouble(const FieldValue& v) { return NumberOfBytes(BytesOf(v)); }

bool EngineValueBoolean(const FieldValue& v) { return BooleanOfBytes(BytesOf(v)); }

RuntimeObject* EngineValueDate(const FieldValue& v) {
  switch (Type(v)) {
    case kDbTypeDate: return DateNewFromFields(Part(v, 0), Part(v, 1), Part(v, 2), 0, 0, 0);
    // A time alone is set on day 1 of month 1 of year 1, unlike in EngineValueVariant, which
    // passes 0 for the date parts.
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

// Of the types IsText accepts, only kDbTypeBytes is refused.
bool EngineValueIsPictureData(const FieldValue& v) {
  uint8_t type = Type(v);
  return type == kDbTypeText || type == kDbTypeBlob || type == kDbTypeLongVarChar ||
         type == kDbTypeLongVarBinary;
}

bool EditTextBoolean(const string& text) {
  const char* c = text.CString();
  if (c[0] == 't' || c[0] == 'T') return true;
  // Reached by text such as "12", which is true, or "0", which is false; the number becomes an
  // integer before the test.
  return RuntimeFloatToInt(ValCore(text)) != 0;
}
