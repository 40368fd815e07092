// What plug-in engines read and write of a Database object, by the names
// they resolve.
#include "database/classes/Database.h"

namespace {

stringStorage* Locked(stringStorage* DatabaseObject::*field, RuntimeObject* object) {
  DatabaseObject* db = AsDatabase(object);
  return db ? RuntimeLockString(db->*field) : nullptr;
}

}  // namespace

extern "C" {

stringStorage* QUILGetDBHost(RuntimeObject* db) { return Locked(&DatabaseObject::host, db); }
stringStorage* QUILGetDBDatabaseName(RuntimeObject* db) {
  return Locked(&DatabaseObject::databaseName, db);
}
stringStorage* QUILGetDBPassword(RuntimeObject* db) {
  return Locked(&DatabaseObject::password, db);
}
stringStorage* QUILGetDBUserName(RuntimeObject* db) {
  return Locked(&DatabaseObject::userName, db);
}

void* QUILGetDBFromDEZEvaDatabase(RuntimeObject* object) {
  DatabaseObject* db = AsDatabase(object);
  return db ? db->engineHandle : nullptr;
}

// Answers 1 when the database was attached (and listed for closing at quit).
int32_t QUILConstructDBDatabase(RuntimeObject* object, void* handle,
                                DatabaseCallbackTable* engine) {
  DatabaseObject* db = AsDatabase(object);
  if (!db) return 0;
  DatabaseAttachEngine(db, handle, engine);
  return 1;
}

void QUILSetDBIsConnected(RuntimeObject* object, uint8_t connected) {
  if (DatabaseObject* db = AsDatabase(object)) db->connected = connected ? 1 : 0;
}

}  // extern "C"
