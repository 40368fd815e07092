// What the join asks of the built-in engine's table cursors beyond the
// engine interface, so that a table read once for each row of the tables
// before it is not opened anew each time. Defined in
// classes/BuiltinEngineTables.cpp, which knows the engine's cursor table;
// each answers false for another engine's cursor, which the join then
// opens again for every row, as the interface allows.
#pragma once
#include <stdint.h>

#include <string>

#include "database/engine/BoundCondition.h"
#include "database/engine/EngineRecords.h"

// Whether the cursor is one SqlRestartTableCursor can start again.
bool SqlTableCursorRestarts(DEZEvaCursorStruct* cursor);
// Starts the cursor's walk again with another condition, as a cursor newly
// opened with that condition would walk, and with first stands it on the
// first row it keeps (EOF and BOF set, the row counter at 1); without, it
// only takes the condition, for SqlTableCursorSeekRow. False for another
// engine, or when it failed (the cursor is then to be closed).
bool SqlRestartTableCursor(DEZEvaCursorStruct* cursor, const SqlBoundCondition* condition,
                           bool first);
// Whether the cursor's rows are named by unique row keys (a built-in
// table without key columns): then SqlTableCursorRowKey and
// SqlTableCursorSeekRow serve.
bool SqlTableCursorHasRowKeys(DEZEvaCursorStruct* cursor);
// The key of the current row.
bool SqlTableCursorRowKey(DEZEvaCursorStruct* cursor, std::string* key);
// Stands the cursor on the live row of the key when it satisfies the
// condition of the last restart; false otherwise (the cursor then stands
// on no row: EOF).
bool SqlTableCursorSeekRow(DEZEvaCursorStruct* cursor, const std::string& key);
// Changes whenever the table's rows may have been added to or replaced
// (SqlTableCursorHasRowKeys cursors).
uint64_t SqlTableCursorChangeMark(DEZEvaCursorStruct* cursor);
