// The class description of DatabaseRecord, bound to the entry points of
// DatabaseRecord.cpp. A column is written by assigning to the member with
// its name: each of the first eight members has a getter and a setter.
#include "builtins/dates/Date.h"
#include "database/classes/DatabaseRecord.h"
#include "graphics/pictures/Picture.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

constexpr ParameterSpec kName[] = {{"Name", gStringType}};
constexpr ParameterSpec kIndex[] = {{"v", gIntegerType}};

constexpr MethodSpec Column(const char* name, TypeRef type, Routine getter, Routine setter) {
  return Function(name, type, kName, getter).Setter(setter);
}

constexpr MethodSpec kMethods[] = {
    Column("Column", gStringType, QN_ROUTINE(getDatabaseRecordColumn),
           QN_ROUTINE(setDatabaseRecordColumn)),
    Column("DoubleColumn", gDoubleType, QN_ROUTINE(getDatabaseRecordDoubleColumn),
           QN_ROUTINE(setDatabaseRecordDoubleColumn)),
    Column("IntegerColumn", gIntegerType, QN_ROUTINE(getDatabaseRecordIntegerColumn),
           QN_ROUTINE(setDatabaseRecordIntegerColumn)),
    Column("DateColumn", DateClassDefinition, QN_ROUTINE(getDatabaseRecordDateColumn),
           QN_ROUTINE(setDatabaseRecordDateColumn)),
    Column("MacPictColumn", PictureClassDefinition, QN_ROUTINE(getDatabaseRecordMacPictColumn),
           QN_ROUTINE(setDatabaseRecordMacPictColumn)),
    Column("JPEGColumn", PictureClassDefinition, QN_ROUTINE(getDatabaseRecordJPEGColumn),
           QN_ROUTINE(setDatabaseRecordJPEGColumn)),
    Column("BlobColumn", gStringType, QN_ROUTINE(GetDatabaseRecordBlobColumn),
           QN_ROUTINE(SetDatabaseRecordBlobColumn)),
    Column("BooleanColumn", gBooleanType, QN_ROUTINE(GetDatabaseRecordBooleanColumn),
           QN_ROUTINE(SetDatabaseRecordBooleanColumn)),
    Function("FieldCount", gIntegerType, QN_ROUTINE(getDatabaseRecordFieldCount)),
    Function("getIndString", gStringType, kIndex, QN_ROUTINE(getDatabaseRecordIndString)),
};

// A row of a ScrollableCursor or a DatabaseQuery, as list data reads it.
constexpr DefinitionGetter kInterfaces[] = {TupleInterfaceDefinition};

}  // namespace

constexpr ClassSpec kDatabaseRecordClass =
    ClassSpec("DatabaseRecord", DatabaseRecordClassDefinition, sizeof(DatabaseRecordObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(databaseRecordDestructor))
        .Methods(kMethods)
        .Interfaces(kInterfaces);

ObjectDefinition* DatabaseRecordClassDefinition() { return DefinitionOf<kDatabaseRecordClass>(); }
