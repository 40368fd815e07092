// DatabaseCursor and its subclass RecordSet: the dialect's view of one
// result of an engine, walked forward (and backward where the engine
// allows), with field access, editing and deletion of the current row. The
// instance record is laid out for plug-ins in database/engine/EngineRecords.h.
// A cursor is attached to its engine at creation and detached by Close,
// which sets its handle to 0; a cursor with handle 0 is closed: EOF reads
// True, values are empty, and no engine callback is called.
#pragma once
#include <stdint.h>

#include "database/engine/EngineRecords.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/String.h"

typedef DEZEvaCursorStruct DatabaseCursorObject;

ObjectDefinition* DatabaseCursorClassDefinition();
ObjectDefinition* RecordSetClassDefinition();
extern const ClassSpec kDatabaseCursorClass, kRecordSetClass;

// The instance of a cursor object, or null for nil and other classes.
// Every value read tests its cursor, mostly a RecordSet: once that class
// is known (gRecordSetClass), the test is one comparison, inline.
DatabaseCursorObject* AsCursorOfAnyClass(RuntimeObject* object);
extern RuntimeClass* gRecordSetClass;
inline DatabaseCursorObject* AsCursor(RuntimeObject* object) {
  if (object && gRecordSetClass && object->runtimeClass == gRecordSetClass)
    return reinterpret_cast<DatabaseCursorObject*>(object);
  return AsCursorOfAnyClass(object);
}
// The cursor's table when the cursor is open (handle nonzero), else null:
// every engine call of the class layer goes through it, several for each
// value read, hence inline.
inline CursorCallbackTable* OpenCursorTable(const DatabaseCursorObject* cursor) {
  return cursor && cursor->engineCursor ? cursor->table : nullptr;
}
// The pending edit of that column, or null. Every value read asks, and
// most cursors have no edits: that answer needs no call.
PendingEdit* FindListedEdit(PendingEdit* edits, int32_t column);
inline PendingEdit* FindPendingEdit(const DatabaseCursorObject* cursor, int32_t column) {
  return cursor && cursor->edits ? FindListedEdit(cursor->edits, column) : nullptr;
}
// Releases every pending edit.
void DropPendingEdits(DatabaseCursorObject* cursor);
// The column's name: the engine's, or "field" and the 1-based number.
string CursorColumnName(DatabaseCursorObject* cursor, int32_t column);
// Stores the database (locked) and the statement text on a cursor that a
// statement of that database produced.
void CursorSetOrigin(RuntimeObject* cursor, RuntimeObject* db, const string& statement);

extern "C" {
// Engines turn a handle and a cursor table into a RecordSet standing on its
// first row (one reference, the caller's); a handle of 0 gives null.
RuntimeObject* DEZEvaCursorFromDBCursor(void* handle, CursorCallbackTable* table);
void* QUILGetCursorFromDEZEvaCursor(RuntimeObject* cursor);

void databaseCursorDestructor(RuntimeObject* cursor);
bool cursorBOFGetter(RuntimeObject* cursor, int32_t unused);
bool cursorEOFGetter(RuntimeObject* cursor, int32_t unused);
int32_t cursorFieldCount(RuntimeObject* cursor, int32_t unused);
void cursorMoveNext(RuntimeObject* cursor);
void CursorMovePrev(RuntimeObject* cursor);
void CursorMoveFirst(RuntimeObject* cursor);
void CursorMoveLast(RuntimeObject* cursor);
RuntimeObject* cursorGetFieldByName(RuntimeObject* cursor, stringStorage* name);
RuntimeObject* cursorGetFieldByIndex(RuntimeObject* cursor, int32_t index);
void cursorDeleteRecord(RuntimeObject* cursor);
void cursorEdit(RuntimeObject* cursor);
void cursorUpdate(RuntimeObject* cursor);
void cursorClose(RuntimeObject* cursor);
int32_t RecordSetRecordCount(RuntimeObject* cursor);
int32_t RecordSetColumnType(RuntimeObject* cursor, int32_t index);
}
