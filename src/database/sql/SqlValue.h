// One value of a result row as the engines hand it out (ColumnValue): the
// type code (database/engine/EngineRecords.h; 0 for no value) and its
// bytes, numbers in the machine's order, dates and times as big-endian
// 16-bit parts. The SQL front end compares such values with the texts of a
// condition through the evaluator the built-in engine's filter uses
// (database/engine/ValueCompare.h), so that evaluating a whole WHERE clause
// over a joined row keeps what the engine's filters of the single tables
// keep.
#pragma once
#include <stdint.h>

#include <string>

#include "database/engine/BoundCondition.h"
#include "database/engine/EngineRecords.h"
#include "database/engine/ValueCompare.h"
#include "database/engine/ValueBytes.h"

struct SqlValue {
  uint8_t type = kDbTypeNull;
  std::string bytes;
  bool IsNull() const { return type == kDbTypeNull; }
};

// A value's type and bytes where they already lie (in a row record, say),
// for reading and comparing without a copy.
struct SqlValueRef {
  uint8_t type = kDbTypeNull;
  const char* data = nullptr;
  size_t size = 0;
  // Handed out by a row source that holds something for it (a pinned
  // block, a BLOB's bytes) until its ReleaseValueRef.
  bool held = false;
};

// The value's type and bytes where the value holds them (valid while it
// is unchanged).
inline SqlValueRef SqlRefOf(const SqlValue& v) {
  SqlValueRef ref;
  ref.type = v.type;
  ref.data = v.bytes.data();
  ref.size = v.bytes.size();
  return ref;
}

// The value of the column in an engine cursor's current row, taken with
// ColumnValue and handed back with ReleaseValue at once (a string record,
// type 18, becomes text). No value without ColumnValue.
SqlValue SqlReadValue(CursorCallbackTable* table, void* cursor, int32_t column);
// The value of bytes as ColumnValue hands them out (copied).
SqlValue SqlValueFromBytes(uint8_t type, const void* data, int32_t length);
// The same value where the bytes lie, without a copy: the bytes of a value
// too short for its type are no value. Not for a string record (type 18),
// whose text is no bytes of its own.
inline SqlValueRef SqlRefFromBytes(uint8_t type, const void* data, int32_t length) {
  SqlValueRef ref;
  if (data && length > 0) {
    ref.data = static_cast<const char*>(data);
    ref.size = (size_t)length;
  }
  if (ref.size < DbTypeFixedBytes(type)) return SqlValueRef();
  ref.type = type;
  return ref;
}

// The number of a numeric value (2, 3, 6, 7); false for other types.
bool SqlValueNumber(const SqlValue& v, double* number);
// The value as the text a condition compares with: numbers exactly (a
// join's value read back gives the same number), dates "y-m-d", times
// "h:m:s", booleans "true"/"false"; empty for no value.
std::string SqlValueText(const SqlValue& v);

// Whether the value satisfies "column op text" with the function applied
// to a text column, as the engine's filter judges it (SqlSatisfies).
bool SqlValueSatisfies(const SqlValue& v, int32_t op, int32_t function, const std::string& text);
