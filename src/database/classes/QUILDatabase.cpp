#include "database/classes/QUILDatabase.h"

#include <limits.h>

#include "database/builtin/Schema.h"
#include "database/classes/BuiltinEngineTables.h"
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

qndbEngine* EngineFor(RuntimeObject* item, bool create) {
  string path;
  if (!PathOf(item, &path)) return nullptr;
  return create ? CreateSystemTables(path) : OpenBuiltinDatabase(path);
}

bool Attach(RuntimeObject* object, bool create) {
  QUILDatabaseObject* self = Self(object);
  if (!self->databaseFile) {
    QUILDatabaseSetError(object, 1, "A Database file was not specified");
    return false;
  }
  // The engine this object holds is closed, and so committed, before the
  // file is opened again: nothing of it is dropped and its file is not
  // left flagged as in a transaction.
  databaseClose(object);
  qndbEngine* engine = EngineFor(self->databaseFile, create);
  if (!engine) return false;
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

RuntimeObject* newQUILDatabase(RuntimeObject* item) { return Wrap(EngineFor(item, true)); }
RuntimeObject* openQUILDatabase(RuntimeObject* item) { return Wrap(EngineFor(item, false)); }
