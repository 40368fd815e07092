// The class description of Database, bound to the entry points of
// Database.cpp, DatabaseStatements.cpp and DatabasePluginServices.cpp.
#include <stddef.h>

#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseRecord.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Shared by SQLExecute and SQLSelect, whose routines both take the database and then one string.
constexpr ParameterSpec kStatement[] = {{"sqlString", gStringType}};
// The order is that of databaseInsertRecord's arguments after the database: table, then record.
// The record's class is given as the function that returns its definition, so building this
// constant needs no finished definition.
constexpr ParameterSpec kInsert[] = {{"tableName", gStringType},
                                     {"dbRecord", DatabaseRecordClassDefinition}};
// Shared by FieldSchema and IndexSchema; TableSchema takes no argument.
constexpr ParameterSpec kTable[] = {{"tableName", gStringType}};
constexpr ParameterSpec kProperty[] = {{"v", gStringType}};

// A routine gets the database first and then the listed parameters in order, so an entry and its
// signature in Database.h must change together.
constexpr MethodSpec kMethods[] = {
    Sub("SQLExecute", kStatement, QN_ROUTINE(databaseSQLExecute)),
    Function("SQLSelect", RecordSetClassDefinition, kStatement, QN_ROUTINE(databaseSQLSelect)),
    Sub("InsertRecord", kInsert, QN_ROUTINE(databaseInsertRecord)),
    Function("TableSchema", RecordSetClassDefinition, QN_ROUTINE(databaseTableSchema)),
    Function("FieldSchema", RecordSetClassDefinition, kTable, QN_ROUTINE(databaseFieldSchema)),
    Function("IndexSchema", RecordSetClassDefinition, kTable, QN_ROUTINE(databaseIndexSchema)),
    Sub("Commit", QN_ROUTINE(databaseCommit)),
    Sub("Rollback", QN_ROUTINE(databaseRollback)),
    Function("GetProperty", gStringType, kProperty, QN_ROUTINE(getDatabaseProperty)),
    Sub("Close", QN_ROUTINE(databaseClose)),
    Function("Connect", gBooleanType, QN_ROUTINE(DatabaseConnect)),
};

// The three error properties go through getters, which take a second, unused integer. The other
// four name no routine but an offset in the instance record, so offsetof keeps them right if the
// record's layout changes.
constexpr PropertySpec kProperties[] = {
    Property("Error", gBooleanType, QN_ROUTINE(databaseErrorGetter)),
    Property("ErrorCode", gIntegerType, QN_ROUTINE(databaseErrorCodeGetter)),
    Property("ErrorMessage", gStringType, QN_ROUTINE(databaseErrorStringGetter)),
    FieldProperty("DatabaseName", gStringType, offsetof(DatabaseObject, databaseName)),
    FieldProperty("Host", gStringType, offsetof(DatabaseObject, host)),
    FieldProperty("Password", gStringType, offsetof(DatabaseObject, password)),
    FieldProperty("UserName", gStringType, offsetof(DatabaseObject, userName)),
};

// Engines, plug-ins and compiled code reach these by name.
constexpr Routine kEntryPoints[] = {
    QN_ROUTINE(DEZEvaDatabaseFromDBDatabase), QN_ROUTINE(RuntimeGetDatabaseFromResource),
    QN_ROUTINE(QUILDatabaseSetError),         QN_ROUTINE(QUILGetDBHost),
    QN_ROUTINE(QUILGetDBDatabaseName),        QN_ROUTINE(QUILGetDBPassword),
    QN_ROUTINE(QUILGetDBUserName),            QN_ROUTINE(QUILGetDBFromDEZEvaDatabase),
    QN_ROUTINE(QUILConstructDBDatabase),      QN_ROUTINE(QUILSetDBIsConnected),
};

}  // namespace

// The extern declaration in Database.h gives this constant external linkage, which a constexpr
// variable at namespace scope would otherwise lack.
constexpr ClassSpec kDatabaseClass =
    ClassSpec("Database", DatabaseClassDefinition, sizeof(DatabaseObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(DatabaseConstructor))
        .Finalizer(QN_ROUTINE(databaseDestructor))
        .Methods(kMethods)
        .Properties(kProperties)
        .EntryPoints(kEntryPoints);

// The spec holds this function's address and the function names the spec; the circle works because
// building the constant needs only the address.
ObjectDefinition* DatabaseClassDefinition() { return DefinitionOf<kDatabaseClass>(); }
