// The callback tables through which the Database class reaches the
// built-in engine (database/builtin/): one engine table for every built-in
// database, one for its table cursors (the table-schema cursor shares it)
// and one for its column-schema cursors.
#pragma once
#include "database/engine/EngineRecords.h"

DatabaseCallbackTable* BuiltinEngineTable();
CursorCallbackTable* BuiltinTableCursorTable();
CursorCallbackTable* BuiltinSchemaCursorTable();
