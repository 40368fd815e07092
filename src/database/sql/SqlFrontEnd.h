// What the class layer asks of the SQL front end: the statements of
// engines that take no statement text (no DirectExecute, no DirectSelect),
// which the runtime parses itself and carries out through the engine's
// callbacks. The class layer has already cleared the error, connected the
// database and offered the text to the engine.
#pragma once
#include "database/engine/EngineRecords.h"
#include "database/sql/SqlCondition.h"
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

struct qndbEngine;

// A statement that returns no rows. builtin: the built-in engine when it
// serves the database (it is then reached through its own functions), else
// null (the database's callback table).
void SqlExecuteStatement(DEZEvaDatabaseStruct* db, qndbEngine* builtin, const string& statement);

// A SELECT for an engine that opens table cursors: the engine cursor of
// its result (handle and table, for the class layer to make the RecordSet
// of), or false with the database's error code and message set. builtin
// as for SqlExecuteStatement.
bool SqlSelectStatement(DEZEvaDatabaseStruct* db, qndbEngine* builtin, const string& statement,
                        void** handle, CursorCallbackTable** table);

// Whether a result cursor of the front end (handle and table as the SELECT
// gave them) stands on a row: 1 or 0; -1 for a cursor of another table.
// The cursor moves of the engine interface answer nothing, so the class
// layer asks here after them.
int32_t SqlResultCursorStandsOnRow(CursorCallbackTable* table, void* handle);
// A value of the current row of a SQL result: SqlResultValue
// (database/sql/SqlResultValue.h), inline for the field getters.
// The error of an Update or DeleteRecord of a result whose rows are its
// own (the front end's codes are 200 to 208 otherwise).
enum : int32_t { kSqlResultUnchangeable = 209 };
// For a result of the front end, whether its Update (update) or
// DeleteRecord reaches rows of tables: 1, or 0 (a sorted or grouped
// result, a join's DeleteRecord); -1 for another cursor.
int32_t SqlResultCursorChanges(CursorCallbackTable* table, void* handle, bool update);

// Sets the database's error code and message.
void SqlSetError(DEZEvaDatabaseStruct* db, const SqlError& error);
