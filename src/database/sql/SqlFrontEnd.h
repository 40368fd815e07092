// What the class layer asks of the SQL front end: the statements of
// engines that take no statement text (no DirectExecute, no DirectSelect),
// which the runtime parses itself and carries out through the engine's
// callbacks. The class layer has already cleared the error, connected the
// database and offered the text to the engine.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

// A statement that returns no rows.
void SqlExecuteStatement(RuntimeObject* db, const string& statement);
// A SELECT for an engine that opens table cursors: its RecordSet (one
// reference), or nil with the error set.
RuntimeObject* SqlSelectStatement(RuntimeObject* db, const string& statement);
