#include "database/classes/QUILDatabase.h"

#include <limits.h>

#include "database/builtin/Schema.h"
#include "database/classes/BuiltinEngineTables.h"
#include "database/store/StoreError.h"
#include "files/folderitem/FolderItem.h"
#include "objects/core/RuntimeObject.h"

namespace {

QUILDatabaseObject* Self(RuntimeObject* object) { return (QUILDatabaseObject*)object; }

// The FolderItem's path; false when it has none that fits.
bool PathOf(RuntimeObject* item, string* path) {
  if (!item) return false;
  char buffer[PATH_MAX + 1];
  if (!FolderItemGetPathCString(buffer, item, (int32_t)sizeof buffer) || !buffer[0]) return false;
  *path = string(buffer);
  return true;
}

qndbEngine* EngineFor(RuntimeObject* item, bool create, qndbStoreError* error) {
  string path;
  if (!PathOf(item, &path)) {
    error->Set(kStoreCannotOpen, "The database file has no path");
    return nullptr;
  }
  return create ? CreateSystemTables(path, error) : OpenBuiltinDatabase(path, error);
}

// Connect and CreateDatabaseFile: each begins without an error, and one
// that fails says why.
bool Attach(RuntimeObject* object, bool create) {
  QUILDatabaseObject* self = Self(object);
  QUILDatabaseSetError(object, 0, "");
  if (!self->databaseFile) {
    QUILDatabaseSetError(object, 1, "A Database file was not specified");
    return false;
  }
  // The engine this object holds is closed, and so committed, before the
  // file is opened again: nothing of it is dropped and its file is not
  // left flagged as in a transaction (a commit that fails there is the
  // error this call leaves, even when the open succeeds).
  databaseClose(object);
  qndbStoreError error;
  qndbEngine* engine = EngineFor(self->databaseFile, create, &error);
  if (!engine) {
    QUILDatabaseSetError(object, error.code ? error.code : kStoreCannotOpen,
                         error.code ? error.message.c_str() : "Unable to open the database file");
    return false;
  }
  DatabaseAttachEngine(&self->database, engine, BuiltinEngineTable());
  return true;
}

RuntimeObject* Wrap(qndbEngine* engine) {
  if (!engine) return nullptr;
  RuntimeObject* db = DEZEvaDatabaseFromDBDatabase(engine, BuiltinEngineTable());
  if (!db) CloseBuiltinEngine(engine);
  return db;
}

}  // namespace

void QUILDatabaseConstructor(RuntimeObject* object) {
  Self(object)->database.engine = BuiltinEngineTable();
}

// Database's own finalizer runs after this one and closes the engine.
void QUILDatabaseDestructor(RuntimeObject* object) {
  QUILDatabaseObject* self = Self(object);
  RuntimeUnlockObject(self->databaseFile);
  self->databaseFile = nullptr;
}

RuntimeObject* QUILDatabaseFolderItemGetter(RuntimeObject* object, int32_t) {
  RuntimeObject* item = Self(object)->databaseFile;
  RuntimeLockObject(item);
  return item;
}

void QUILDatabaseFolderItemSetter(RuntimeObject* object, int32_t, RuntimeObject* item) {
  QUILDatabaseObject* self = Self(object);
  RuntimeLockObject(item);
  RuntimeUnlockObject(self->databaseFile);
  self->databaseFile = item;
}

bool QUILDatabaseConnect(RuntimeObject* object) { return Attach(object, false); }
bool QUILDatabaseCreateDatabaseFile(RuntimeObject* object) { return Attach(object, true); }

RuntimeObject* newQUILDatabase(RuntimeObject* item) {
  qndbStoreError error;
  return Wrap(EngineFor(item, true, &error));
}

RuntimeObject* openQUILDatabase(RuntimeObject* item) {
  qndbStoreError error;
  return Wrap(EngineFor(item, false, &error));
}
