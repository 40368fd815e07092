/*
 * Fits the built-in engine's typed functions to the untyped callback slots that the Database class
 * calls. The engine callbacks cast the handle and wrap string storage before they forward a call,
 * and those that open a cursor wrap the result together with the callback table that will serve
 * it. From then on, control reaches that cursor through its table, where the callbacks pick the
 * schema or the table branch by the cursor's mark. The address of the engine table also identifies
 * a database as built-in, so there must be just one.
 */
#include "database/classes/BuiltinEngineTables.h"

#include <deque>

#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/SchemaCursor.h"
#include "database/builtin/TableCursor.h"
#include "database/classes/DatabaseCursor.h"
#include "database/store/StoreError.h"

namespace {

// These casts check nothing. A cursor served by the shared callbacks must pass through IsSchema
// before Table or Schema is applied to it.
qndbEngine* Engine(void* handle) { return (qndbEngine*)handle; }
qndbTableCursor* Table(void* cursor) { return (qndbTableCursor*)cursor; }
qndbSchemaCursor* Schema(void* cursor) { return (qndbSchemaCursor*)cursor; }

extern "C" {

// The engine.
void BuiltinClose(void* handle) { CloseBuiltinEngine(Engine(handle)); }

// The result is a schema cursor served by the table cursors' callbacks, which is why those
// callbacks test the kind first.
RuntimeObject* BuiltinTableSchema(void* handle) {
  qndbSchemaCursor* c = QndbTableSchema(Engine(handle));
  return c ? DEZEvaCursorFromDBCursor(c, BuiltinTableCursorTable()) : nullptr;
}

RuntimeObject* BuiltinFieldSchema(void* handle, stringStorage* table) {
  qndbSchemaCursor* c = QndbFieldSchema(Engine(handle), string(table));
  return c ? DEZEvaCursorFromDBCursor(c, BuiltinSchemaCursorTable()) : nullptr;
}

void BuiltinCreateTable(void* handle, stringStorage* table, ColumnDefinition* columns,
                        const uint8_t* keyPositions, int32_t keyCount) {
  QndbCreateTable(Engine(handle), string(table), columns, keyPositions, keyCount);
}

// The nodes live in this frame, so the list is valid only during the QndbAddRecord call. With A=1,
// B=NULL, C=3 it holds A and C; with no values left, the engine gets a null list.
void BuiltinAddRecord(void* handle, stringStorage* table, ColumnNode* columns) {
  // A column whose value is NULL is left out of the row.
  std::deque<qndbColumnValue> values;
  for (ColumnNode* c = columns; c; c = c->next)
    if (c->value) values.push_back({nullptr, string(c->name), string(c->value)});
  // Written as i + 1 < size because size - 1 would wrap around for an empty deque. The last node
  // keeps its null next, which ends the list.
  for (size_t i = 0; i + 1 < values.size(); i++) values[i].next = &values[i + 1];
  QndbAddRecord(Engine(handle), string(table), values.empty() ? nullptr : &values.front());
}

RuntimeObject* BuiltinOpenTableCursor(void* handle, stringStorage* table, ColumnNameNode* columns,
                                      void* condition) {
  qndbTableCursor* c = QndbOpenTableCursor(Engine(handle), string(table), columns,
                                           (const SqlBoundCondition*)condition);
  return c ? DEZEvaCursorFromDBCursor(c, BuiltinTableCursorTable()) : nullptr;
}

void BuiltinAddColumn(void* handle, stringStorage* table, ColumnDefinition* column, int32_t) {
  QndbAddColumn(Engine(handle), string(table), column);
}

int32_t BuiltinGetErrorCode(void* handle) { return QndbGetErrorCode(Engine(handle)); }

// The caller takes over the returned storage; DatabaseError::Of, for one, adopts it.
stringStorage* BuiltinGetErrorMessage(void* handle) {
  return QndbGetErrorMessage(Engine(handle)).ExtractStringStorage();
}

void BuiltinCommit(void* handle) { QndbCommit(Engine(handle)); }
void BuiltinRollback(void* handle) { QndbRollback(Engine(handle)); }

// Table cursors; the table-schema cursor answers through the same table,
// telling itself apart by its kind.
bool IsSchema(void* cursor) { return *(const uint32_t*)cursor == kQndbSchemaCursorMark; }

// The kind is read from the cursor's first four bytes, so the mark has to stay at the very start
// of a schema cursor.
void TableClose(void* cursor) {
  if (IsSchema(cursor)) QndbSchemaClose(Schema(cursor));
  else QndbCursorClose(Table(cursor));
}
int32_t TableColumnCount(void* cursor) {
  return IsSchema(cursor) ? QndbSchemaColumnCount(Schema(cursor))
                          : QndbCursorColumnCount(Table(cursor));
}
stringStorage* TableColumnName(void* cursor, int32_t i) {
  if (IsSchema(cursor)) return string(QndbSchemaColumnName(Schema(cursor), i)).ExtractStringStorage();
  return QndbCursorColumnName(Table(cursor), i).ExtractStringStorage();
}
void TableColumnValue(void* cursor, int32_t i, void** data, uint8_t* type, int32_t* length) {
  const void* v;
  if (IsSchema(cursor)) QndbSchemaColumnValue(Schema(cursor), i, &v, type, length);
  else QndbCursorColumnValue(Table(cursor), i, &v, type, length);
  *data = (void*)v;
}
void TableReleaseValue(void* cursor) {
  if (IsSchema(cursor)) QndbSchemaReleaseValue(Schema(cursor));
  else QndbCursorReleaseValue(Table(cursor));
}
uint8_t TableMoveNext(void* cursor) {
  return IsSchema(cursor) ? QndbSchemaMoveNext(Schema(cursor)) : QndbCursorMoveNext(Table(cursor));
}
void TableDeleteRecord(void* cursor) {
  if (!IsSchema(cursor)) QndbCursorDeleteRecord(Table(cursor));
}
// On success the pointers lead into strings held by the cursor, so they last only until the next
// successful call on it or its close. For column Name of table T with integer key Id = 7 they give
// "T!Name", length 6, and "Id=7", length 4. On 0 the outputs are left untouched.
uint8_t TableColumnUpdateInfo(void* cursor, int32_t i, char** tableColumn,
                              int32_t* tableColumnLength, char** condition,
                              int32_t* conditionLength) {
  if (IsSchema(cursor)) return 0;
  qndbTableCursor* c = Table(cursor);
  if (!QndbCursorColumnUpdateInfo(c, i, &c->tableColumn, &c->locator)) return 0;
  *tableColumn = &c->tableColumn[0];
  *tableColumnLength = (int32_t)c->tableColumn.size();
  *condition = &c->locator[0];
  *conditionLength = (int32_t)c->locator.size();
  return 1;
}
// The slot returns nothing, so the result is dropped; a refusal such as NULL for a NotNull column
// shows only in the engine's error.
void TableUpdateRow(void* cursor, PendingEdit* edits) {
  if (!IsSchema(cursor)) QndbCursorUpdateRow(Table(cursor), edits);
}
int32_t TableColumnType(void* cursor, int32_t i) {
  return IsSchema(cursor) ? 0 : QndbCursorColumnType(Table(cursor), i);
}

}  // extern "C"

// The entries are positional and must follow the order of the struct's fields. Database.cpp tests
// a slot for null before it calls it.
DatabaseCallbackTable gEngine = {
    QN_DB_TABLE_VERSION, 0, {0, 0, 0}, BuiltinClose, BuiltinTableSchema, BuiltinFieldSchema,
    nullptr, nullptr, BuiltinCreateTable, BuiltinAddRecord, BuiltinOpenTableCursor, nullptr,
    BuiltinAddColumn, nullptr, BuiltinGetErrorCode, BuiltinGetErrorMessage, BuiltinCommit,
    BuiltinRollback, nullptr};

CursorCallbackTable gTableCursor = {
    QN_DB_TABLE_VERSION, 0, TableClose, TableColumnCount, TableColumnName, nullptr,
    TableColumnValue, TableReleaseValue, TableMoveNext, TableDeleteRecord, nullptr,
    TableColumnUpdateInfo, TableUpdateRow, nullptr, nullptr, nullptr, nullptr, TableColumnType};

// Uses the same callbacks as above, which take their schema branch here; the slots for deleting
// and updating rows stay null.
CursorCallbackTable gSchemaCursor = {
    QN_DB_TABLE_VERSION, 0, TableClose, TableColumnCount, TableColumnName, nullptr,
    TableColumnValue, TableReleaseValue, TableMoveNext, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

DatabaseCallbackTable* BuiltinEngineTable() { return &gEngine; }

void BuiltinEngineBeginCall(void* handle) { QndbBeginCall(Engine(handle)); }

// DatabaseError::GiveBack uses this to restore a call's first failure after later steps. A null
// handle is ignored.
void BuiltinEngineKeepError(void* handle, int32_t code, const string& message) {
  qndbEngine* engine = Engine(handle);
  if (!engine) return;
  engine->errorCode = code;
  engine->errorMessage = message;
  engine->failed = true;
}

// A failure never comes back with code 0, which databaseClose would store as no error. The details
// are copied out because the database no longer asks a closed engine for its error.
bool BuiltinEngineClose(void* handle, int32_t* code, string* message) {
  qndbStoreError error;
  if (CloseBuiltinEngine(Engine(handle), &error)) return true;
  *code = error.code ? error.code : kStoreWriteFailed;
  *message = string(error.message.empty() ? "Unable to close the database file"
                                          : error.message.c_str());
  return false;
}
CursorCallbackTable* BuiltinTableCursorTable() { return &gTableCursor; }
CursorCallbackTable* BuiltinSchemaCursorTable() { return &gSchemaCursor; }

// The table is compared before the cast, so another engine's handle is never taken for a
// qndbEngine.
qndbEngine* BuiltinEngineOf(const DEZEvaDatabaseStruct* db) {
  return db && db->engine == &gEngine ? Engine(db->engineHandle) : nullptr;
}
