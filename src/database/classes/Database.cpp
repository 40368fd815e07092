#include "database/classes/Database.h"

#include "database/classes/BuiltinEngineTables.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseRecord.h"
#include "database/classes/DatabaseShutdownList.h"
#include "database/engine/EngineRegistry.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "runtime/resources/ResourceManager.h"

namespace {

// A call of the application on a database that has no engine to answer it
// fails with this error, not with an empty answer alone.
void NotConnected(RuntimeObject* object) {
  QUILDatabaseSetError(object, kDatabaseNotConnected, "The database is not connected");
}

// The engine's table when the database can be used, connecting it first
// when it is not yet; null otherwise (with the error set). A call of the
// application begins here.
DatabaseCallbackTable* Engine(RuntimeObject* object) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return nullptr;
  if (!DatabaseEnsureConnected(object)) {
    NotConnected(object);
    return nullptr;
  }
  DatabaseBeginCall(db);
  return db->engine;
}

// What a schema callback answered, when it is a cursor.
RuntimeObject* CursorResult(RuntimeObject* object) {
  if (!object || AsCursor(object)) return object;
  RuntimeUnlockObject(object);
  return nullptr;
}

// The engine's table while an engine is attached (it may have been closed
// since): calls that pass the handle are made only then.
DatabaseCallbackTable* AttachedEngine(DatabaseObject* db) {
  return db && db->engineOpen ? db->engine : nullptr;
}

// Without a slot of its own the engine gets the statement as text. The
// database is not connected first.
void Transaction(RuntimeObject* object, void (*DatabaseCallbackTable::*slot)(void*),
                 const char* statement) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return;
  if (!db->engineOpen) {
    NotConnected(object);
    return;
  }
  DatabaseCallbackTable* engine = AttachedEngine(db);
  if (!engine) return;
  DatabaseBeginCall(db);
  if (engine->*slot)
    (engine->*slot)(db->engineHandle);
  else if (engine->DirectExecute)
    engine->DirectExecute(db->engineHandle, string(statement).Storage());
}

}  // namespace

DatabaseObject* AsDatabase(RuntimeObject* object) {
  if (!RuntimeObjectIsaDefinition(object, DatabaseClassDefinition())) return nullptr;
  return reinterpret_cast<DatabaseObject*>(object);
}

void DatabaseBeginCall(DatabaseObject* db) {
  if (db && db->engineOpen && db->engine == BuiltinEngineTable())
    BuiltinEngineBeginCall(db->engineHandle);
}

void DatabaseForgetError(RuntimeObject* object) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return;
  db->errorCode = 0;
  DatabaseBeginCall(db);
}

DatabaseError DatabaseError::Of(RuntimeObject* object) {
  DatabaseError error;
  DatabaseObject* db = AsDatabase(object);
  if (!db) return error;
  error.mCode = db->errorCode;
  if (error.mCode) error.mMessage = string(db->errorMessage);
  DatabaseCallbackTable* engine = AttachedEngine(db);
  if (!engine || !engine->GetErrorCode) return error;
  error.mEngineCode = engine->GetErrorCode(db->engineHandle);
  if (error.mEngineCode && engine->GetErrorMessage)
    error.mEngineMessage = string::Adopt(engine->GetErrorMessage(db->engineHandle));
  return error;
}

bool DatabaseError::Same(const DatabaseError& other) const {
  return mCode == other.mCode && mEngineCode == other.mEngineCode &&
         mMessage.CompareWithCase(other.mMessage) == 0 &&
         mEngineMessage.CompareWithCase(other.mEngineMessage) == 0;
}

void DatabaseError::GiveBack(RuntimeObject* object) const {
  DatabaseObject* db = AsDatabase(object);
  if (!db || !Any()) return;
  // The class layer's error as it was: none lets the engine's show.
  db->errorCode = mCode;
  StoreStringField(&db->errorMessage, mMessage.Storage());
  if (!mEngineCode) return;
  DatabaseCallbackTable* engine = AttachedEngine(db);
  if (engine && engine == BuiltinEngineTable()) {
    BuiltinEngineKeepError(db->engineHandle, mEngineCode, mEngineMessage);
    return;
  }
  if (mCode || (engine && engine->GetErrorCode &&
                engine->GetErrorCode(db->engineHandle) == mEngineCode))
    return;
  db->errorCode = mEngineCode;
  StoreStringField(&db->errorMessage, mEngineMessage.Storage());
}

DatabaseCall::DatabaseCall(RuntimeObject* db) : mDatabase(db) {
  DatabaseForgetError(db);
  mBefore = DatabaseError::Of(db);
}

void DatabaseCall::Step() {
  if (mFirst.Any()) {
    mFirst.GiveBack(mDatabase.Get());
    return;
  }
  DatabaseError now = DatabaseError::Of(mDatabase.Get());
  if (now.Same(mBefore)) return;
  mBefore = DatabaseError();
  mFirst = now;
}

bool DatabaseCall::Failed() {
  Step();
  return mFirst.Any();
}

void DatabaseAttachEngine(DatabaseObject* db, void* handle, DatabaseCallbackTable* engine) {
  db->engineHandle = handle;
  db->engine = engine;
  db->connected = 1;
  db->engineOpen = 1;
  if (!dbShutdownContextListsDatabase(&db->header))
    dbShutdownContextAddDatabase(dbShutdownContextGet(), &db->header);
}

RuntimeObject* DatabaseFindEngine(const string& engineName, const uint8_t* data, int32_t length) {
  RuntimeObject* object = EngineOpenByName(engineName, data, length);
  DatabaseObject* db = AsDatabase(object);
  if (!db) {
    // An engine that answers something other than a Database opened nothing.
    RuntimeUnlockObject(object);
    return nullptr;
  }
  db->connected = 1;
  if (db->engineHandle) db->engineOpen = 1;
  return object;
}

extern "C" {

RuntimeObject* DEZEvaDatabaseFromDBDatabase(void* handle, DatabaseCallbackTable* engine) {
  if (!handle) return nullptr;
  RuntimeObject* object = DefinitionNewInstance(DatabaseClassDefinition());
  if (DatabaseObject* db = AsDatabase(object)) DatabaseAttachEngine(db, handle, engine);
  return object;
}

bool DatabaseEnsureConnected(RuntimeObject* object) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return false;
  if (db->engineHandle && db->connected) return true;
  if (db->connectionLength <= 0) return false;
  RuntimeObject* made =
      DatabaseFindEngine(string(db->engineName), db->connectionData, db->connectionLength);
  DatabaseObject* temporary = AsDatabase(made);
  if (!temporary) return false;
  // The engine moves over; the temporary object closes nothing when it goes.
  void* handle = temporary->engineHandle;
  DatabaseCallbackTable* engine = temporary->engine;
  temporary->engineHandle = nullptr;
  temporary->engine = nullptr;
  temporary->engineOpen = 0;
  temporary->connected = 0;
  RuntimeUnlockObject(made);
  DatabaseAttachEngine(db, handle, engine);
  return true;
}

void QUILDatabaseSetError(RuntimeObject* object, int32_t code, const char* message) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return;
  db->errorCode = code;
  StoreStringField(&db->errorMessage, string(message).Storage());
}

RuntimeObject* RuntimeGetDatabaseFromResource(int32_t id) {
  return TheResourceManager()->GetDatabase((uint16_t)id);
}

void DatabaseConstructor(RuntimeObject* object) {}

void databaseDestructor(RuntimeObject* object) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return;
  databaseClose(object);
  for (stringStorage** field : {&db->databaseName, &db->host, &db->password, &db->userName,
                                &db->engineName, &db->errorMessage})
    StoreStringField(field, nullptr);
}

bool DatabaseConnect(RuntimeObject* object) { return false; }

// The engine's Close runs once for each time an engine was attached: a
// database closed by the application and then destroyed, or closed at quit
// and released later, does not close its engine twice.
void databaseClose(RuntimeObject* object) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return;
  dbShutdownContextCloseCursorsOf(object);
  dbShutdownContextRemoveDatabase(object);
  if (!db->engine) return;
  bool owed = db->engineOpen;
  db->engineOpen = 0;
  db->connected = 0;
  if (!owed) return;
  // The built-in engine commits as it closes: a commit or close that fails
  // there is this call's error.
  if (db->engine == BuiltinEngineTable()) {
    int32_t code;
    string message;
    if (!BuiltinEngineClose(db->engineHandle, &code, &message))
      QUILDatabaseSetError(object, code, message.IsEmpty() ? "" : message.CString());
    return;
  }
  if (db->engine->Close) db->engine->Close(db->engineHandle);
}

void databaseCommit(RuntimeObject* db) {
  Transaction(db, &DatabaseCallbackTable::Commit, "commit");
}

void databaseRollback(RuntimeObject* db) {
  Transaction(db, &DatabaseCallbackTable::Rollback, "rollback");
}

stringStorage* getDatabaseProperty(RuntimeObject* object, stringStorage* name) {
  DatabaseCallbackTable* engine = Engine(object);
  if (!engine || !engine->GetProperty) return nullptr;
  return engine->GetProperty(AsDatabase(object)->engineHandle, name);
}

RuntimeObject* databaseTableSchema(RuntimeObject* object) {
  DatabaseCallbackTable* engine = Engine(object);
  if (!engine || !engine->TableSchema) return nullptr;
  return CursorResult(engine->TableSchema(AsDatabase(object)->engineHandle));
}

RuntimeObject* databaseFieldSchema(RuntimeObject* object, stringStorage* table) {
  DatabaseCallbackTable* engine = Engine(object);
  if (!engine || !engine->FieldSchema) return nullptr;
  return CursorResult(engine->FieldSchema(AsDatabase(object)->engineHandle, table));
}

RuntimeObject* databaseIndexSchema(RuntimeObject* object, stringStorage* table) {
  DatabaseCallbackTable* engine = Engine(object);
  if (!engine || !engine->IndexSchema) return nullptr;
  return CursorResult(engine->IndexSchema(AsDatabase(object)->engineHandle, table));
}

void databaseInsertRecord(RuntimeObject* object, stringStorage* table, RuntimeObject* record) {
  DatabaseCallbackTable* engine = Engine(object);
  if (!engine) return;
  DatabaseRecordObject* r = AsDatabaseRecord(record);
  ColumnNode* columns = r ? r->columns : nullptr;
  if (engine->AddRecord) {
    engine->AddRecord(AsDatabase(object)->engineHandle, table, columns);
    return;
  }
  databaseSQLExecute(object, InsertRecordStatement(string(table), columns).Storage());
}

bool databaseErrorGetter(RuntimeObject* object, int32_t) {
  return databaseErrorCodeGetter(object, 0) != 0;
}

int32_t databaseErrorCodeGetter(RuntimeObject* object, int32_t) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return 0;
  if (db->errorCode) return db->errorCode;
  DatabaseCallbackTable* engine = AttachedEngine(db);
  return engine && engine->GetErrorCode ? engine->GetErrorCode(db->engineHandle) : 0;
}

stringStorage* databaseErrorStringGetter(RuntimeObject* object, int32_t) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return nullptr;
  if (db->errorCode) return RuntimeLockString(db->errorMessage);
  DatabaseCallbackTable* engine = AttachedEngine(db);
  return engine && engine->GetErrorMessage ? engine->GetErrorMessage(db->engineHandle) : nullptr;
}

}  // extern "C"
