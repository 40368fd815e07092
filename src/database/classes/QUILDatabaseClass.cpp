// The class description of QUILDatabaseOldFormat, bound to the entry points
// of QUILDatabase.cpp.
#include "database/classes/QUILDatabase.h"
#include "files/folderitem/FolderItem.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr MethodSpec kMethods[] = {
    Function("Connect", gBooleanType, QN_ROUTINE(QUILDatabaseConnect)),
    Function("CreateDatabaseFile", gBooleanType, QN_ROUTINE(QUILDatabaseCreateDatabaseFile)),
};

constexpr PropertySpec kProperties[] = {
    Property("DatabaseFile", FolderItemClassDefinition, QN_ROUTINE(QUILDatabaseFolderItemGetter))
        .Setter(QN_ROUTINE(QUILDatabaseFolderItemSetter)),
};

// These two are plain functions, not methods: each takes a FolderItem and returns a new Database
// object, or null.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(newQUILDatabase), QN_ROUTINE(openQUILDatabase)};

}  // namespace

// The size covers the whole QUILDatabaseObject, whose first member is the DatabaseObject, so code
// for the superclass Database can work on the same memory. The finalizer gives back only the
// FolderItem; closing the engine is left to Database's own finalizer.
constexpr ClassSpec kQUILDatabaseClass =
    ClassSpec("QUILDatabaseOldFormat", QUILDatabaseOldFormatClassDefinition,
              sizeof(QUILDatabaseObject))
        .Super(DatabaseClassDefinition)
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(QUILDatabaseConstructor))
        .Finalizer(QN_ROUTINE(QUILDatabaseDestructor))
        .Methods(kMethods)
        .Properties(kProperties)
        .EntryPoints(kEntryPoints);

ObjectDefinition* QUILDatabaseOldFormatClassDefinition() {
  return DefinitionOf<kQUILDatabaseClass>();
}
