// The common case of QndbCursorColumnValue, inline: a value of the row
// MoveNext kept, read by a caller that reads every value of every row (a
// result's field getters) without a call into the cursor per value.
#pragma once
#include <stdint.h>

#include "database/builtin/Rows.h"
#include "database/builtin/TableCursor.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Tree.h"

// QndbCursorChangeMark, inline (a join asks it for every row).
inline uint64_t QndbCursorKeptChangeMark(const qndbTableCursor* cursor) {
  const qndbFile* file = cursor->engine->file;
  return file ? (uint64_t)file->currentTransaction << 32 | file->nextRecordId : 0;
}

// What QndbCursorColumnValue hands out for result column i, when the kept
// row still stands (the tree where it was, no row of the file added or
// replaced since), the file has no error or rollback to deal with, nothing
// of a value before is held, and the entry is no BLOB and has its column's
// own type (or is missing: type 0). The row's check thus costs a few loads
// per value. False for everything else, which QndbCursorColumnValue then
// deals with: reading the tree, BLOBs, damage, the file's errors.
inline bool QndbCursorKeptValue(qndbTableCursor* cursor, int32_t i, const void** value,
                                uint8_t* type, int32_t* length) {
  if (!cursor->rowHeld || cursor->pinned || cursor->blob || !cursor->tree ||
      (uint32_t)i >= cursor->columns.size())
    return false;
  const qndbFile* file = cursor->engine->file;
  // QndbCursorChangeMark's two halves, compared as they are.
  if (!file || cursor->tree->Place() != cursor->rowPlace ||
      file->nextRecordId != (uint32_t)cursor->rowMark ||
      file->currentTransaction != (uint32_t)(cursor->rowMark >> 32))
    return false;
  if (file->error.code || !file->error.message.empty() || file->mustRollBack ||
      file->rollBackReason.code)
    return false;
  const qndbResultColumn& rc = cursor->columns[i];
  uint32_t column = (uint32_t)rc.index;
  if (cursor->rowSeen[column] != cursor->rowStamp) {
    *value = nullptr;
    *type = 0;
    *length = 0;
    return true;
  }
  uint8_t t = cursor->rowType[column];
  if (t != rc.type || t == QN_DB_TYPE_BINARY || t == QN_DB_TYPE_BLOB ||
      t == QN_DB_TYPE_LONG_BINARY || t == kDbTypeStringRecord)
    return false;
  qndb::ColumnEntry e;
  e.type = t;
  e.value = cursor->row.data() + cursor->rowAt[column];
  e.length = cursor->rowLength[column];
  *value = ColumnEntryValue(e, cursor->number);
  *type = t;
  *length = (int32_t)e.length;
  return true;
}
