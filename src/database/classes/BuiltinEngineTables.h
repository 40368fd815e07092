// The callback tables through which the Database class reaches the
// built-in engine (database/builtin/): one engine table for every built-in
// database, one for its table cursors (the table-schema cursor shares it)
// and one for its column-schema cursors.
#pragma once
#include "database/engine/EngineRecords.h"
#include "support/strings/String.h"

struct qndbEngine;

DatabaseCallbackTable* BuiltinEngineTable();
CursorCallbackTable* BuiltinTableCursorTable();
CursorCallbackTable* BuiltinSchemaCursorTable();

// The built-in engine serving the database, or null for another engine.
qndbEngine* BuiltinEngineOf(const DEZEvaDatabaseStruct* db);

// A call of the application begins: the engine forgets the failures of
// earlier calls.
void BuiltinEngineBeginCall(void* handle);
// The engine's error becomes code and message again, a failure that stays
// until the next call of the application begins (DatabaseErrorKeeper).
void BuiltinEngineKeepError(void* handle, int32_t code, const string& message);
// Closes the engine (which commits); false, with the code and message of
// the failure, when the commit or the close failed.
bool BuiltinEngineClose(void* handle, int32_t* code, string* message);
