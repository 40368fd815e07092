// A value of a field read from the engine's bytes where they lie (lent by
// ColumnValue until ReleaseValue), without a copy: the numbers compiled
// code reads for every value of every row, inline in the getters.
#pragma once
#include <stdint.h>
#include <string.h>

#include "database/classes/FieldValue.h"
#include "database/engine/ValueBytes.h"
#include "database/sql/SqlFrontEnd.h"
#include "database/sql/SqlResultValue.h"
#include "builtins/text/NumberText.h"

// An engine value's type and bytes where they lie: the copy a FieldValue
// holds, or the bytes ColumnValue lends until ReleaseValue, so that a
// number is read without copying them first. text: the string of a
// string record (18).
struct ValueBytes {
  uint8_t type;
  const char* bytes;
  size_t size;
  const string* text;
};

template <typename T>
inline T LoadBytes(const ValueBytes& v) {
  T value;
  memcpy(&value, v.bytes, sizeof value);
  return value;
}

// The number and the boolean of the bytes, whose type is checked already
// (a value too short for its type has none).
double NumberOfBytes(const ValueBytes& v);
bool BooleanOfBytes(const ValueBytes& v);

// ColumnValue of the cursor's table; a SQL result's value is read from its
// row without the calls in between. True when ReleaseValue must follow.
inline bool TakeFieldValue(CursorCallbackTable* t, DatabaseCursorObject* cursor, int32_t column,
                           void** data, uint8_t* type, int32_t* length) {
  const void* bytes;
  int32_t held = SqlResultValue(t, cursor->engineCursor, column, &bytes, type, length);
  if (held < 0) {
    t->ColumnValue(cursor->engineCursor, column, data, type, length);
    return true;
  }
  *data = const_cast<void*>(bytes);
  return held > 0;
}

// Reads the column's value of the current row with read: the pending
// edit's text with edit (unless none), else the engine's value while
// ColumnValue lends it, given back with ReleaseValue after. A string
// record is read from its string, as FillEngineValue holds it.
template <typename R, typename Edit, typename Read>
inline R ReadLent(DatabaseCursorObject* cursor, int32_t column, Edit edit, Read read) {
  CursorCallbackTable* t = OpenCursorTable(cursor);
  if (!t || cursor->eof || !t->ColumnValue) return read(ValueBytes{kDbTypeNull, "", 0, nullptr});
  if (PendingEdit* pending = FindPendingEdit(cursor, column)) return edit(string(pending->value));
  void* data = nullptr;
  uint8_t type = 0;
  int32_t length = 0;
  bool release = TakeFieldValue(t, cursor, column, &data, &type, &length);
  R result;
  if (type == kDbTypeStringRecord) {
    string text(static_cast<stringStorage*>(data));
    result = read(ValueBytes{type, text.CString(), (size_t)text.Length(), &text});
  } else {
    size_t n = data && length > 0 ? (size_t)length : 0;
    // A value too short for its type is none.
    if (n < DbTypeFixedBytes(type)) type = kDbTypeNull;
    result = read(ValueBytes{type, n ? static_cast<const char*>(data) : "", n, nullptr});
  }
  if (release && t->ReleaseValue) t->ReleaseValue(cursor->engineCursor);
  return result;
}

inline double EditTextNumber(const string& text) { return ValCore(text); }

// NumberOfBytes, a double column's own number read inline.
inline double DoubleOfBytes(const ValueBytes& v) {
  return v.type == kDbTypeDouble ? LoadBytes<double>(v) : NumberOfBytes(v);
}

// RuntimeFloatToInt of the number, which for an integer type is the
// integer itself: read without the double in between.
inline int32_t IntegerOfBytes(const ValueBytes& v) {
  if (v.type == kDbTypeInteger) return LoadBytes<int32_t>(v);
  if (v.type == kDbTypeSmallInt) return (int32_t)LoadBytes<int16_t>(v);
  return RuntimeFloatToInt(NumberOfBytes(v));
}
inline int32_t EditTextInteger(const string& text) { return RuntimeFloatToInt(ValCore(text)); }

// ReadFieldDouble and ReadFieldInteger.
inline double ReadLentDouble(DatabaseCursorObject* cursor, int32_t column) {
  return ReadLent<double>(cursor, column, EditTextNumber, DoubleOfBytes);
}
inline int32_t ReadLentInteger(DatabaseCursorObject* cursor, int32_t column) {
  return ReadLent<int32_t>(cursor, column, EditTextInteger, IntegerOfBytes);
}
