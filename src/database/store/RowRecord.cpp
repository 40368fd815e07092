#include "database/store/RowRecord.h"

#include "database/store/BlockLayout.h"

namespace qndb {

RowReader::RowReader(const uint8_t* record, uint32_t length)
    : mRecord(record), mLength(length), mAt(QN_DB_ROW_RECORD_LENGTH) {
  if (!record || length < QN_DB_ROW_RECORD_LENGTH) mDamaged = true;
}

bool RowReader::Next(ColumnEntry* entry) {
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

bool FindColumn(const uint8_t* record, uint32_t length, uint8_t column, ColumnEntry* entry,
                bool* damaged) {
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

bool RowIsWellFormed(const uint8_t* record, uint32_t length) {
  RowReader reader(record, length);
  ColumnEntry e;
  while (reader.Next(&e)) {
  }
  return !reader.Damaged();
}

}  // namespace qndb
