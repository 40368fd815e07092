// A table cursor's walk: opening it, stepping to the rows its condition
// keeps (each row placed against the walk's bounds and tested here, beside
// the walk), their values, deleting the current row, and closing.
#include "database/builtin/TableCursor.h"

#include <string.h>

#include <utility>

#include "database/builtin/Blobs.h"
#include "database/builtin/LostTables.h"
#include "database/builtin/Records.h"
#include "database/builtin/Rows.h"
#include "database/builtin/Schema.h"
#include "database/builtin/TableCursorParts.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Keys.h"
#include "database/store/RowRecord.h"
#include "database/store/Tree.h"

using namespace qndb::cursor;

namespace {

// Whether a stored value's type code is its column's: a byte-string or
// BLOB column holds its BLOB's id under any of the three BLOB codes.
bool TypeFits(uint32_t stored, uint32_t column) {
  auto blob = [](uint32_t t) {
    return t == QN_DB_TYPE_BINARY || t == QN_DB_TYPE_BLOB || t == QN_DB_TYPE_LONG_BINARY;
  };
  return stored == column || (blob(stored) && blob(column));
}

const char kWrongType[] = "a row holds a value of another type than its column's";

uint64_t Load64(const uint8_t* p) {
  return ((uint64_t)qndb::Load32(p) << 32) | qndb::Load32(p + 4);
}

// The stored entry decoded for the comparisons (a BLOB's bytes read into
// *blob); false when its BLOB cannot be read.
bool DecodeEntry(qndbFile* file, const qndb::ColumnEntry& e, SqlComparand* v, std::string* blob) {
  v->type = e.type;
  switch (e.type) {
    case QN_DB_TYPE_SMALLINT: v->number = (int16_t)qndb::Load16(e.value); return true;
    case QN_DB_TYPE_INTEGER: v->number = (int32_t)qndb::Load32(e.value); return true;
    case QN_DB_TYPE_FLOAT: {
      uint32_t bits = qndb::Load32(e.value);
      float f;
      memcpy(&f, &bits, 4);
      v->number = f;
      return true;
    }
    case QN_DB_TYPE_DOUBLE: {
      uint64_t bits = Load64(e.value);
      memcpy(&v->number, &bits, 8);
      return true;
    }
    case QN_DB_TYPE_DATE:
    case QN_DB_TYPE_TIME:
      for (int i = 0; i < 3; i++) v->parts[i] = (int16_t)qndb::Load16(e.value + 2 * i);
      return true;
    case QN_DB_TYPE_BOOLEAN: v->truth = e.value[0] != 0; return true;
    case QN_DB_TYPE_BINARY:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY: {
      // A row holds a BLOB by its 4-byte id, nothing else.
      if (e.length != 4) {
        qndb::Damaged(file, "a BLOB value is not well formed");
        return false;
      }
      QN::Handle h = QndbReadBlob(file, qndb::Load32(e.value));
      if (!h) return false;
      blob->assign(*h, (size_t)QN::GetHandleSize(h));
      QN::DisposeHandle(h);
      v->text = blob->data();
      v->length = blob->size();
      return true;
    }
    default:
      break;
  }
  v->text = (const char*)e.value;
  v->length = e.length;
  return true;
}

bool CompareEntry(qndbFile* file, const qndbCondition* node, const qndb::ColumnEntry& e) {
  // A value of another type is damage (a row of another table's shape,
  // say), never a value to compare.
  if (!TypeFits(e.type, node->type)) {
    qndb::Damaged(file, kWrongType);
    return false;
  }
  // Whole numbers against the literal's value (as SqlSatisfies compares
  // them) without the general decoding: a scan's usual test.
  if (node->op < kSqlLike) {
    if (e.type == QN_DB_TYPE_INTEGER)
      return SqlCompareOp(node->op, (double)(int32_t)qndb::Load32(e.value), node->literal.number);
    if (e.type == QN_DB_TYPE_SMALLINT)
      return SqlCompareOp(node->op, (double)(int16_t)qndb::Load16(e.value), node->literal.number);
  }
  SqlComparand v;
  std::string blob;
  if (!DecodeEntry(file, e, &v, &blob)) return false;
  return SqlSatisfies(v, node->op, node->function, node->literal);
}

// The condition on a row record (null: no row, which no comparison keeps).
bool EvaluateOnRow(qndbFile* file, const uint8_t* row, uint32_t length,
                   const qndbCondition* node) {
  while (node && (node->op == kSqlAnd || node->op == kSqlOr)) {
    bool left = EvaluateOnRow(file, row, length, node->left);
    if (left != (node->op == kSqlAnd)) return left;  // false for AND, true for OR
    node = node->right;
  }
  if (!node) return true;
  if (!row) return false;
  qndb::ColumnEntry e;
  bool damaged = false;
  bool has = qndb::FindColumn(row, length, (uint8_t)node->columnIndex, &e, &damaged);
  // Entries that cannot be read are no NULL, and satisfy nothing.
  if (damaged) {
    qndb::Damaged(file, "a row's values are not well formed");
    return false;
  }
  if (node->op == kSqlIsNull) return !has;
  if (node->op == kSqlIsNotNull) return has;
  return has && CompareEntry(file, node, e);
}

// Whether the row's key starts with the cursor's key prefix: its key
// fields are built only as far as the prefix reaches (mostly the first
// alone). False with *damaged for entries that cannot be read.
bool RowHasKeyPrefix(qndbTableCursor* cursor, const uint8_t* row, uint32_t length,
                     bool* damaged) {
  const std::string& prefix = cursor->keyPrefix;
  // A prefix of one SmallInt or Integer field (a join's inner table sought
  // by a number) against such a value: the field is its bytes with the
  // sign bit turned, compared where they lie.
  qndb::ColumnEntry first;
  if (length >= QN_DB_ROW_RECORD_LENGTH && (prefix.size() == 3 || prefix.size() == 5) &&
      qndb::FindColumn(row, length, cursor->info->keyColumn[0], &first) &&
      ((first.type == QN_DB_TYPE_SMALLINT && first.length == 2) ||
       (first.type == QN_DB_TYPE_INTEGER && first.length == 4)) &&
      first.length + 1 == prefix.size()) {
    const uint8_t* p = (const uint8_t*)prefix.data();
    bool same = p[0] == 1 && p[1] == (uint8_t)(first.value[0] ^ 0x80);
    for (uint32_t i = 1; same && i < first.length; i++) same = p[1 + i] == first.value[i];
    return same;
  }
  std::string& key = cursor->keyScratch;
  key.clear();
  const qndbTableInfo* info = cursor->info;
  for (uint32_t k = 0; k < info->keyCount && key.size() < prefix.size(); k++) {
    qndb::ColumnEntry entry;
    bool found = length >= QN_DB_ROW_RECORD_LENGTH &&
                 qndb::FindColumn(row, length, info->keyColumn[k], &entry, damaged);
    if (length < QN_DB_ROW_RECORD_LENGTH || *damaged ||
        !qndb::AppendKeyField(&key, found ? &entry : nullptr))
      return !(*damaged = true);
  }
  return qndb::KeyHasPrefix((const uint8_t*)key.data(), (uint32_t)key.size(),
                            (const uint8_t*)prefix.data(), (uint32_t)prefix.size());
}

// Whether the row's first key field is past the end of the cursor's
// range. True with *damaged for entries that cannot be read.
bool RowPastRange(qndbTableCursor* cursor, const uint8_t* row, uint32_t length, bool* damaged) {
  std::string& key = cursor->keyScratch;
  key.clear();
  qndb::ColumnEntry entry;
  bool found = length >= QN_DB_ROW_RECORD_LENGTH &&
               qndb::FindColumn(row, length, cursor->info->keyColumn[0], &entry, damaged);
  if (length < QN_DB_ROW_RECORD_LENGTH || *damaged ||
      !qndb::AppendKeyField(&key, found ? &entry : nullptr))
    return *damaged = true;
  return qndb::CompareKeys(key, cursor->rangeEnd) > 0;
}

// Where the row stands against the cursor's range, read from its first
// key column as a number (which orders as its key field does) when the row
// holds a value of the column's type there: 0 inside, 1 past the end; -1
// for any other row, which its key fields and the whole condition judge.
int RangePlace(const qndbTableCursor* cursor, const uint8_t* row, uint32_t length) {
  if (!cursor->rangeType) return -1;
  qndb::ColumnEntry e;
  if (!qndb::FindColumn(row, length, cursor->info->keyColumn[0], &e) ||
      e.type != cursor->rangeType)
    return -1;
  int32_t v = e.type == QN_DB_TYPE_SMALLINT ? (int16_t)qndb::Load16(e.value)
                                            : (int32_t)qndb::Load32(e.value);
  if (v > cursor->rangeHigh) return 1;
  return v >= cursor->rangeLow ? 0 : -1;
}

// The condition on a row inside the range: the comparisons it does not
// stand for.
bool EvaluateRestOnRow(const qndbTableCursor* cursor, const uint8_t* row, uint32_t length) {
  for (const qndbCondition* c : cursor->rangeRest)
    if (!EvaluateOnRow(cursor->engine->file, row, length, c)) return false;
  return true;
}

}  // namespace

bool EvaluateCondition(qndbFile* file, qndbTree* tree, const qndbCondition* node) {
  if (!node) return true;
  // The row is pinned once for the whole condition.
  uint32_t length;
  const uint8_t* row = tree->CurrentRecord(&length);
  bool result = EvaluateOnRow(file, row, length, node);
  if (row) tree->ReleaseCurrent();
  return result;
}

// Every entry of a row answered from the table's tree names a column the
// table has, with a value of that column's type: an entry for another is a
// row of another table's shape, or entries damaged in place (a length
// word, a type, a column number), never a row to answer. (A row a
// condition leaves out is not walked: the columns it tests are checked as
// they are compared, and a scan pays for the walk of its answers alone.)
// False with the file's error set otherwise.
bool qndb::cursor::RowFitsTable(qndbFile* file, const qndbTableInfo* info, const uint8_t* row,
                                uint32_t length) {
  qndb::RowReader reader(row, length);
  qndb::ColumnEntry e;
  while (reader.Next(&e)) {
    uint8_t type = info->columnType[e.column];
    if (type == 0 || !TypeFits(e.type, type)) {
      qndb::Damaged(file, type ? kWrongType : "a row holds a value for a column its table lacks");
      return false;
    }
  }
  if (!reader.Damaged()) return true;
  qndb::Damaged(file, "a row's values are not well formed");
  return false;
}

namespace {

// RowFitsTable for a row the cursor answers, which it keeps for the values
// asked of it: the one walk over the entries that checks them notes where
// each column's first entry lies, and the row is copied (it is pinned now,
// and will not be between rows).
bool HoldRow(qndbTableCursor* cursor, const uint8_t* row, uint32_t length) {
  qndbKeptRow& kept = cursor->kept;
  QndbKeptRowDropped(&kept);
  if (++kept.stamp == 0) {
    memset(kept.seen, 0, sizeof kept.seen);
    kept.stamp = 1;
  }
  uint32_t stamp = kept.stamp;
  const uint8_t* columnType = cursor->info->columnType;
  qndb::RowReader reader(row, length);
  qndb::ColumnEntry e;
  while (reader.Next(&e)) {
    uint8_t type = columnType[e.column];
    if (type == 0 || !TypeFits(e.type, type)) {
      qndb::Damaged(cursor->engine->file,
                    type ? kWrongType : "a row holds a value for a column its table lacks");
      return false;
    }
    if (kept.seen[e.column] == stamp) continue;
    kept.seen[e.column] = stamp;
    kept.at[e.column] = (uint32_t)(e.value - row);
    kept.length[e.column] = e.length;
    kept.type[e.column] = e.type;
  }
  if (reader.Damaged()) {
    qndb::Damaged(cursor->engine->file, "a row's values are not well formed");
    return false;
  }
  if (kept.bytes.size() < length) kept.bytes.resize(length);
  memcpy(kept.bytes.data(), row, length);
  QndbKeptRowTaken(&kept, cursor->tree->PlaceWord());
  return true;
}

}  // namespace

string qndb::cursor::TreeNameOf(int32_t id) { return QndbTreeName(id); }

qndbTableCursor* QndbOpenTableCursor(qndbEngine* engine, const string& table,
                                     const ColumnNameNode* names,
                                     const SqlBoundCondition* condition) {
  QndbClearError(engine);
  int32_t id = DatabaseFindIndexByName(engine, table);
  if (id < 0) {
    // No such table, unless the file lost it.
    QndbTablesLost(engine);
    return nullptr;
  }
  qndbTableCursor* cursor = new qndbTableCursor;
  cursor->engine = engine;
  cursor->table = table;
  cursor->info = FindTableInfoById(engine, id);
  if (!cursor->info) {
    delete cursor;
    return nullptr;
  }
  bool ok = true;
  size_t count = 0;
  for (const qndbColumnInfo* c = cursor->info->columns; c; c = c->next) count++;
  cursor->columns.reserve(count);
  for (const ColumnNameNode* n = names; ok && n; n = n->next) {
    string name(n->name);
    if (name.Length() == 1 && name.CString()[0] == '*') {
      for (const qndbColumnInfo* c = cursor->info->columns; c; c = c->next)
        cursor->columns.push_back({c->name, c->index, c->type});
    } else if (const qndbColumnInfo* c = ColumnByName(cursor->info, name)) {
      cursor->columns.push_back({string(), c->index, c->type});
    } else {
      ok = false;
    }
  }
  ok = ok && CopyCondition(cursor->info, condition, &cursor->condition);
  if (ok) {
    // From here on a failure is the file's.
    const qndbTableInfo* info = cursor->info;
    cursor->tree = FindTableTree(engine->file, TreeNameOf(id), nullptr, info->keyColumn,
                                 info->keyCount);
    ok = cursor->tree != nullptr;
    if (ok) QndbKeptRowOpened(cursor);
    if (ok) PlanWalk(cursor);
    bool duplicate;
    if (ok && !WalkStart(cursor).empty() && !cursor->rangeEmpty) {
      ok = cursor->tree->Seek(WalkStart(cursor), &duplicate);
      NoteKeyWalk(cursor, duplicate);
    }
    if (!ok) QndbStoreFailed(engine, kStoreDamaged, kQndbTreeMissing);
  }
  if (!ok) {
    QndbCursorClose(cursor);
    return nullptr;
  }
  return cursor;
}

namespace {

// WatchFile when there is something to clear: an error or a rollback's
// reason to be dealt with (without either, clearing changes nothing).
void WatchFileQuickly(qndbTableCursor* cursor) {
  const qndbFile* file = cursor->engine->file;
  if (file && QndbKeptRowFileNeedsWatching(&cursor->kept)) WatchFile(cursor);
}

// StepFailed after a row was found, mostly with nothing failed: the same
// test without the calls first.
void StepFailedOnRow(qndbTableCursor* cursor) {
  const qndbFile* file = cursor->engine->file;
  if (cursor->tree->Failed() || !file || file->error.code) StepFailed(cursor, kQndbRowsUnreadable);
}

// One statement may walk more rows than the cache holds: between rows no
// block of the walk is pinned and every tree finds its place again by key,
// so the cache is brought back under its bound there too, not only between
// calls. A transaction that must roll back writes nothing out: its cache
// grows as it did. False, the engine's error set, when the write-out
// failed (the transaction must then roll back).
bool TrimBetweenRows(qndbTableCursor* cursor) {
  qndbFile* file = cursor->engine->file;
  if (!file || file->cachedBlocks <= file->cacheLimit || file->mustRollBack) return true;
  if (TrimBlockCache(file)) return true;
  QndbStoreFailed(cursor->engine, kStoreWriteFailed, "Unable to write the database file");
  return false;
}

}  // namespace

bool QndbCursorMoveNext(qndbTableCursor* cursor) {
  cursor->onRow = false;
  QndbKeptRowDropped(&cursor->kept);
  if (!cursor->tree) return false;
  WatchFileQuickly(cursor);
  QndbCursorReleaseValue(cursor);
  bool trimmed = TrimBetweenRows(cursor);
  if (trimmed && cursor->keyPrefix.empty() && !cursor->rangeEmpty) {
    // A whole table, or from the start of a range to its end: each row is
    // pinned once, to be stepped to, placed against the range and tested.
    cursor->keyWalkOver = false;
    bool ends = !cursor->rangeEnd.empty();
    uint32_t length;
    while (const uint8_t* row = cursor->tree->StepMatchingRecord(&length)) {
      bool damaged = false;
      int place = RangePlace(cursor, row, length);
      if (place > 0 || (place < 0 && ends && RowPastRange(cursor, row, length, &damaged))) {
        cursor->tree->ReleaseCurrent();
        // The tree reports a key it cannot read.
        std::string key;
        if (damaged) cursor->tree->CurrentKey(&key);
        break;
      }
      // In the range only what it does not stand for is tested; without a
      // condition every row is kept.
      bool keep = place == 0 ? EvaluateRestOnRow(cursor, row, length)
                             : !cursor->condition || EvaluateOnRow(cursor->engine->file, row,
                                                                   length, cursor->condition);
      bool fits = !keep || HoldRow(cursor, row, length);
      cursor->tree->ReleaseCurrent();
      if (!fits) break;
      if (keep) {
        StepFailedOnRow(cursor);
        return cursor->onRow = true;
      }
      if (!(trimmed = TrimBetweenRows(cursor))) break;
    }
  }
  bool over = cursor->keyWalkOver &&
              cursor->keyWalkMark == QndbKeptRowChangeMark(&cursor->kept);
  // Each row of the prefix is pinned once, to be stepped to, matched
  // against the prefix and tested.
  uint32_t length;
  const uint8_t* row;
  while (trimmed && !over && !cursor->keyPrefix.empty() &&
         (row = cursor->tree->StepMatchingRecord(&length))) {
    bool damaged = false;
    bool inPrefix = RowHasKeyPrefix(cursor, row, length, &damaged);
    if (!inPrefix) {
      cursor->tree->ReleaseCurrent();
      // The tree reports a key it cannot read.
      std::string key;
      if (damaged) cursor->tree->CurrentKey(&key);
      break;
    }
    // The one row of a whole key: whether the condition keeps it or not,
    // no other follows.
    NoteKeyWalk(cursor, false);
    over = cursor->keyWalkOver;
    bool keep = EvaluateOnRow(cursor->engine->file, row, length, cursor->condition);
    bool fits = !keep || HoldRow(cursor, row, length);
    cursor->tree->ReleaseCurrent();
    if (!fits) break;
    if (keep) {
      StepFailed(cursor, kQndbRowsUnreadable);
      return cursor->onRow = true;
    }
    trimmed = TrimBetweenRows(cursor);
  }
  // The end of the rows, or of what could be read of them.
  StepFailed(cursor, kQndbRowsUnreadable);
  if (cursor->restarts) std::swap(cursor->spent, cursor->tree);
  delete cursor->tree;
  cursor->tree = nullptr;
  return false;
}

int32_t QndbCursorColumnCount(qndbTableCursor* cursor) { return (int32_t)cursor->columns.size(); }

string QndbCursorColumnName(qndbTableCursor* cursor, int32_t i) {
  if (i < 0 || i >= (int32_t)cursor->columns.size()) return string();
  return cursor->columns[i].name;
}

namespace {

// The value of result column i from the row MoveNext kept, while it stands
// (KeptRow.h); false otherwise (the tree is asked). A row another
// statement took away (deleted, or moved to another key) leaves the tree
// before the next row, whose values are not this row's: the copy is what
// is left of it.
bool HeldValue(qndbTableCursor* cursor, int32_t i, uint32_t* t, const void** v, uint32_t* n) {
  qndbKeptRow* kept = &cursor->kept;
  if (!kept->place) return false;
  // Gone, the row leaves the tree on its deleted record or, once the tree
  // found its place again, before the next row: the copy serves then too.
  if (!QndbKeptRowStands(kept) && (cursor->tree->OnLiveRecord() || cursor->tree->Failed()))
    return false;
  QndbReadKeptRow(kept, (uint32_t)cursor->columns[i].index, t, v, n);
  return true;
}

}  // namespace

bool QndbCursorColumnValue(qndbTableCursor* cursor, int32_t i, const void** value, uint8_t* type,
                           int32_t* length) {
  *value = nullptr;
  *type = 0;
  *length = 0;
  if (!cursor->tree || i < 0 || i >= (int32_t)cursor->columns.size()) return false;
  uint32_t t, n;
  const void* v;
  bool held = HeldValue(cursor, i, &t, &v, &n);
  if (held) WatchFileQuickly(cursor);
  else WatchFile(cursor);
  QndbCursorReleaseValue(cursor);
  if (!held) {
    // A value that cannot be read is no NULL.
    if (!GetColumnOfCurrent(cursor->tree, (uint32_t)cursor->columns[i].index, &t, &v, &n)) {
      StepFailed(cursor, kQndbRowsUnreadable);
      return false;
    }
    cursor->kept.pinned = true;
  }
  if (t != 0 && !TypeFits(t, cursor->columns[i].type)) {
    qndb::Damaged(cursor->engine->file, kWrongType);
    StepFailed(cursor, kQndbRowsUnreadable);
    return cursor->kept.pinned;
  }
  *type = (uint8_t)t;
  if (t == QN_DB_TYPE_BINARY || t == QN_DB_TYPE_BLOB || t == QN_DB_TYPE_LONG_BINARY) {
    // A row holds a BLOB by its 4-byte id; any other length is damage, not
    // an empty value.
    if (n != 4) {
      qndb::Damaged(cursor->engine->file, "a BLOB value is not well formed");
      StepFailed(cursor, kQndbRowsUnreadable);
      *type = 0;
      return cursor->kept.pinned;
    }
    uint32_t id;
    memcpy(&id, v, 4);
    QN::Handle blob = cursor->kept.blob = QndbReadBlob(cursor->engine->file, id);
    if (!blob) StepFailed(cursor, "The database file is damaged: a BLOB value is missing");
    *value = blob ? *blob : nullptr;
    *length = blob ? QN::GetHandleSize(blob) : 0;
    return cursor->kept.pinned || blob;
  }
  *value = v;
  *length = (int32_t)n;
  return cursor->kept.pinned;
}

void QndbCursorReleaseValue(qndbTableCursor* cursor) {
  // Mostly a value of the kept row: nothing to let go.
  qndbKeptRow& kept = cursor->kept;
  if (!kept.pinned && !kept.blob) return;
  if (kept.pinned && cursor->tree) ReleaseColumn(cursor->tree);
  kept.pinned = false;
  QN::DisposeHandle(kept.blob);
  kept.blob = nullptr;
}

int32_t QndbCursorColumnType(qndbTableCursor* cursor, int32_t i) {
  if (!cursor->tree || i < 0 || i >= (int32_t)cursor->columns.size()) return 0;
  WatchFile(cursor);
  // The row kept, as the values are read: the tree may stand before the
  // next row where this one went.
  uint32_t t, n;
  const void* v;
  if (HeldValue(cursor, i, &t, &v, &n)) return (int32_t)t;
  uint32_t length;
  const uint8_t* row = cursor->tree->CurrentRecord(&length);
  if (!row) {
    StepFailed(cursor, kQndbRowsUnreadable);
    return 0;
  }
  qndb::ColumnEntry e;
  int32_t type = qndb::FindColumn(row, length, (uint8_t)cursor->columns[i].index, &e) ? e.type : 0;
  cursor->tree->ReleaseCurrent();
  return type;
}

bool QndbCursorRowGone(qndbTableCursor* cursor) {
  if (cursor->tree->OnLiveRecord()) return false;
  if (!StepFailed(cursor, kQndbRowsUnreadable))
    QndbSetError(cursor->engine, kQndbNoSuchTable, "The current row is no longer in the table");
  return true;
}

bool QndbCursorDeleteRecord(qndbTableCursor* cursor) {
  if (!cursor->tree || !cursor->onRow) return false;
  if (QndbRefusesChanges(cursor->engine)) return false;
  WatchFile(cursor);
  QndbCursorReleaseValue(cursor);
  if (QndbCursorRowGone(cursor)) return false;
  // The cursor stays on the row: its kept values are what is left of it,
  // and a change of it from now on is refused as it is for a row another
  // statement deleted.
  if (cursor->tree->DeleteCurrent()) return true;
  return QndbStoreFailed(cursor->engine, kStoreDamaged, kQndbRowsUnreadable);
}

void QndbCursorClose(qndbTableCursor* cursor) {
  if (!cursor) return;
  QndbCursorReleaseValue(cursor);
  delete cursor->tree;
  delete cursor->spent;
  ReleaseTableInfo(cursor->info);
  QndbFreeCondition(cursor->condition);
  delete cursor;
}
