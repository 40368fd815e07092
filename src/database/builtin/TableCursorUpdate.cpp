// Changing the current row of a table cursor, and the texts that locate it
// for an UPDATE statement.
#include <glib.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "database/builtin/Blobs.h"
#include "database/builtin/Records.h"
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

// The stored entry, as a slot of the type it was stored with.
bool SlotFromEntry(const qndb::ColumnEntry& e, qndbSlot* s, const uint8_t* base,
                   qndbValueDescriptor* d) {
  d->type = e.type;
  d->offset = (int16_t)((const uint8_t*)s - base);
  switch (e.type) {
    case QN_DB_TYPE_SMALLINT: s->small = (int16_t)qndb::Load16(e.value); return true;
    case QN_DB_TYPE_INTEGER:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY: s->integer = (int32_t)qndb::Load32(e.value); return true;
    case QN_DB_TYPE_FLOAT: {
      uint32_t bits = qndb::Load32(e.value);
      memcpy(&s->f, &bits, 4);
      return true;
    }
    case QN_DB_TYPE_DOUBLE: {
      uint64_t bits = ((uint64_t)qndb::Load32(e.value) << 32) | qndb::Load32(e.value + 4);
      memcpy(&s->d, &bits, 8);
      return true;
    }
    case QN_DB_TYPE_DATE:
    case QN_DB_TYPE_TIME:
      for (int i = 0; i < 3; i++) s->parts[i] = (int16_t)qndb::Load16(e.value + 2 * i);
      return true;
    case QN_DB_TYPE_BOOLEAN: s->flag = e.value[0] ? 1 : 0; return true;
    case QN_DB_TYPE_TEXT:
    case QN_DB_TYPE_BINARY:
      s->text = string(e.value, (int32_t)e.length);
      d->offset = (int16_t)((const uint8_t*)&s->text - base);
      return true;
    default: return false;  // a type no row of this engine holds
  }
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
  const qndbTableInfo* info = cursor->info;
  size_t count = 0;
  for (const qndbColumnInfo* c = info->columns; c; c = c->next) count++;
  std::vector<const qndbColumnInfo*> columns;
  columns.reserve(count);
  for (const qndbColumnInfo* c = info->columns; c; c = c->next) columns.push_back(c);
  if (columns.size() * sizeof(qndbSlot) > 0x7FFF) return false;

  // Each column's edit: the newest for it, which heads the list.
  std::vector<const PendingEdit*> edit(columns.size(), nullptr);
  for (const PendingEdit* e = edits; e; e = e->next) {
    if (e->column < 0 || e->column >= (int32_t)cursor->columns.size()) continue;
    for (size_t i = 0; i < columns.size(); i++)
      if (columns[i]->index == cursor->columns[e->column].index && !edit[i]) edit[i] = e;
  }
  for (size_t i = 0; i < columns.size(); i++)
    if (edit[i] && !edit[i]->value && !columns[i]->allowNull) {
      QndbSetError(engine, kQndbNoSuchTable, "NotNull column violation");
      return false;
    }

  uint32_t length;
  const uint8_t* row = cursor->tree->CurrentRecord(&length);
  if (!row) return QndbStoreFailed(engine, kStoreDamaged, kQndbRowsUnreadable);
  std::vector<qndbSlot> slots(columns.size());
  std::vector<qndbValueDescriptor> descriptors;
  descriptors.reserve(columns.size());
  std::vector<uint32_t> written, replaced;  // BLOBs of the new row, and of the old
  const uint8_t* base = (const uint8_t*)slots.data();
  bool ok = true;
  for (size_t i = 0; ok && i < columns.size(); i++) {
    qndb::ColumnEntry e;
    bool stored = qndb::FindColumn(row, length, (uint8_t)columns[i]->index, &e);
    qndbValueDescriptor d{(uint32_t)columns[i]->index, columns[i]->type, 0};
    uint32_t old;
    if (!edit[i]) {
      if (stored && SlotFromEntry(e, &slots[i], base, &d)) descriptors.push_back(d);
      continue;
    }
    if (stored && StoredBlob(e, &old)) replaced.push_back(old);
    if (!edit[i]->value) continue;  // set to NULL: no entry
    bool wroteBlob = false;
    ok = QndbConvertValue(engine, string(edit[i]->value), &slots[i], base, &d, &wroteBlob);
    if (wroteBlob) written.push_back((uint32_t)slots[i].integer);
    if (ok) descriptors.push_back(d);
  }
  cursor->tree->ReleaseCurrent();

  uint8_t* record = nullptr;
  uint32_t n = 0;
  if (ok && (!BuildRowRecord(base, descriptors.data(), (uint32_t)descriptors.size(), &record,
                             &n) ||
             n > kQndbLongestRow)) {
    QndbSetError(engine, kQndbDataTooLong, "Update failed: data too long");
    ok = false;
  }
  if (ok) {
    qndb::StampRecord(record, QN_DB_LIVE, CurrentTransaction(engine->file));
    ok = cursor->tree->UpdateCurrent(record, n, info->keyCount > 0);
    // A key another row has, or a row too long, is refused; anything else
    // is the file's failure.
    if (!ok)
      QndbStoreFailed(engine, kStoreDamaged,
                      "The database file is damaged: a row cannot be replaced");
  }
  delete[] record;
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
  // Without a key nothing names this row alone.
  if (!column || info->keyCount == 0) return false;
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
