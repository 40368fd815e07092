// Changing the current row of a table cursor, and the texts that locate it
// for an UPDATE statement.
#include <glib.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "database/builtin/Blobs.h"
#include "database/builtin/Records.h"
#include "database/builtin/RowValues.h"
#include "database/builtin/Rows.h"
#include "database/builtin/TableCursor.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/RowRecord.h"
#include "database/store/Tree.h"

namespace {

bool IsBlobType(uint32_t type) {
  return type == QN_DB_TYPE_BINARY || type == QN_DB_TYPE_BLOB || type == QN_DB_TYPE_LONG_BINARY;
}

// The stored entry appended as it is: what converting it to a slot of its
// type and back would give, byte for byte.
void AppendStoredEntry(std::vector<uint8_t>* row, const qndb::ColumnEntry& e) {
  uint32_t head = QN_DB_COLUMN_ENTRY_HEAD + (qndb::FixedValueWidth(e.type) == 0 ? 4 : 0);
  row->insert(row->end(), e.value - head, e.value + e.length);
}

// The newest edit of the table column (edits name result columns, the
// newest first).
const PendingEdit* EditOf(const qndbTableCursor* cursor, const PendingEdit* edits,
                          int32_t index) {
  for (const PendingEdit* e = edits; e; e = e->next)
    if (e->column >= 0 && e->column < (int32_t)cursor->columns.size() &&
        cursor->columns[e->column].index == index)
      return e;
  return nullptr;
}

bool IsKeyColumn(const qndbTableInfo* info, int32_t index) {
  for (uint32_t p = 0; p < info->keyCount; p++)
    if (info->keyColumn[p] == index) return true;
  return false;
}

// The BLOB id a stored entry refers to, if it is one.
bool StoredBlob(const qndb::ColumnEntry& e, uint32_t* id) {
  if (!IsBlobType(e.type) || e.type == QN_DB_TYPE_BINARY || e.length != 4) return false;
  *id = qndb::Load32(e.value);
  return true;
}

std::string Quoted(const char* bytes, uint32_t n) {
  std::string out = "'";
  for (uint32_t i = 0; i < n; i++) {
    if (bytes[i] == '\'') out += '\'';
    out += bytes[i];
  }
  return out + "'";
}

// The value of a key column as a literal of an UPDATE condition; false for
// a type a condition cannot name.
bool KeyLiteral(const qndb::ColumnEntry& e, std::string* out) {
  char buffer[G_ASCII_DTOSTR_BUF_SIZE];
  switch (e.type) {
    case QN_DB_TYPE_SMALLINT: *out = std::to_string((int16_t)qndb::Load16(e.value)); return true;
    case QN_DB_TYPE_INTEGER: *out = std::to_string((int32_t)qndb::Load32(e.value)); return true;
    case QN_DB_TYPE_TEXT: *out = Quoted((const char*)e.value, e.length); return true;
    case QN_DB_TYPE_FLOAT: {
      // Enough digits to give back the same float, with a point in every
      // locale.
      uint32_t bits = qndb::Load32(e.value);
      float f;
      memcpy(&f, &bits, 4);
      *out = g_ascii_formatd(buffer, sizeof buffer, "%.9g", f);
      return true;
    }
    case QN_DB_TYPE_DOUBLE: {
      uint64_t bits = ((uint64_t)qndb::Load32(e.value) << 32) | qndb::Load32(e.value + 4);
      double d;
      memcpy(&d, &bits, 8);
      *out = g_ascii_formatd(buffer, sizeof buffer, "%.17g", d);
      return true;
    }
    case QN_DB_TYPE_DATE:
    case QN_DB_TYPE_TIME: {
      int p[3];
      for (int i = 0; i < 3; i++) p[i] = (int16_t)qndb::Load16(e.value + 2 * i);
      snprintf(buffer, sizeof buffer, e.type == QN_DB_TYPE_DATE ? "'%d-%d-%d'" : "'%d:%d:%d'",
               p[0], p[1], p[2]);
      *out = buffer;
      return true;
    }
    default: return false;
  }
}

std::string Std(const string& s) {
  return s.IsEmpty() ? std::string() : std::string(s.CString(), (size_t)s.Length());
}

const qndbColumnInfo* ColumnByIndex(const qndbTableInfo* info, int32_t index) {
  for (const qndbColumnInfo* c = info->columns; c; c = c->next)
    if (c->index == index) return c;
  return nullptr;
}

}  // namespace

bool QndbCursorUpdateRow(qndbTableCursor* cursor, const PendingEdit* edits) {
  qndbEngine* engine = cursor->engine;
  QndbClearError(engine);
  if (!cursor->tree || !cursor->onRow) return false;
  if (QndbRefusesChanges(engine)) return false;
  QndbWatchFile(engine);
  QndbCursorReleaseValue(cursor);
  // The row, pinned once, when it still stands; when it does not, the
  // general test says why (gone, or the file's failure).
  uint32_t length;
  const uint8_t* row = cursor->tree->CurrentLiveRecord(&length);
  if (!row) {
    if (QndbCursorRowGone(cursor)) return false;
    return QndbStoreFailed(engine, kStoreDamaged, kQndbRowsUnreadable);
  }
  const qndbTableInfo* info = cursor->info;
  for (const qndbColumnInfo* c = info->columns; c; c = c->next) {
    const PendingEdit* e = EditOf(cursor, edits, c->index);
    if (e && !e->value && !c->allowNull) {
      cursor->tree->ReleaseCurrent();
      QndbSetError(engine, kQndbNoSuchTable, "NotNull column violation");
      return false;
    }
  }

  // The new row, in the cursor's buffer (an UPDATE builds one a row): the
  // columns in the table's order, each with its edit or as stored.
  std::vector<uint8_t>& record = cursor->updateRecord;
  record.assign(QN_DB_ROW_RECORD_LENGTH, 0);
  std::vector<uint32_t> written, replaced;  // BLOBs of the new row, and of the old
  bool ok = true, keyKept = true;
  // A row holds its entries in the table's order, as rows are built: each
  // column's is the next one read, and only one out of order is searched
  // for from the start. The next entry, when it is the column's, is its
  // first (those before it are other columns').
  qndb::RowReader walk(row, length);
  qndb::ColumnEntry next;
  bool hasNext = walk.Next(&next);
  for (const qndbColumnInfo* c = info->columns; ok && c; c = c->next) {
    qndb::ColumnEntry e;
    bool stored;
    if (hasNext && next.column == (uint8_t)c->index) {
      e = next;
      stored = true;
      hasNext = walk.Next(&next);
    } else {
      stored = qndb::FindColumn(row, length, (uint8_t)c->index, &e);
    }
    const PendingEdit* edit = EditOf(cursor, edits, c->index);
    if (!edit) {
      if (stored) AppendStoredEntry(&record, e);
      continue;
    }
    if (keyKept && IsKeyColumn(info, c->index)) keyKept = false;
    uint32_t old;
    if (stored && StoredBlob(e, &old)) replaced.push_back(old);
    if (!edit->value) continue;  // set to NULL: no entry
    qndbSlot slot = qndbSlot();  // zeroed, as a slot buffer is
    qndbValueDescriptor d{(uint32_t)c->index, c->type, 0};
    bool wroteBlob = false;
    ok = QndbConvertValue(engine, string(edit->value), &slot, (const uint8_t*)&slot, &d,
                          &wroteBlob);
    if (wroteBlob) written.push_back((uint32_t)slot.integer);
    if (ok) AppendRowEntry(&record, &slot, d);
  }
  uint32_t n = (uint32_t)record.size();
  if (ok && n > kQndbLongestRow) {
    QndbSetError(engine, kQndbDataTooLong, "Update failed: data too long");
    ok = false;
  }
  // A row whose values all stay as they are (past the head: its stamp and
  // id) is not written: no block changes, and a commit of nothing else
  // writes nothing.
  bool same = ok && written.empty() && replaced.empty() && n == length &&
              memcmp(record.data() + QN_DB_ROW_RECORD_LENGTH, row + QN_DB_ROW_RECORD_LENGTH,
                     n - QN_DB_ROW_RECORD_LENGTH) == 0;
  cursor->tree->ReleaseCurrent();
  if (same) return true;
  if (ok) {
    qndb::Store16(record.data(), (uint16_t)n);
    qndb::StampRecord(record.data(), QN_DB_LIVE, CurrentTransaction(engine->file));
    ok = cursor->tree->UpdateCurrent(record.data(), n, info->keyCount > 0, keyKept);
    // A key another row has, or a row too long, is refused; anything else
    // is the file's failure.
    if (!ok)
      QndbStoreFailed(engine, kStoreDamaged,
                      "The database file is damaged: a row cannot be replaced");
  }
  bool updated = ok;
  for (uint32_t blob : updated ? replaced : written) {
    if (QndbDeleteBlob(engine->file, blob) || StoreError(engine->file).code == 0) continue;
    // The row is replaced but its old BLOB could not go: reported as a
    // failure, the transaction must not commit as if it had gone well.
    if (updated) engine->file->mustRollBack = true;
    ok = QndbStoreFailed(engine, kQndbBlobWriteFailed, "Error writing BLOB");
  }
  return ok;
}

bool QndbCursorColumnUpdateInfo(qndbTableCursor* cursor, int32_t i, std::string* tableColumn,
                                std::string* condition) {
  qndbEngine* engine = cursor->engine;
  QndbWatchFile(engine);
  if (!cursor->tree || !cursor->onRow || i < 0 || i >= (int32_t)cursor->columns.size())
    return false;
  const qndbTableInfo* info = cursor->info;
  const qndbColumnInfo* column = ColumnByIndex(info, cursor->columns[i].index);
  // Without a key nothing names this row alone; a row gone names none.
  if (!column || info->keyCount == 0 || QndbCursorRowGone(cursor)) return false;
  uint32_t length;
  const uint8_t* row = cursor->tree->CurrentRecord(&length);
  if (!row) return QndbStoreFailed(engine, kStoreDamaged, kQndbRowsUnreadable);
  std::string where;
  bool ok = true;
  for (uint32_t p = 0; ok && p < info->keyCount; p++) {
    const qndbColumnInfo* key = ColumnByIndex(info, info->keyColumn[p]);
    qndb::ColumnEntry e;
    std::string literal;
    // A key column without a value cannot be named by "=".
    ok = key && key->type <= QN_DB_TYPE_TIME &&
         qndb::FindColumn(row, length, (uint8_t)key->index, &e) && KeyLiteral(e, &literal);
    if (ok) {
      if (p) where += " and ";
      where += Std(key->name) + "=" + literal;
    }
  }
  cursor->tree->ReleaseCurrent();
  if (!ok) return false;
  *tableColumn = Std(cursor->table) + "!" + Std(column->name);
  *condition = where;
  return true;
}
