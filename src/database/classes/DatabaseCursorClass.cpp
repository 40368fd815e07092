// The class descriptions of DatabaseCursor and RecordSet, bound to the
// entry points of DatabaseCursor.cpp.
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kName[] = {{"Name", gStringType}};
// Shared by two methods that count differently: IdxField takes 1 for the first column and passes 0
// on, while ColumnType hands its index to the engine unchanged, so 0 is the first column there.
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};

// Edit must come before field values are set: without it the setters store nothing and Update
// returns at once. The four moves drop pending edits, so Update has to run before them.
constexpr MethodSpec kMethods[] = {
    Sub("MoveNext", QN_ROUTINE(cursorMoveNext)),
    Function("Field", DatabaseFieldClassDefinition, kName, QN_ROUTINE(cursorGetFieldByName)),
    Function("IdxField", DatabaseFieldClassDefinition, kIndex, QN_ROUTINE(cursorGetFieldByIndex)),
    Sub("DeleteRecord", QN_ROUTINE(cursorDeleteRecord)),
    Sub("Edit", QN_ROUTINE(cursorEdit)),
    Sub("Update", QN_ROUTINE(cursorUpdate)),
    Sub("Close", QN_ROUTINE(cursorClose)),
    Sub("MovePrevious", QN_ROUTINE(CursorMovePrev)),
    Sub("MoveFirst", QN_ROUTINE(CursorMoveFirst)),
    Sub("MoveLast", QN_ROUTINE(CursorMoveLast)),
    Function("RecordCount", gIntegerType, QN_ROUTINE(RecordSetRecordCount)),
    Function("ColumnType", gIntegerType, kIndex, QN_ROUTINE(RecordSetColumnType)),
};

// BOF is set when the cursor is made and the moves leave it alone.
constexpr PropertySpec kProperties[] = {
    Property("BOF", gBooleanType, QN_ROUTINE(cursorBOFGetter)),
    Property("EOF", gBooleanType, QN_ROUTINE(cursorEOFGetter)),
    Property("FieldCount", gIntegerType, QN_ROUTINE(cursorFieldCount)),
};

// Engines and plug-ins reach these by name.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(DEZEvaCursorFromDBCursor),
                                    QN_ROUTINE(QUILGetCursorFromDEZEvaCursor)};

}  // namespace

// The finalizer runs cursorClose, so a cursor dropped without Close still gives back its engine
// handle and its database reference.
constexpr ClassSpec kDatabaseCursorClass =
    ClassSpec("DatabaseCursor", DatabaseCursorClassDefinition, sizeof(DatabaseCursorObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(databaseCursorDestructor))
        .Methods(kMethods)
        .Properties(kProperties)
        .EntryPoints(kEntryPoints);

// The size equals the superclass's because AsCursor casts objects of both classes to the same
// record.
constexpr ClassSpec kRecordSetClass =
    ClassSpec("RecordSet", RecordSetClassDefinition, sizeof(DatabaseCursorObject))
        .Super(DatabaseCursorClassDefinition)
        .ConsoleSafe();

ObjectDefinition* DatabaseCursorClassDefinition() { return DefinitionOf<kDatabaseCursorClass>(); }
ObjectDefinition* RecordSetClassDefinition() { return DefinitionOf<kRecordSetClass>(); }
