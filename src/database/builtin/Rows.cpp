/*
 * Moves rows between the store's key-ordered trees and typed buffers. An insert stamps the record,
 * derives its key, seeks that key in the table's tree and places the record at the cursor the seek
 * left. A read by key seeks the same way, then steps until the key changes, decoding each row into
 * slots before it calls back. Reading a single column works on a tree the caller has already
 * stepped. The tree's cursor carries the state between these calls, so seek, step, read and
 * release must keep their order.
 */
#include "database/builtin/Rows.h"

#include <string.h>

#include <string>

#include "database/builtin/BuiltinEngine.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Keys.h"
#include "database/store/RowRecord.h"
#include "database/store/Tree.h"

const char kQndbTreeMissing[] = "The database file is damaged: a table's rows are missing";

// The record stays the caller's to free, whether the insert succeeds or not. Refusals are tested
// in the order of the branches: a row that is both a duplicate and too long is reported as a
// duplicate.
bool AddRow(qndbEngine* engine, qndbFile* file, const string& table, uint8_t* record,
            uint32_t length, const uint8_t* keyColumns, uint32_t keyCount, bool unique,
            uint32_t* id) {
  qndbTree* tree = FindTableTree(file, table, nullptr, keyColumns, keyCount);
  if (!tree) return QndbStoreFailed(engine, kStoreDamaged, kQndbTreeMissing);
  qndb::StampRecord(record, QN_DB_LIVE, CurrentTransaction(file));
  uint32_t newId = NextRecordId(file);
  if (!newId) {
    delete tree;
    return QndbStoreFailed(engine, kStoreFull, "The database file has used every record id");
  }
  // Must be in the record before RecordKey runs, which takes the key from it when there are no key
  // columns.
  qndb::Store32(record + offsetof(DatabaseRowRecord, recordId), newId);
  std::string key;
  // Only a unique key asks whether a live row has it already, and a row
  // without key columns, whose key is its new id.
  bool duplicate = false;
  // Seek also leaves the cursor where InsertAtCursor will put the record, so nothing may move the
  // tree in between.
  bool ok = qndb::RecordKey(QN_DB_TAG_ROWS, record, length, keyColumns, keyCount, &key) &&
            tree->Seek(key, unique || keyCount == 0 ? &duplicate : nullptr);
  if (ok && unique && duplicate) {
    QndbSetError(engine, kQndbPrimaryKeyViolation, "Insert failed: primary key violation");
    ok = false;
  } else if (ok && duplicate && keyCount == 0) {
    // Without key columns the key is the new record id: a live row that
    // has it means the file handed an id out twice (its next id was
    // damaged); a second row of the id could not be told from the first.
    qndb::Damaged(file, "record id " + std::to_string(newId) + " is in use already");
    QndbStoreFailed(engine, kStoreDamaged, "The database file is damaged");
    ok = false;
  } else if (ok && length > kQndbLongestRow) {
    QndbSetError(engine, kQndbDataTooLong, "Insert failed: data too long");
    ok = false;
  } else if (ok) {
    ok = tree->InsertAtCursor(record, length);
    if (!ok)
      QndbStoreFailed(engine, kStoreDamaged,
                      "The database file is damaged: a row cannot be placed");
  } else {
    QndbStoreFailed(engine, kStoreDamaged, "The database file is damaged: a key cannot be read");
  }
  delete tree;
  if (ok && id) *id = newId;
  return ok;
}

namespace {

// The stored type decides the width, whatever the slot's: a smallint 0xFFFF gives -1 through the
// int16_t cast. Another type, or a length that does not fit the type, gives 0 and no error.
int32_t StoredInteger(const qndb::ColumnEntry& e) {
  if (e.type == QN_DB_TYPE_SMALLINT && e.length == 2) return (int16_t)qndb::Load16(e.value);
  if (e.type == QN_DB_TYPE_INTEGER && e.length == 4) return (int32_t)qndb::Load32(e.value);
  return 0;
}

// Writes the slot for each type it knows even when the entry is null or of another type, so that
// no value of the previous row survives in a buffer used again.
void FillSlot(uint8_t* slot, uint32_t type, const qndb::ColumnEntry* e) {
  switch (type) {
    case QN_DB_TYPE_SMALLINT: {
      // A stored integer 70000 (0x11170) becomes 4464 here.
      int16_t v = e ? (int16_t)StoredInteger(*e) : 0;
      memcpy(slot, &v, 2);
      return;
    }
    case QN_DB_TYPE_INTEGER:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY: {
      int32_t v = 0;
      if (e && type == QN_DB_TYPE_INTEGER) v = StoredInteger(*e);
      else if (e && e->type == type && e->length == 4) v = (int32_t)qndb::Load32(e->value);
      memcpy(slot, &v, 4);
      return;
    }
    case QN_DB_TYPE_TEXT:
    case QN_DB_TYPE_BINARY: {
      string* s = (string*)slot;
      if (e && (e->type == QN_DB_TYPE_TEXT || e->type == QN_DB_TYPE_BINARY))
        *s = string(e->value, (int32_t)e->length);
      else
        *s = string("");
      return;
    }
    case QN_DB_TYPE_FLOAT: {
      uint32_t bits = e && e->type == type && e->length == 4 ? qndb::Load32(e->value) : 0;
      memcpy(slot, &bits, 4);
      return;
    }
    case QN_DB_TYPE_DOUBLE: {
      uint64_t bits = 0;
      // The high word is stored first: 1.0 is read as 0x3FF00000, then 0.
      if (e && e->type == type && e->length == 8)
        bits = ((uint64_t)qndb::Load32(e->value) << 32) | qndb::Load32(e->value + 4);
      memcpy(slot, &bits, 8);
      return;
    }
    case QN_DB_TYPE_DATE:
    case QN_DB_TYPE_TIME:
      for (int i = 0; i < 3; i++) {
        int16_t v = e && e->type == type && e->length == 6 ? (int16_t)qndb::Load16(e->value + 2 * i) : 0;
        memcpy(slot + 2 * i, &v, 2);
      }
      return;
    case QN_DB_TYPE_BOOLEAN:
      *slot = e && e->type == type && e->length == 1 && e->value[0] ? 1 : 0;
      return;
    default:
      return;
  }
}

}  // namespace

// One buffer serves all the rows, so the callback must copy what it wants to keep. False can come
// after some rows were already called back.
bool ForEachRowWithKey(qndbFile* file, const string& table, const std::string& key, void* values,
                       const qndbValueDescriptor* descriptors, uint32_t count,
                       const qndbRowCallback& callback, const uint8_t* keyColumns,
                       uint32_t keyCount) {
  qndbTree* tree = FindTableTree(file, table, nullptr, keyColumns, keyCount);
  if (!tree) {
    if (file && StoreError(file).code == 0) qndb::Damaged(file, "a table's rows are missing");
    return false;
  }
  bool ok = tree->Seek(key, nullptr);
  // Rows come in key order from the seek's place: the first of another key
  // ends the rows of this one.
  while (ok && tree->StepMatching()) {
    std::string rowKey;
    if (!tree->CurrentKey(&rowKey)) {
      ok = false;
      break;
    }
    if (qndb::CompareKeys(rowKey, key) != 0) break;
    uint32_t length;
    const uint8_t* row = tree->CurrentRecord(&length);
    if (!row) {
      ok = false;
      break;
    }
    bool damaged = false;
    for (uint32_t i = 0; i < count && !damaged; i++) {
      qndb::ColumnEntry entry;
      bool found =
          qndb::FindColumn(row, length, (uint8_t)descriptors[i].column, &entry, &damaged);
      FillSlot((uint8_t*)values + descriptors[i].offset, descriptors[i].type,
               found ? &entry : nullptr);
    }
    // Released before the callback, which works from the filled slots alone. A damaged row is
    // released too, but not called back half filled.
    tree->ReleaseCurrent();
    if (damaged) {
      qndb::Damaged(file, "a row's values are not well formed");
      ok = false;
      break;
    }
    callback(values, descriptors, count);
  }
  // StepMatching ends the loop at the last row and on a failure alike; Failed tells the two apart.
  ok = ok && !tree->Failed();
  delete tree;
  return ok;
}

bool GetColumnOfCurrent(qndbTree* tree, uint32_t column, uint32_t* type, const void** value,
                        uint32_t* length) {
  // The next number read on this thread overwrites this one, so a caller copies it before asking
  // for another column.
  static thread_local uint8_t buffer[8];
  *type = 0;
  *value = nullptr;
  *length = 0;
  uint32_t n;
  const uint8_t* row = tree->CurrentRecord(&n);
  if (!row) return false;
  qndb::ColumnEntry e;
  bool damaged = false;
  if (!qndb::FindColumn(row, n, (uint8_t)column, &e, &damaged)) {
    // A missing entry is a NULL: the call succeeds with type 0, and the row stays pinned as it
    // does for a column that was found.
    if (!damaged) return true;
    // Entries that cannot be read before the column's: not a NULL.
    tree->ReleaseCurrent();
    qndb::Damaged(tree->File(), "a row's values are not well formed");
    return false;
  }
  *type = e.type;
  *length = e.length;
  *value = ColumnEntryValue(e, buffer);
  return true;
}

void ReleaseColumn(qndbTree* tree) { tree->ReleaseCurrent(); }
