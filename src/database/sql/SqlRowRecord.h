// A result row as one record, the form in which the sort holds its rows in
// memory and keeps its runs on disk: the length of the rest as a 32-bit
// value, then for each column in order its type as a 16-bit value, its
// length as a 32-bit value, then its bytes (all in the machine's order: a
// record never outlives the process that wrote it).
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "database/sql/SqlValue.h"

typedef std::vector<SqlValue> SqlRow;

// The bytes of a record's head, before its columns.
const int32_t kSqlRowRecordHead = 4;
// The bytes before each column's own.
const int32_t kSqlRowRecordColumnHead = 6;

// The bytes the value takes in a record.
inline size_t SqlRecordValueBytes(const SqlValue& v) {
  return kSqlRowRecordColumnHead + v.bytes.size();
}
// Writes the value's column at at, which has SqlRecordValueBytes of room.
inline void SqlPutRecordValue(char* at, const SqlValue& v) {
  int16_t type = v.type;
  int32_t length = (int32_t)v.bytes.size();
  __builtin_memcpy(at, &type, 2);
  __builtin_memcpy(at + 2, &length, 4);
  if (length) __builtin_memcpy(at + kSqlRowRecordColumnHead, v.bytes.data(), (size_t)length);
}
// The same for a value where it lies.
inline void SqlPutRecordValue(char* at, const SqlValueRef& v) {
  int16_t type = v.type;
  int32_t length = (int32_t)v.size;
  __builtin_memcpy(at, &type, 2);
  __builtin_memcpy(at + 2, &length, 4);
  if (length) __builtin_memcpy(at + kSqlRowRecordColumnHead, v.data, (size_t)length);
}
// Writes the head of a record whose columns take rest bytes.
inline void SqlPutRecordHead(char* record, int32_t rest) { __builtin_memcpy(record, &rest, 4); }

// The length of the rest of the record that starts at record (its head).
inline int32_t SqlRowRecordRest(const char* record) {
  int32_t rest;
  __builtin_memcpy(&rest, record, 4);
  return rest;
}
// Whether the size bytes at record are one whole record of columnCount
// columns (read from a file, before its values are looked at).
bool SqlCheckRowRecord(const char* record, int32_t size, int32_t columnCount);
// Column i of a checked record (0 <= i < its column count).
inline SqlValueRef SqlRowRecordValue(const char* record, int32_t i) {
  const char* at = record + kSqlRowRecordHead;
  for (;;) {
    int16_t type;
    int32_t length;
    __builtin_memcpy(&type, at, 2);
    __builtin_memcpy(&length, at + 2, 4);
    if (i-- == 0) {
      SqlValueRef v;
      v.type = (uint8_t)type;
      v.data = at + kSqlRowRecordColumnHead;
      v.size = (size_t)length;
      return v;
    }
    at += kSqlRowRecordColumnHead + length;
  }
}
// The value as a value of its own.
inline SqlValue SqlValueFromRef(const SqlValueRef& ref) {
  return SqlValue{ref.type, std::string(ref.data, ref.size)};
}
