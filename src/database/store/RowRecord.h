// Reading the column entries of a row record. A row comes from the file,
// so every entry is checked against the record's end before it is used:
// a damaged row ends the walk with Damaged() set, never a read past it.
#pragma once
#include <stdint.h>

#include "database/store/DatabaseFileFormat.h"

namespace qndb {

// One column entry: the value's bytes as stored (big-endian numbers; for
// texts and byte strings the bytes after the length word).
struct ColumnEntry {
  uint8_t column = 0;
  uint8_t type = 0;
  const uint8_t* value = nullptr;
  uint32_t length = 0;
};

// The stored width of a value of a fixed-width type; 0 for the types whose
// value is a length word and bytes (5, 14), -1 for an unknown type.
inline int32_t FixedValueWidth(uint8_t type) {
  switch (type) {
    case QN_DB_TYPE_SMALLINT: return 2;
    case QN_DB_TYPE_INTEGER:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY:
    case QN_DB_TYPE_FLOAT: return 4;
    case QN_DB_TYPE_DOUBLE: return 8;
    case QN_DB_TYPE_DATE:
    case QN_DB_TYPE_TIME: return 6;
    case QN_DB_TYPE_BOOLEAN: return 1;
    case QN_DB_TYPE_TEXT:
    case QN_DB_TYPE_BINARY: return 0;
    default: return -1;
  }
}

class RowReader {
 public:
  // record: a whole row record of length bytes (head included).
  RowReader(const uint8_t* record, uint32_t length);
  // The next entry; false at the end of the record or at a damaged entry.
  bool Next(ColumnEntry* entry);
  bool Damaged() const { return mDamaged; }

 private:
  const uint8_t* mRecord;
  uint32_t mLength;
  uint32_t mAt;
  bool mDamaged = false;
};

// The first entry of the column; false when the row has none or is
// damaged before it (*damaged tells which, when given).
bool FindColumn(const uint8_t* record, uint32_t length, uint8_t column, ColumnEntry* entry,
                bool* damaged = nullptr);

// Every entry of the row is well formed and they end exactly at its end.
bool RowIsWellFormed(const uint8_t* record, uint32_t length);

}  // namespace qndb
