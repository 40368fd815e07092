// The dialect's Database: one connection to an engine, reached only through
// the engine's callback table (database/engine/EngineRecords.h, where the
// instance record is laid out for plug-ins). A database is attached to its
// engine when an engine makes it, from a DBAS resource, or on first use
// from its engine name and connection data; while attached it is on the
// shutdown list, which closes it at quit.
#pragma once
#include <stdint.h>

#include "database/engine/EngineRecords.h"
#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/String.h"

typedef DEZEvaDatabaseStruct DatabaseObject;

ObjectDefinition* DatabaseClassDefinition();
extern const ClassSpec kDatabaseClass;

// The instance of a Database object, or null for nil and objects of other
// classes.
DatabaseObject* AsDatabase(RuntimeObject* object);

// The database made by the engine of that name from the connection data
// (one reference, the caller's), marked connected; null when no engine of
// the name opens it.
RuntimeObject* DatabaseFindEngine(const string& engineName, const uint8_t* data, int32_t length);

// The class layer's error for a call on a database that no engine serves
// (never connected, its connection failed, or closed).
enum : int32_t { kDatabaseNotConnected = 2 };

// A call of the application on the database begins: an engine that keeps
// the failures of a call through its later steps (the built-in engine)
// forgets those of earlier calls.
void DatabaseBeginCall(DatabaseObject* db);

// The errors of earlier calls go, the class layer's and the engine's, as
// when a call of the application begins (SQLExecute's start).
void DatabaseForgetError(RuntimeObject* db);

// The error a database reports (Error, ErrorCode, ErrorMessage) as it stood
// when taken, in its two places: the class layer's and the engine's. The
// class layer's own calls that follow a call of the application (a
// DataControl running its query again after a delete the database
// refused) each begin afresh and forget it; GiveBack makes it the
// database's error again.
class DatabaseError {
 public:
  DatabaseError() = default;
  static DatabaseError Of(RuntimeObject* db);
  bool Any() const { return mCode || mEngineCode; }
  bool Same(const DatabaseError& other) const;
  // Nothing when it holds no error. Else the class layer's error is put
  // back as it was, and the engine's: the built-in engine holds it until
  // the next call of the application begins, as it would have; one that
  // an engine of a plug-in has forgotten since is held by the class layer
  // (until the next SQLExecute or SQLSelect).
  void GiveBack(RuntimeObject* db) const;

 private:
  int32_t mCode = 0;  // the class layer's
  string mMessage;
  int32_t mEngineCode = 0;  // the engine's (GetErrorCode, GetErrorMessage)
  string mEngineMessage;
};

// Keeps the database's error through the calls made while it lives: the
// error the database held when it was made is its error again when it
// goes; when it held none, an error of the calls made meanwhile stays.
class DatabaseErrorKeeper {
 public:
  explicit DatabaseErrorKeeper(RuntimeObject* db) : mDatabase(db), mError(DatabaseError::Of(db)) {}
  ~DatabaseErrorKeeper() { mError.GiveBack(mDatabase.Get()); }
  DatabaseErrorKeeper(const DatabaseErrorKeeper&) = delete;
  DatabaseErrorKeeper& operator=(const DatabaseErrorKeeper&) = delete;

 private:
  ObjectRef mDatabase;
  DatabaseError mError;
};

// A call of the application that the class layer carries out in several
// steps on a database (a DataControl's Delete: the delete, a commit,
// running the query again, counting the rows). It begins with no error;
// after each step (Step) its first error is the database's error, whatever
// the later steps forgot, so that it is what Error, ErrorCode and
// ErrorMessage read during the rest of the call and after it. An error an
// engine of a plug-in held from before the call (which the class layer
// cannot take from it) is not the call's while the engine still reports
// it unchanged.
class DatabaseCall {
 public:
  explicit DatabaseCall(RuntimeObject* db);
  DatabaseCall(const DatabaseCall&) = delete;
  DatabaseCall& operator=(const DatabaseCall&) = delete;
  // A step has run (or one is to begin): the first error of the call is
  // the database's again, or the database's error becomes the first.
  void Step();
  // The call has met an error so far (a step is counted first).
  bool Failed();

 private:
  ObjectRef mDatabase;
  DatabaseError mBefore;  // what the engine still reported as the call began
  DatabaseError mFirst;
};

// Records an engine handle and table in the database and puts it on the
// shutdown list.
void DatabaseAttachEngine(DatabaseObject* db, void* handle, DatabaseCallbackTable* engine);

// The text of the statement that InsertRecord runs for an engine without
// AddRecord: the record's columns in list order, integer and double values
// bare, every other value quoted with its "'" doubled.
string InsertRecordStatement(const string& table, const ColumnNode* columns);

// "'" + text with every "'" doubled + "'".
string SqlQuote(const string& text);

extern "C" {
// Engines and plug-ins turn a handle and a table into a Database (one
// reference, the caller's); a handle of 0 gives null.
RuntimeObject* DEZEvaDatabaseFromDBDatabase(void* handle, DatabaseCallbackTable* engine);
// Connects on first use: true when the database has an open engine.
bool DatabaseEnsureConnected(RuntimeObject* db);
void QUILDatabaseSetError(RuntimeObject* db, int32_t code, const char* message);
// The database of the DBAS resource with that id (one reference), or null.
RuntimeObject* RuntimeGetDatabaseFromResource(int32_t id);

void DatabaseConstructor(RuntimeObject* db);
void databaseDestructor(RuntimeObject* db);
bool DatabaseConnect(RuntimeObject* db);
void databaseClose(RuntimeObject* db);
void databaseCommit(RuntimeObject* db);
void databaseRollback(RuntimeObject* db);
stringStorage* getDatabaseProperty(RuntimeObject* db, stringStorage* name);
RuntimeObject* databaseTableSchema(RuntimeObject* db);
RuntimeObject* databaseFieldSchema(RuntimeObject* db, stringStorage* table);
RuntimeObject* databaseIndexSchema(RuntimeObject* db, stringStorage* table);
void databaseInsertRecord(RuntimeObject* db, stringStorage* table, RuntimeObject* record);
void databaseSQLExecute(RuntimeObject* db, stringStorage* statement);
RuntimeObject* databaseSQLSelect(RuntimeObject* db, stringStorage* statement);
bool databaseErrorGetter(RuntimeObject* db, int32_t unused);
int32_t databaseErrorCodeGetter(RuntimeObject* db, int32_t unused);
stringStorage* databaseErrorStringGetter(RuntimeObject* db, int32_t unused);
// The update path of a cursor's Update for engines without UpdateRow: the
// engine's UpdateFields, or one UPDATE statement per table and condition.
void DatabaseCursorUpdateStatement(RuntimeObject* db, UpdateItem* items);

// What plug-in engines read and write of a Database; strings come with one
// reference for the caller. Nil, and objects that are no Database, give
// null or 0 and change nothing.
stringStorage* QUILGetDBHost(RuntimeObject* db);
stringStorage* QUILGetDBDatabaseName(RuntimeObject* db);
stringStorage* QUILGetDBPassword(RuntimeObject* db);
stringStorage* QUILGetDBUserName(RuntimeObject* db);
void* QUILGetDBFromDEZEvaDatabase(RuntimeObject* db);
int32_t QUILConstructDBDatabase(RuntimeObject* db, void* handle, DatabaseCallbackTable* engine);
void QUILSetDBIsConnected(RuntimeObject* db, uint8_t connected);
}
