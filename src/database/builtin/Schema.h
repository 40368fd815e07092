// The schema of a built-in database: the system tables "sys$tables" (table
// id, name; keyed by name) and "sys$fields" (table id, column index,
// column name, allow null, type, primary-key position; keyed by table id
// and column name), and the engine's descriptions of the tables read from
// them.
#pragma once
#include <stdint.h>

#include "database/builtin/BuiltinEngine.h"
#include "database/engine/EngineRecords.h"

struct qndbStoreError;

// A new database file at the path with its empty system tables; null on
// any failure, *error saying why (the file may be left behind).
qndbEngine* CreateSystemTables(const string& path, qndbStoreError* error = nullptr);
// Opens a database file and reads its schema; null when it cannot, *error
// saying why.
qndbEngine* OpenBuiltinDatabase(const string& path, qndbStoreError* error = nullptr);
// Reads the description of every table of "sys$tables".
bool LoadAllTables(qndbEngine* engine);
// The name of a user table's tree: its table id in decimal (written
// without the C library's formatting: every INSERT and every cursor asks
// for it).
string QndbTreeName(int32_t id);

// The descriptions held in memory (engine->tables) are a kept copy of the
// system tables, and this is their one owner. A change of the schema
// marks the statement and the transaction first (QndbSchemaChanging), then
// writes the system tables and the description together (CreateTable,
// AddColumn). When the file goes back over such a change (a failed
// statement undone to its savepoint, a rollback, a commit that failed and
// was rolled back), or a reload failed before (at the next call), the
// descriptions are read again from the file: tables it no longer has are
// forgotten, the others read again. False, with the engine's error set
// (kStoreDamaged), when they cannot be read.
enum class SchemaUndo {
  kNone,         // nothing went back (a call beginning)
  kStatement,    // the statement under way was undone
  kTransaction,  // the transaction ended without its changes
};
void QndbSchemaChanging(qndbEngine* engine);
bool QndbSchemaFollowsFile(qndbEngine* engine, SchemaUndo undone);
// The transaction committed: its changes of the schema are the file's.
void QndbSchemaCommitted(qndbEngine* engine);
// Frees the descriptions, commits and closes the file, deletes the engine.
// False when the commit or close failed, *error saying why.
bool CloseBuiltinEngine(qndbEngine* engine, qndbStoreError* error = nullptr);

// The column types the engine stores.
bool QndbTypeIsAccepted(int32_t type);

// The table's id, or -1 (names compared without regard to case).
int32_t DatabaseFindIndexByName(qndbEngine* engine, const string& name);
// The description with one use more, or null; pair with ReleaseTableInfo.
qndbTableInfo* FindTableInfoById(qndbEngine* engine, int32_t id);
void ReleaseTableInfo(qndbTableInfo* info);
// A new description read from "sys$fields", at the head of the list.
qndbTableInfo* LoadTableInfo(qndbEngine* engine, int32_t id, const string& name);
bool ReloadTableInfo(qndbEngine* engine, qndbTableInfo* info);

// The engine's table callbacks; errors in engine->errorCode/errorMessage.
// keyPositions[j] is the 0-based index, in the definition list, of the
// column at primary-key position j + 1.
void QndbCreateTable(qndbEngine* engine, const string& table, const ColumnDefinition* columns,
                     const uint8_t* keyPositions, int32_t keyCount);
void QndbAddColumn(qndbEngine* engine, const string& table, const ColumnDefinition* column);
