/*
 * Keeps the table descriptions in memory in step with the system tables of the database file.
 * Opening reads the table list and then each table's fields into a linked list on the engine;
 * creating a table or adding a column checks the request, marks the schema as changing, writes
 * system rows through AddRow and reads the result back. The marks on the engine let an undone
 * statement or transaction trigger a reload, and a failed reload leaves a stale flag that makes
 * the next call try again. Descriptions are updated in place or moved to a second list, not freed,
 * while the engine is open, because cursors may hold them.
 */
#include "database/builtin/Schema.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "database/builtin/Rows.h"
#include "database/builtin/Statements.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Tree.h"
#include "support/strings/StringNumbers.h"

namespace {

const char kTables[] = "sys$tables";
const char kFields[] = "sys$fields";
const char kBlobs[] = "sys$blob";
const uint8_t kTablesKey[] = {1};
const uint8_t kFieldsKey[] = {0, 2};
// The first column of kFieldsKey alone. As the fields are ordered by table id first, the rows of
// one table lie together and a single seek reaches them all.
const uint8_t kFieldsTableKey[] = {0};

// One row of "sys$fields".
struct FieldRow {
  int32_t table;
  int32_t index;
  string name;
  int16_t allowNull;
  int16_t type;
  // Counts from 1; 0 means the column is not part of the primary key.
  int16_t keyPosition;
};
#define FIELD(member, column, type) {column, type, (int16_t)offsetof(FieldRow, member)}
// The order matters to the callers: ReadColumns skips the first entry, the table id it already
// searched by, and writers pass a count of 5 to leave out the last, the key position.
const qndbValueDescriptor kFieldColumns[] = {
    FIELD(table, 0, QN_DB_TYPE_INTEGER),      FIELD(index, 1, QN_DB_TYPE_INTEGER),
    FIELD(name, 2, QN_DB_TYPE_TEXT),          FIELD(allowNull, 3, QN_DB_TYPE_SMALLINT),
    FIELD(type, 4, QN_DB_TYPE_SMALLINT),      FIELD(keyPosition, 5, QN_DB_TYPE_SMALLINT),
};

struct TableRow {
  int32_t id;
  string name;
};
const qndbValueDescriptor kTableColumns[] = {
    {0, QN_DB_TYPE_INTEGER, (int16_t)offsetof(TableRow, id)},
    {1, QN_DB_TYPE_TEXT, (int16_t)offsetof(TableRow, name)},
};

// Inserts with the unique check on, so a second row of the same system key is refused.
// BuildRowRecord allocates the record and AddRow does not free it, hence the delete on both
// outcomes. A row that cannot be built sets no error here; the callers report the failure.
bool AddValues(qndbEngine* engine, const char* table, const void* values,
               const qndbValueDescriptor* descriptors, uint32_t count, const uint8_t* key,
               uint32_t keyCount) {
  uint8_t* record;
  uint32_t length;
  if (!BuildRowRecord(values, descriptors, count, &record, &length)) return false;
  bool ok = AddRow(engine, engine->file, string(table), record, length, key, keyCount, true);
  delete[] record;
  return ok;
}


// Empties a description but leaves its id, name and list link, so it serves both for one about to
// be refilled and for one about to be deleted. The entries of keyColumn may stay, as keyCount 0
// puts them out of use.
void FreeColumns(qndbTableInfo* info) {
  while (qndbColumnInfo* c = info->columns) {
    info->columns = c->next;
    delete c;
  }
  info->keyCount = 0;
  memset(info->columnType, 0, sizeof info->columnType);
}

// Appends to info->columns, which must be empty on entry, or the chain already there would be
// lost. After a failure the columns read so far are still attached, and the caller has to free
// them.
bool ReadColumns(qndbEngine* engine, qndbTableInfo* info) {
  FieldRow row{};
  std::string key;
  int32_t id = info->id;
  // The value is the bare id variable, so its slot is at offset 0 of the buffer.
  const qndbValueDescriptor byId[] = {{0, QN_DB_TYPE_INTEGER, 0}};
  if (!BuildKeyFromValues(&key, &id, byId, 1, kFieldsTableKey, 1)) return false;
  qndbColumnInfo** tail = &info->columns;
  return ForEachRowWithKey(
      engine->file, string(kFields), key, &row, kFieldColumns + 1, 5,
      [&](void*, const qndbValueDescriptor*, uint32_t) {
        // Rows arrive by column name, not by key position, so the count is the highest position
        // seen: positions 2 and then 1 give keyCount 2 both times, and fill keyColumn[1] before
        // keyColumn[0].
        if (row.keyPosition > 0 && row.keyPosition <= 255) {
          if ((uint32_t)row.keyPosition > info->keyCount) info->keyCount = row.keyPosition;
          info->keyColumn[row.keyPosition - 1] = (uint8_t)row.index;
        }
        qndbColumnInfo* c = new qndbColumnInfo;
        c->index = row.index;
        c->name = row.name;
        c->allowNull = row.allowNull != 0;
        // Through uint16_t a stored -1 becomes 65535 and not 0xFFFFFFFF.
        c->type = (uint32_t)(uint16_t)row.type;
        // A column outside the table's range stays in the list but has no entry in columnType,
        // where it reads as 0.
        if (row.index >= 0 && row.index < 256 && c->type < 256)
          info->columnType[row.index] = (uint8_t)c->type;
        *tail = c;
        tail = &c->next;
      },
      kFieldsTableKey, 1);
}

bool OnList(qndbEngine* engine, qndbTableInfo* info) {
  for (qndbTableInfo* t = engine->tables; t; t = t->next)
    if (t == info) return true;
  return false;
}

bool OnListById(qndbEngine* engine, int32_t id) {
  for (qndbTableInfo* t = engine->tables; t; t = t->next)
    if (t->id == id) return true;
  return false;
}

int32_t ColumnCount(const ColumnDefinition* columns) {
  int32_t n = 0;
  for (; columns; columns = columns->next) n++;
  return n;
}

}  // namespace

// These are the types FillSlot in Rows.cpp has a case for. One accepted here without a case there
// would leave its slot unwritten when rows are read.
bool QndbTypeIsAccepted(int32_t type) {
  switch (type) {
    case QN_DB_TYPE_SMALLINT:
    case QN_DB_TYPE_INTEGER:
    case QN_DB_TYPE_TEXT:
    case QN_DB_TYPE_FLOAT:
    case QN_DB_TYPE_DOUBLE:
    case QN_DB_TYPE_DATE:
    case QN_DB_TYPE_TIME:
    case QN_DB_TYPE_BOOLEAN:
    case QN_DB_TYPE_BINARY:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY:
      return true;
    default:
      return false;
  }
}

// The system tables get trees but no rows in "sys$tables" describing them, so a new engine starts
// with an empty table list and has nothing to load.
qndbEngine* CreateSystemTables(const string& path, qndbStoreError* error) {
  qndbFile* file = CreateDatabaseFileImage(path, error);
  if (!file) return nullptr;
  uint32_t root;
  bool ok = CreateTableTree(file, string(kTables), &root) &&
            CreateTableTree(file, string(kFields), &root) &&
            CreateTableTree(file, string(kBlobs), &root) && CommitTransaction(file);
  if (!ok) {
    // Copied first, because the file that holds the error is gone after the discard.
    qndbStoreError failure = StoreError(file);
    DiscardDatabaseFile(file);
    if (error) *error = failure;
    return nullptr;
  }
  qndbEngine* engine = new qndbEngine;
  engine->file = file;
  return engine;
}

qndbEngine* OpenBuiltinDatabase(const string& path, qndbStoreError* error) {
  qndbFile* file = OpenDatabaseFile(path, error);
  if (!file) return nullptr;
  qndbEngine* engine = new qndbEngine;
  engine->file = file;
  if (!LoadAllTables(engine)) {
    qndbStoreError failure = StoreError(file);
    // Keeps the store's own reason when it has one; the general message is for a failure that
    // recorded none.
    if (failure.code == 0)
      failure.Set(kStoreDamaged, "The database file is damaged: its tables cannot be read");
    // Also frees the tables loaded before the one that failed. It gets no error argument, so the
    // outcome of the close cannot replace the failure saved above.
    CloseBuiltinEngine(engine);
    if (error) *error = failure;
    return nullptr;
  }
  return engine;
}

namespace {

// The rows of "sys$tables": each table's id and name, in key order.
bool ReadTableList(qndbEngine* engine, std::vector<std::pair<int32_t, string>>* tables) {
  qndbTree* tree = FindTableTree(engine->file, string(kTables), nullptr, kTablesKey, 1);
  if (!tree) {
    if (StoreError(engine->file).code == 0)
      qndb::Damaged(engine->file, "its table list is missing");
    return false;
  }
  bool ok = true;
  while (ok && tree->StepMatching()) {
    uint32_t type, length;
    const void* value;
    int32_t id = 0;
    string name;
    // A row without its id or name names no table that can be used.
    ok = GetColumnOfCurrent(tree, 0, &type, &value, &length) && type == QN_DB_TYPE_INTEGER;
    // The id must be copied before the name is asked for, since the pointer leads into a buffer
    // the next call may reuse.
    if (ok) id = *(const int32_t*)value;
    ok = ok && GetColumnOfCurrent(tree, 1, &type, &value, &length) && type == QN_DB_TYPE_TEXT;
    if (ok) name = string(value, (int32_t)length);
    // The name's bytes lie in the pinned row, so the release comes after the string is made. It
    // runs for a malformed row as well.
    ReleaseColumn(tree);
    if (ok) tables->push_back({id, name});
    else if (StoreError(engine->file).code == 0)
      qndb::Damaged(engine->file, "a row of the table list is not well formed");
  }
  ok = ok && !tree->Failed();
  delete tree;
  return ok;
}

}  // namespace

// Adds to the list without looking for tables already on it, so it suits an engine that has none;
// ReloadSchema handles the others. After a failure the tables loaded so far stay on the list for
// CloseBuiltinEngine to free.
bool LoadAllTables(qndbEngine* engine) {
  // The list first: loading a table opens trees of its own.
  std::vector<std::pair<int32_t, string>> tables;
  bool ok = ReadTableList(engine, &tables);
  for (size_t i = 0; ok && i < tables.size(); i++)
    ok = LoadTableInfo(engine, tables[i].first, tables[i].second) != nullptr;
  return ok;
}

namespace {

// Brings the descriptions in line with the file: tables the file no longer
// has are forgotten, the others read again.
bool ReloadSchema(qndbEngine* engine) {
  // Until a reload succeeds, the next call tries again (QndbBeginCall).
  engine->schemaStale = true;
  std::vector<std::pair<int32_t, string>> tables;
  if (!ReadTableList(engine, &tables)) return false;
  bool ok = true;
  // A table the file no longer has is forgotten; its description stays
  // for the cursors that hold it until the engine closes.
  for (qndbTableInfo** at = &engine->tables; *at;) {
    qndbTableInfo* t = *at;
    bool kept = false;
    for (const auto& table : tables) kept |= table.first == t->id;
    if (kept) {
      // The reload stands before "&& ok" so that one table's failure does not keep the rest from
      // being read again.
      ok = ReloadTableInfo(engine, t) && ok;
      at = &t->next;
    } else {
      *at = t->next;
      // The link at *at already leads to the following table, so at does not advance in this
      // branch.
      t->next = engine->forgotten;
      engine->forgotten = t;
    }
  }
  // Runs after the walk above, so a table loaded here is not read a second time.
  for (const auto& table : tables)
    if (!OnListById(engine, table.first))
      ok = LoadTableInfo(engine, table.first, table.second) != nullptr && ok;
  engine->schemaStale = !ok;
  return ok;
}

}  // namespace

// Two marks, because a change can be undone at two moments: with its own statement, or later when
// the whole transaction is rolled back.
void QndbSchemaChanging(qndbEngine* engine) {
  engine->statementChangedSchema = true;
  engine->transactionChangedSchema = true;
}

bool QndbSchemaFollowsFile(qndbEngine* engine, SchemaUndo undone) {
  // Undoing a statement leaves the transaction's mark set, as an earlier statement of the same
  // transaction may have changed the schema and can still be rolled back.
  bool wentBack = (undone == SchemaUndo::kStatement && engine->statementChangedSchema) ||
                  (undone == SchemaUndo::kTransaction && engine->transactionChangedSchema);
  // Can be cleared before the reload has succeeded: from then on schemaStale carries the need to
  // try again.
  if (undone == SchemaUndo::kTransaction) engine->transactionChangedSchema = false;
  if (!wentBack && !engine->schemaStale) return true;
  if (ReloadSchema(engine)) return true;
  QndbStoreFailed(engine, kStoreDamaged, "The database file is damaged: its tables cannot be read");
  return false;
}

void QndbSchemaCommitted(qndbEngine* engine) { engine->transactionChangedSchema = false; }

// A null engine counts as closed. Descriptions are freed whatever their use count, so no cursor
// may still hold one. The engine is deleted even when closing the file fails, so the call cannot
// be repeated.
bool CloseBuiltinEngine(qndbEngine* engine, qndbStoreError* error) {
  if (error) error->Clear();
  if (!engine) return true;
  for (qndbTableInfo** list : {&engine->tables, &engine->forgotten}) {
    while (qndbTableInfo* t = *list) {
      *list = t->next;
      FreeColumns(t);
      delete t;
    }
  }
  bool ok = CloseDatabaseFile(engine->file, error);
  delete engine;
  return ok;
}

// Returns the table's id, not a position in the list. With the exact pass first, "Orders" is found
// by its bytes, and "orders" reaches the same table in the second pass. An empty name is matched
// by length alone, without comparing bytes.
int32_t DatabaseFindIndexByName(qndbEngine* engine, const string& name) {
  // A statement names its table as it was created far more often than
  // not: the bytes first, then without regard to case.
  int32_t length = name.Length();
  const char* bytes = length ? name.CString() : "";
  for (qndbTableInfo* t = engine->tables; t; t = t->next)
    if (t->name.Length() == length && (length == 0 || memcmp(t->name.CString(), bytes, (size_t)length) == 0))
      return t->id;
  for (qndbTableInfo* t = engine->tables; t; t = t->next)
    if (t->name.Compare(name) == 0) return t->id;
  return -1;
}

qndbTableInfo* FindTableInfoById(qndbEngine* engine, int32_t id) {
  for (qndbTableInfo* t = engine->tables; t; t = t->next)
    if (t->id == id) {
      t->useCount++;
      return t;
    }
  return nullptr;
}

// Accepts null, and a release too many leaves the count at 0.
void ReleaseTableInfo(qndbTableInfo* info) {
  if (info && info->useCount > 0) info->useCount--;
}

// The description joins the list only after its columns were read, so a lookup cannot meet a
// half-read table. The caller makes sure that the id is not listed yet.
qndbTableInfo* LoadTableInfo(qndbEngine* engine, int32_t id, const string& name) {
  qndbTableInfo* info = new qndbTableInfo;
  info->id = id;
  info->name = name;
  if (!ReadColumns(engine, info)) {
    FreeColumns(info);
    delete info;
    return nullptr;
  }
  info->next = engine->tables;
  engine->tables = info;
  return info;
}

// The description keeps its address, so holders of the table pointer see the new columns, but its
// old column objects are freed: pointers to them must not be kept across this call. The name is
// not read again.
bool ReloadTableInfo(qndbEngine* engine, qndbTableInfo* info) {
  // Read afresh first: a description that cannot be read again keeps what
  // it had rather than a part of it.
  qndbTableInfo fresh;
  fresh.id = info->id;
  bool ok = ReadColumns(engine, &fresh);
  if (ok) {
    FreeColumns(info);
    // The chain changes owner here; clearing fresh.columns leaves info as the only one.
    info->columns = fresh.columns;
    fresh.columns = nullptr;
    memcpy(info->keyColumn, fresh.keyColumn, sizeof info->keyColumn);
    info->keyCount = fresh.keyCount;
    memcpy(info->columnType, fresh.columnType, sizeof info->columnType);
  } else {
    FreeColumns(&fresh);
  }
  if (!OnList(engine, info)) {
    info->next = engine->tables;
    engine->tables = info;
  }
  return ok;
}

// Checks the definition, then writes the table's tree, its row in "sys$tables" and one row per
// column, and last reads the description back from those rows. The table counts as made only when
// that final read succeeds.
void QndbCreateTable(qndbEngine* engine, const string& table, const ColumnDefinition* columns,
                     const uint8_t* keyPositions, int32_t keyCount) {
  QndbBeginCall(engine);
  // A table made in part (its tree, some of its rows) must not reach the
  // file, where it would show with columns missing: a failure undoes what
  // was made of it.
  QndbStatement statement(engine);
  if (DatabaseFindIndexByName(engine, table) >= 0) {
    QndbSetError(engine, kQndbTableExists,
                 string("Unable to create ") + table + string(" because it already exists"));
    return;
  }
  // Everything is checked before anything is written, so that a refused
  // table leaves neither a tree nor rows of the system tables behind.
  int32_t count = ColumnCount(columns);
  // A row names its columns in one byte; a nameless table or column could
  // never be found again.
  bool unnamed = table.Length() == 0;
  for (const ColumnDefinition* c = columns; c; c = c->next)
    unnamed |= stringStorage::Length(c->name) == 0;
  if (count > kQndbMostColumns) {
    QndbSetError(engine, kQndbTableInternal,
                 string("Unable to create ") + table + string(" because a table has at most ") +
                     ultoa(kQndbMostColumns) + string(" columns"));
    return;
  }
  if (unnamed) {
    QndbSetError(engine, kQndbTableInternal,
                 string("Unable to create ") + table + string(" due to an internal error"));
    return;
  }
  // Serves twice: for the duplicate check, and as the source of each column's name when the rows
  // are written.
  std::vector<string> names;
  for (const ColumnDefinition* c = columns; c; c = c->next) {
    if (!QndbTypeIsAccepted(c->type)) {
      QndbSetError(engine, kQndbUnsupportedType,
                   string("Unable to create ") + table +
                       string(" because an unsupported column type was used"));
      return;
    }
    string name(c->name);
    // Names are found without regard to case: two that differ only in it
    // would be one column to every statement.
    for (const string& other : names)
      if (other.Compare(name) == 0) {
        QndbSetError(engine, kQndbDuplicateColumn, string("Duplicate column ") + name);
        return;
      }
    names.push_back(name);
  }
  // Positions count from 0, so with 3 columns 0 to 2 pass and 3 is refused. A table without key
  // columns skips the loop.
  for (int32_t j = 0; j < keyCount; j++)
    if (keyCount > 255 || keyPositions[j] >= count) {
      QndbSetError(engine, kQndbTableInternal,
                   string("Unable to create ") + table + string(" due to an internal error"));
      return;
    }

  // Asked before the schema is marked, so a refused change leaves no mark behind.
  if (QndbRefusesChanges(engine)) return;

  qndbFile* file = engine->file;
  QndbSchemaChanging(engine);
  // Table ids come from the same counter as record ids. The tree is named by this id and not by
  // the table's name, which keeps user tables apart from the system trees.
  int32_t id = (int32_t)NextRecordId(file);
  if (!id) {
    QndbStoreFailed(engine, kStoreFull, "The database file has used every record id");
    return;
  }
  uint32_t root;
  TableRow tableRow{id, table};
  bool ok = CreateTableTree(engine->file, QndbTreeName(id), &root) &&
            AddValues(engine, kTables, &tableRow, kTableColumns, 2, kTablesKey, 1);
  int32_t i = 0;
  for (const ColumnDefinition* c = columns; ok && c; c = c->next, i++) {
    FieldRow row{id, i, names[i], (int16_t)(c->allowsNull ? 1 : 0), (int16_t)c->type, 0};
    // Turns the list of key columns into a position for each column: with keyPositions {2, 0},
    // column 2 gets position 1 and column 0 gets position 2.
    for (int32_t j = 0; j < keyCount; j++)
      if (keyPositions[j] == i) row.keyPosition = (int16_t)(j + 1);
    // A column outside the key is stored without a position entry. On reading, FillSlot gives 0
    // for the missing entry, which ReadColumns takes as not in the key.
    ok = AddValues(engine, kFields, &row, kFieldColumns, row.keyPosition ? 6 : 5, kFieldsKey, 2);
  }
  if (ok && LoadTableInfo(engine, id, table)) return;
  string internal = string("Unable to create ") + table + string(" due to an internal error");
  QndbStoreFailed(engine, kQndbTableInternal, internal.CString());
}

// Writes a single row to "sys$fields" and leaves the table's own rows as they are: a row stored
// earlier has no entry for the new column, and reading it gives 0 or an empty value.
void QndbAddColumn(qndbEngine* engine, const string& table, const ColumnDefinition* column) {
  QndbBeginCall(engine);
  // A column in the file that the description lacks would show at the
  // next open, after the application was told it failed: a failure undoes
  // it.
  QndbStatement statement(engine);
  string name(column->name);
  int32_t id = DatabaseFindIndexByName(engine, table);
  qndbTableInfo* info = id >= 0 ? FindTableInfoById(engine, id) : nullptr;
  if (!info) {
    QndbSetError(engine, kQndbNoSuchTable,
                 string("Unable to add column ") + name + string(" because table '") + table +
                     string("' doesn't exist"));
    return;
  }
  int32_t index = 0;
  // Finds the lowest free index. The list is not ordered by index, so each hit starts the search
  // again with the next number: with 1, 0 and 3 taken, index goes from 0 to 1 to 2 and stops
  // there.
  for (bool taken = true; taken; ) {
    taken = false;
    for (qndbColumnInfo* c = info->columns; c; c = c->next)
      if (c->index == index) {
        taken = true;
        index++;
        break;
      }
  }
  // The column table tells names apart by their bytes, statements do not:
  // a name differing from one the table has only in case would be read as
  // that column.
  const qndbColumnInfo* same = info->columns;
  while (same && same->name.Compare(name) != 0) same = same->next;
  // One chain without early returns, so that each outcome reaches the release of the description
  // at the end.
  if (name.Length() == 0) {
    QndbSetError(engine, kQndbTableInternal,
                 string("Unable to add ") + name + string(" due to an internal error"));
  } else if (same) {
    QndbSetError(engine, kQndbDuplicateColumn, string("Duplicate column ") + name);
  } else if (index >= kQndbMostColumns) {
    QndbSetError(engine, kQndbTableInternal,
                 string("Unable to add ") + name + string(" because a table has at most ") +
                     ultoa(kQndbMostColumns) + string(" columns"));
  } else if (!QndbTypeIsAccepted(column->type)) {
    QndbSetError(engine, kQndbUnsupportedType,
                 string("Unable to add ") + name + string(" because an unsupported  type was used"));
  } else if (!QndbRefusesChanges(engine)) {
    QndbSchemaChanging(engine);
    FieldRow row{id, index, name, (int16_t)(column->allowsNull ? 1 : 0), (int16_t)column->type, 0};
    // The reload must follow the insert, as it reads the new column back from the file.
    if (!AddValues(engine, kFields, &row, kFieldColumns, 5, kFieldsKey, 2) ||
        !ReloadTableInfo(engine, info)) {
      string internal = string("Unable to add ") + name + string(" due to an internal error");
      QndbStoreFailed(engine, kQndbTableInternal, internal.CString());
    }
  }
  ReleaseTableInfo(info);
}

// Writes the digits from the end of the buffer backwards: 305 puts down 5, 0, 3. The 12 bytes just
// hold "-2147483648" and its terminator. Negating as unsigned avoids the overflow of that lowest
// value, and the do loop gives "0" for zero.
string QndbTreeName(int32_t id) {
  char text[12];
  char* p = text + sizeof text;
  uint32_t n = id < 0 ? 0u - (uint32_t)id : (uint32_t)id;
  *--p = 0;
  do *--p = (char)('0' + n % 10);
  while (n /= 10);
  if (id < 0) *--p = '-';
  return string(p);
}
