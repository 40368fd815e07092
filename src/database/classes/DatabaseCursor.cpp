#include "database/classes/DatabaseCursor.h"

#include "database/classes/Database.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/DatabaseShutdownList.h"
#include "database/sql/SqlFrontEnd.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "support/strings/StringNumbers.h"

namespace {

// Copies of the texts ColumnUpdateInfo hands out, with their lengths.
UpdateItem* NewUpdateItem(const char* tableColumn, int32_t tableColumnLength,
                          const char* condition, int32_t conditionLength, stringStorage* value) {
  auto copy = [](const char* text, int32_t length) {
    if (!text || length < 0) length = 0;
    char* c = new char[(size_t)length + 1];
    for (int32_t i = 0; i < length; ++i) c[i] = text[i];
    c[length] = 0;
    return c;
  };
  UpdateItem* item = new UpdateItem;
  item->next = nullptr;
  item->tableColumn = copy(tableColumn, tableColumnLength);
  item->tableColumnLength = tableColumn && tableColumnLength > 0 ? tableColumnLength : 0;
  item->condition = copy(condition, conditionLength);
  item->conditionLength = condition && conditionLength > 0 ? conditionLength : 0;
  item->value = RuntimeLockString(value);
  return item;
}

void FreeUpdateItems(UpdateItem* item) {
  while (item) {
    UpdateItem* next = item->next;
    delete[] item->tableColumn;
    delete[] item->condition;
    RuntimeUnlockString(item->value);
    delete item;
    item = next;
  }
}

// The edits of a cursor without UpdateRow go through its database, as
// updates of the columns the engine can locate.
void UpdateThroughDatabase(DatabaseCursorObject* c, CursorCallbackTable* t) {
  UpdateItem* items = nullptr;
  for (PendingEdit* edit = c->edits; edit; edit = edit->next) {
    char* tableColumn = nullptr;
    char* condition = nullptr;
    int32_t tableColumnLength = 0, conditionLength = 0;
    if (!t->ColumnUpdateInfo ||
        !t->ColumnUpdateInfo(c->engineCursor, edit->column, &tableColumn, &tableColumnLength,
                             &condition, &conditionLength))
      continue;
    UpdateItem* item = NewUpdateItem(tableColumn, tableColumnLength, condition,
                                     conditionLength, edit->value);
    item->next = items;
    items = item;
  }
  if (!items) return;
  DatabaseCursorUpdateStatement(&c->database->header, items);
  FreeUpdateItems(items);
}

void MoveNext(DatabaseCursorObject* c) {
  DropPendingEdits(c);
  CursorCallbackTable* t = OpenCursorTable(c);
  if (!t) return;
  c->eof = t->MoveNext ? (t->MoveNext(c->engineCursor) == 0) : 1;
  c->rowCounter++;
}

// MovePrevious, MoveFirst and MoveLast answer nothing, yet a program that
// read to the end and went back must see EOF go False again. The SQL front
// end's results know whether they stand on a row; another engine tells
// only through a known row count: none means no row to stand on, some
// means the move reached one. An engine that cannot tell keeps the flag.
// BOF keeps its meaning, "the result was empty when it was made": the
// front end's results never step back past their first row.
void SettleEof(DatabaseCursorObject* c, CursorCallbackTable* t) {
  int32_t onRow = SqlResultCursorStandsOnRow(t, c->engineCursor);
  if (onRow < 0 && t->RowCount) {
    int32_t rows = t->RowCount(c->engineCursor);
    if (rows >= 0) onRow = rows > 0;
  }
  if (onRow >= 0) c->eof = !onRow;
}

// A sorted or grouped result of the front end holds rows of its own: an
// Update or DeleteRecord of one would change nothing, and says so through
// the cursor's database.
bool Unchangeable(DatabaseCursorObject* c, CursorCallbackTable* t, bool update) {
  if (SqlResultCursorChanges(t, c->engineCursor, update) != 0) return false;
  if (c->database)
    QUILDatabaseSetError(&c->database->header, kSqlResultUnchangeable,
                         update ? "The rows of this RecordSet cannot be changed"
                                : "The rows of this RecordSet cannot be deleted");
  return true;
}

// The column count of the cursor read last, when its engine cursor is a
// result of the SQL front end, whose columns are fixed when it is made:
// compiled code reads a row's values one by one, each through IdxField,
// and need not ask the engine each time. Other engines are asked every
// time (their cursors may change their columns). The cursor, its handle
// and its table together name the result; Close forgets it, before the
// handle or the cursor's memory can serve another.
struct ColumnCountMemo {
  const DatabaseCursorObject* cursor;
  void* handle;
  CursorCallbackTable* table;
  int32_t count;
};
ColumnCountMemo gColumnCounts;

int32_t KnownColumnCount(const DatabaseCursorObject* c, CursorCallbackTable* t) {
  ColumnCountMemo& m = gColumnCounts;
  if (m.cursor == c && m.handle == c->engineCursor && m.table == t) return m.count;
  int32_t count = t->ColumnCount(c->engineCursor);
  if (SqlResultCursorStandsOnRow(t, c->engineCursor) >= 0)
    m = ColumnCountMemo{c, c->engineCursor, t, count};
  return count;
}

void ForgetColumnCount(const DatabaseCursorObject* c) {
  if (gColumnCounts.cursor == c) gColumnCounts = ColumnCountMemo{};
}

}  // namespace

RuntimeClass* gRecordSetClass;

DatabaseCursorObject* AsCursorOfAnyClass(RuntimeObject* object) {
  // Looked up once (a class made from a definition stays for the process).
  // Results are RecordSets: once both are known, AsCursor's one test
  // answers for them.
  static RuntimeClass* cursorClass = nullptr;
  static RuntimeClass* recordSetClass = nullptr;
  if (!object) return nullptr;
  if (!cursorClass) cursorClass = DefinitionRuntimeClass(DatabaseCursorClassDefinition());
  if (!recordSetClass) recordSetClass = DefinitionRuntimeClass(RecordSetClassDefinition());
  if (!cursorClass) return nullptr;
  if (recordSetClass) gRecordSetClass = recordSetClass;
  if ((!recordSetClass || object->runtimeClass != recordSetClass) &&
      !RuntimeObjectIsa(object, cursorClass))
    return nullptr;
  return reinterpret_cast<DatabaseCursorObject*>(object);
}

PendingEdit* FindListedEdit(PendingEdit* edits, int32_t column) {
  for (PendingEdit* e = edits; e; e = e->next)
    if (e->column == column) return e;
  return nullptr;
}

void DropPendingEdits(DatabaseCursorObject* cursor) {
  if (!cursor) return;
  PendingEdit* edit = cursor->edits;
  cursor->edits = nullptr;
  while (edit) {
    PendingEdit* next = edit->next;
    RuntimeUnlockString(edit->value);
    delete edit;
    edit = next;
  }
}

string CursorColumnName(DatabaseCursorObject* cursor, int32_t column) {
  CursorCallbackTable* t = OpenCursorTable(cursor);
  if (t && t->ColumnName) return string::Adopt(t->ColumnName(cursor->engineCursor, column));
  return string("field") + ultoa(column + 1);
}

void CursorSetOrigin(RuntimeObject* cursor, RuntimeObject* db, const string& statement) {
  DatabaseCursorObject* c = AsCursor(cursor);
  if (!c) return;
  RuntimeObject* old = c->database ? &c->database->header : nullptr;
  RuntimeLockObject(db);
  c->database = AsDatabase(db);
  RuntimeUnlockObject(old);
  StoreStringField(&c->statement, statement.Storage());
}

extern "C" {

RuntimeObject* DEZEvaCursorFromDBCursor(void* handle, CursorCallbackTable* table) {
  if (!handle) return nullptr;
  RuntimeObject* object = DefinitionNewInstance(RecordSetClassDefinition());
  DatabaseCursorObject* c = AsCursor(object);
  if (!c) return object;
  c->engineCursor = handle;
  c->table = table;
  MoveNext(c);
  c->rowCounter = 1;
  c->bof = c->eof;
  dbShutdownContextAddCursor(dbShutdownContextGet(), object);
  return object;
}

void* QUILGetCursorFromDEZEvaCursor(RuntimeObject* cursor) {
  DatabaseCursorObject* c = AsCursor(cursor);
  return c ? c->engineCursor : nullptr;
}

void databaseCursorDestructor(RuntimeObject* cursor) { cursorClose(cursor); }

bool cursorBOFGetter(RuntimeObject* cursor, int32_t) {
  DatabaseCursorObject* c = AsCursor(cursor);
  return c && c->bof;
}

bool cursorEOFGetter(RuntimeObject* cursor, int32_t) {
  DatabaseCursorObject* c = AsCursor(cursor);
  return !OpenCursorTable(c) || c->eof;
}

int32_t cursorFieldCount(RuntimeObject* cursor, int32_t) {
  DatabaseCursorObject* c = AsCursor(cursor);
  CursorCallbackTable* t = OpenCursorTable(c);
  return t && t->ColumnCount ? t->ColumnCount(c->engineCursor) : 0;
}

void cursorMoveNext(RuntimeObject* cursor) {
  if (DatabaseCursorObject* c = AsCursor(cursor)) MoveNext(c);
}

void CursorMovePrev(RuntimeObject* cursor) {
  DatabaseCursorObject* c = AsCursor(cursor);
  DropPendingEdits(c);
  CursorCallbackTable* t = OpenCursorTable(c);
  if (!t || !t->MovePrevious) return;
  t->MovePrevious(c->engineCursor);
  SettleEof(c, t);
}

// Only a cursor that can move backward (it has MovePrevious) goes to its
// first or last row.
void CursorMoveFirst(RuntimeObject* cursor) {
  DatabaseCursorObject* c = AsCursor(cursor);
  DropPendingEdits(c);
  CursorCallbackTable* t = OpenCursorTable(c);
  if (!t || !t->MovePrevious || !t->MoveFirst) return;
  t->MoveFirst(c->engineCursor);
  SettleEof(c, t);
}

void CursorMoveLast(RuntimeObject* cursor) {
  DatabaseCursorObject* c = AsCursor(cursor);
  DropPendingEdits(c);
  CursorCallbackTable* t = OpenCursorTable(c);
  if (!t || !t->MovePrevious || !t->MoveLast) return;
  t->MoveLast(c->engineCursor);
  SettleEof(c, t);
}

RuntimeObject* cursorGetFieldByName(RuntimeObject* cursor, stringStorage* name) {
  DatabaseCursorObject* c = AsCursor(cursor);
  string wanted(name);
  int32_t count = cursorFieldCount(cursor, 0);
  for (int32_t i = 0; i < count; ++i)
    if (CursorColumnName(c, i).Compare(wanted) == 0) return DatabaseFieldNew(cursor, i);
  return nullptr;
}

RuntimeObject* cursorGetFieldByIndex(RuntimeObject* cursor, int32_t index) {
  DatabaseCursorObject* c = AsCursor(cursor);
  CursorCallbackTable* t = OpenCursorTable(c);
  if (!t || !t->ColumnCount || index < 1 || index > KnownColumnCount(c, t)) return nullptr;
  return DatabaseFieldNew(cursor, index - 1);
}

void cursorDeleteRecord(RuntimeObject* cursor) {
  DatabaseCursorObject* c = AsCursor(cursor);
  CursorCallbackTable* t = OpenCursorTable(c);
  if (!t || c->eof || !t->DeleteRecord) return;
  if (c->database) DatabaseBeginCall(c->database);
  if (Unchangeable(c, t, false)) return;
  t->DeleteRecord(c->engineCursor);
}

void cursorEdit(RuntimeObject* cursor) {
  DatabaseCursorObject* c = AsCursor(cursor);
  CursorCallbackTable* t = OpenCursorTable(c);
  if (!t) return;
  c->editing = 1;
  if (t->Edit) t->Edit(c->engineCursor);
}

// The pending edits stay until the next move or Close, so that the field
// getters go on answering the edited values.
void cursorUpdate(RuntimeObject* cursor) {
  DatabaseCursorObject* c = AsCursor(cursor);
  if (!c || !c->editing) return;
  CursorCallbackTable* t = OpenCursorTable(c);
  if (t && c->edits) {
    if (c->database) DatabaseBeginCall(c->database);
    if (t->UpdateRow) {
      if (!Unchangeable(c, t, true)) t->UpdateRow(c->engineCursor, c->edits);
    } else if (c->database) {
      UpdateThroughDatabase(c, t);
    }
  }
  c->editing = 0;
}

void cursorClose(RuntimeObject* cursor) {
  DatabaseCursorObject* c = AsCursor(cursor);
  if (!c) return;
  DropPendingEdits(c);
  c->editing = 0;
  ForgetColumnCount(c);
  if (c->engineCursor) {
    void* handle = c->engineCursor;
    dbShutdownContextRemoveCursor(cursor);
    c->engineCursor = nullptr;
    if (c->table && c->table->Close) c->table->Close(handle);
    StoreStringField(&c->statement, nullptr);
  }
  if (DatabaseObject* db = c->database) {
    c->database = nullptr;
    RuntimeUnlockObject(&db->header);
  }
}

int32_t RecordSetRecordCount(RuntimeObject* cursor) {
  DatabaseCursorObject* c = AsCursor(cursor);
  CursorCallbackTable* t = OpenCursorTable(c);
  return t && t->RowCount ? t->RowCount(c->engineCursor) : -1;
}

int32_t RecordSetColumnType(RuntimeObject* cursor, int32_t index) {
  DatabaseCursorObject* c = AsCursor(cursor);
  CursorCallbackTable* t = OpenCursorTable(c);
  if (index < 0 || !t || !t->ColumnType) return -1;
  return t->ColumnType(c->engineCursor, index);
}

}  // extern "C"
