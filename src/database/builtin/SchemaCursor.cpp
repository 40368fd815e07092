/*
 * Lists tables and their columns by walking the system trees sys$tables and sys$fields. The two
 * opening functions choose the tree, key prefix and column list and share Open; MoveNext then
 * steps to each row, the first included, before its values are asked for. A value lies either in
 * the pinned row or in a scratch field of the cursor, so one value is out at a time.
 */
#include "database/builtin/SchemaCursor.h"

#include <string.h>

#include <string>

#include "database/builtin/LostTables.h"
#include "database/builtin/RowValues.h"
#include "database/builtin/Rows.h"
#include "database/builtin/Schema.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Keys.h"
#include "database/store/StoreError.h"
#include "database/store/Tree.h"

namespace {

// How ColumnValue makes a value: kStored passes it through, the next three derive it from a stored
// smallint, and kZeroLength reads nothing and answers 0.
enum Kind { kStored, kTypeCode, kIsPrimary, kNotNull, kZeroLength };

const qndbSchemaColumn kTableColumns[] = {{"TableName", 1, kStored}};
const qndbSchemaColumn kFieldColumns[] = {
    {"ColumnName", 2, kStored},    {"FieldType", 4, kTypeCode}, {"IsPrimary", 5, kIsPrimary},
    {"NotNull", 3, kNotNull},      {"Length", 6, kZeroLength},
};

qndbSchemaCursor* Open(qndbEngine* engine, const char* table, const uint8_t* key,
                       uint32_t keyCount, const std::string& prefix,
                       const qndbSchemaColumn* columns, size_t count) {
  qndbTree* tree = FindTableTree(engine->file, string(table), nullptr, key, keyCount);
  if (!tree) {
    QndbStoreFailed(engine, kStoreDamaged,
                    "The database file is damaged: its table list is missing");
    return nullptr;
  }
  qndbSchemaCursor* cursor = new qndbSchemaCursor;
  cursor->engine = engine;
  cursor->tree = tree;
  cursor->columns.assign(columns, columns + count);
  cursor->prefix = prefix;
  // The rows of one table stand together in key order: the first is
  // sought, not walked to.
  if (!prefix.empty() && !tree->Seek(prefix, nullptr)) {
    // The failure is taken from the tree before Close deletes it.
    QndbStepFailed(engine, tree, kQndbRowsUnreadable);
    QndbSchemaClose(cursor);
    return nullptr;
  }
  return cursor;
}

}  // namespace

qndbSchemaCursor* QndbTableSchema(qndbEngine* engine) {
  QndbBeginCall(engine);
  const uint8_t key[] = {1};
  return Open(engine, "sys$tables", key, 1, std::string(), kTableColumns, 1);
}

qndbSchemaCursor* QndbFieldSchema(qndbEngine* engine, const string& table) {
  QndbClearError(engine);
  int32_t id = DatabaseFindIndexByName(engine, table);
  if (id < 0) {
    QndbTablesLost(engine);  // no such table, unless the file lost it
    return nullptr;
  }
  // The table's id alone forms the prefix. An integer key field is a 1 and then the number's bytes
  // with the sign bit turned, so id 7 gives 1, 128, 0, 0, 7.
  const qndbValueDescriptor byId[] = {{0, QN_DB_TYPE_INTEGER, 0}};
  const uint8_t prefixKey[] = {0};
  std::string prefix;
  if (!BuildKeyFromValues(&prefix, &id, byId, 1, prefixKey, 1)) return nullptr;
  // Keyed by table id, then column name: one table's rows are neighbours, sorted by name.
  const uint8_t key[] = {0, 2};
  return Open(engine, "sys$fields", key, 2, prefix, kFieldColumns, 5);
}

bool QndbSchemaMoveNext(qndbSchemaCursor* cursor) {
  if (!cursor->tree) return false;
  QndbWatchFile(cursor->engine);
  // The pin belongs to the row being left, so it goes before the tree steps.
  QndbSchemaReleaseValue(cursor);
  qndbTree* tree = cursor->tree;
  if (cursor->prefix.empty()) {
    if (tree->StepMatching()) return true;
  } else {
    // The table's rows end at the first live row with another prefix.
    while (tree->StepMatching()) {
      if (!tree->CurrentKey(&cursor->key)) break;
      if (qndb::KeyHasPrefix((const uint8_t*)cursor->key.data(), (uint32_t)cursor->key.size(),
                       (const uint8_t*)cursor->prefix.data(), (uint32_t)cursor->prefix.size()))
        return true;
      break;
    }
  }
  // Exhausted rows, a foreign prefix and an unreadable key all end here. The null tree makes later
  // moves return false and later values come back empty.
  QndbStepFailed(cursor->engine, cursor->tree, kQndbRowsUnreadable);
  delete cursor->tree;
  cursor->tree = nullptr;
  return false;
}

int32_t QndbSchemaColumnCount(qndbSchemaCursor* cursor) { return (int32_t)cursor->columns.size(); }

const char* QndbSchemaColumnName(qndbSchemaCursor* cursor, int32_t i) {
  return i >= 0 && i < (int32_t)cursor->columns.size() ? cursor->columns[i].name : nullptr;
}

void QndbSchemaColumnValue(qndbSchemaCursor* cursor, int32_t i, const void** value, uint8_t* type,
                           int32_t* length) {
  *value = nullptr;
  *type = 0;
  *length = 0;
  if (!cursor->tree || i < 0 || i >= (int32_t)cursor->columns.size()) return;
  QndbSchemaReleaseValue(cursor);
  const qndbSchemaColumn& column = cursor->columns[i];
  uint32_t t = 0, n = 0;
  const void* v = nullptr;
  if (column.kind != kZeroLength) {
    QndbWatchFile(cursor->engine);
    if (!GetColumnOfCurrent(cursor->tree, column.column, &t, &v, &n)) {
      QndbStepFailed(cursor->engine, cursor->tree, kQndbRowsUnreadable);
      return;
    }
    // Set only after a successful read, so a failed one leaves nothing to release.
    cursor->pinned = true;
  }
  // The type is tested before v is read: a missing value or one of another type counts as 0.
  int16_t stored = t == QN_DB_TYPE_SMALLINT ? *(const int16_t*)v : 0;
  switch (column.kind) {
    case kStored:
      *value = v;
      *type = (uint8_t)t;
      *length = (int32_t)n;
      return;
    case kTypeCode:
      // 255 answers for a type code that is not stored as a smallint.
      cursor->small = t == QN_DB_TYPE_SMALLINT ? stored : 255;
      *value = &cursor->small;
      *type = QN_DB_TYPE_SMALLINT;
      *length = 2;
      return;
    case kIsPrimary:
    case kNotNull:
      // A stored 1 makes IsPrimary true but NotNull false; a stored 0 does the reverse. Without a
      // stored smallint both are false.
      cursor->flag = column.kind == kIsPrimary ? (t == QN_DB_TYPE_SMALLINT && stored != 0)
                                               : (t == QN_DB_TYPE_SMALLINT && stored == 0);
      *value = &cursor->flag;
      *type = QN_DB_TYPE_BOOLEAN;
      *length = 1;
      return;
    default:
      cursor->integer = 0;
      *value = &cursor->integer;
      *type = QN_DB_TYPE_INTEGER;
      *length = 4;
      return;
  }
}

void QndbSchemaReleaseValue(qndbSchemaCursor* cursor) {
  // Clearing the mark makes a second call do nothing.
  if (cursor->pinned && cursor->tree) ReleaseColumn(cursor->tree);
  cursor->pinned = false;
}

void QndbSchemaClose(qndbSchemaCursor* cursor) {
  if (!cursor) return;
  // Releasing needs the tree, so it comes before the delete.
  QndbSchemaReleaseValue(cursor);
  delete cursor->tree;
  delete cursor;
}
