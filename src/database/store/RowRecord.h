// Reading the column entries of a row record. A row comes from the file,
// so every entry is checked against the record's end before it is used:
// a damaged row ends the walk with Damaged() set, never a read past it.
#pragma once
#include <stdint.h>

#include "database/store/BlockLayout.h"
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
inline bool FindColumn(const uint8_t* record, uint32_t length, uint8_t column,
                       ColumnEntry* entry, bool* damaged = nullptr);

// Every entry of the row is well formed and they end exactly at its end.
bool RowIsWellFormed(const uint8_t* record, uint32_t length);

// Inline: every column read of a scan walks a row's entries here.
inline RowReader::RowReader(const uint8_t* record, uint32_t length)
    : mRecord(record), mLength(length), mAt(QN_DB_ROW_RECORD_LENGTH) {
  if (!record || length < QN_DB_ROW_RECORD_LENGTH) mDamaged = true;
}

inline bool RowReader::Next(ColumnEntry* entry) {
  if (mDamaged || mAt >= mLength) return false;
  uint32_t left = mLength - mAt;
  if (left < QN_DB_COLUMN_ENTRY_HEAD) return mDamaged = true, false;
  const uint8_t* p = mRecord + mAt;
  int32_t width = FixedValueWidth(p[1]);
  uint32_t head = QN_DB_COLUMN_ENTRY_HEAD;
  uint32_t size;
  if (width < 0) return mDamaged = true, false;
  if (width == 0) {
    if (left < head + 4) return mDamaged = true, false;
    size = Load32(p + head);
    head += 4;
  } else {
    size = (uint32_t)width;
  }
  if (size > left - head) return mDamaged = true, false;
  entry->column = p[0];
  entry->type = p[1];
  entry->value = p + head;
  entry->length = size;
  mAt += head + size;
  return true;
}

inline bool FindColumn(const uint8_t* record, uint32_t length, uint8_t column,
                       ColumnEntry* entry, bool* damaged) {
  RowReader reader(record, length);
  ColumnEntry e;
  bool found = false;
  while (reader.Next(&e)) {
    if (e.column == column) {
      *entry = e;
      found = true;
      break;
    }
  }
  if (damaged) *damaged = reader.Damaged();
  return found;
}

}  // namespace qndb
