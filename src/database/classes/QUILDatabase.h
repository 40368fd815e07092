// QUILDatabaseOldFormat: a Database kept in one file by the built-in
// engine. Its DatabaseFile names the file; Connect opens it and
// CreateDatabaseFile makes it anew (an existing file is replaced by an
// empty database).
#pragma once
#include "database/classes/Database.h"

struct QUILDatabaseObject {
  DatabaseObject database;
  RuntimeObject* databaseFile;  // a FolderItem, locked while held
};

ObjectDefinition* QUILDatabaseOldFormatClassDefinition();
extern const ClassSpec kQUILDatabaseClass;

extern "C" {
void QUILDatabaseConstructor(RuntimeObject* object);
void QUILDatabaseDestructor(RuntimeObject* object);
RuntimeObject* QUILDatabaseFolderItemGetter(RuntimeObject* object, int32_t unused);
void QUILDatabaseFolderItemSetter(RuntimeObject* object, int32_t unused, RuntimeObject* item);
bool QUILDatabaseConnect(RuntimeObject* object);
bool QUILDatabaseCreateDatabaseFile(RuntimeObject* object);
// A Database (one reference) on a new, or the existing, database file of
// the FolderItem; null when it cannot be made or opened.
RuntimeObject* newQUILDatabase(RuntimeObject* item);
RuntimeObject* openQUILDatabase(RuntimeObject* item);
}
