// DatabaseRecord: a free-standing list of named column values, all kept as
// text with a type code, that InsertRecord sends to an engine and that the
// rows of a ScrollableCursor are made of. Names compare without case; the
// most recently added column comes first.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "database/engine/EngineRecords.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/String.h"

struct DatabaseRecordObject {
  RuntimeObject header;
  ColumnNode* columns;  // names and values locked
};
static_assert(offsetof(DatabaseRecordObject, columns) == 24, "DatabaseRecord layout");
static_assert(sizeof(DatabaseRecordObject) == 28, "DatabaseRecord instance size");

ObjectDefinition* DatabaseRecordClassDefinition();
extern const ClassSpec kDatabaseRecordClass;

DatabaseRecordObject* AsDatabaseRecord(RuntimeObject* object);
// A new, empty record (one reference).
RuntimeObject* DatabaseRecordNew();
// Appends a column at the end of the list (rows of a ScrollableCursor are
// built in column order this way).
void DatabaseRecordAppend(RuntimeObject* record, const string& name, const string& value,
                          int32_t type);

extern "C" {
void databaseRecordDestructor(RuntimeObject* record);
stringStorage* getDatabaseRecordColumn(RuntimeObject* record, stringStorage* name);
void setDatabaseRecordColumn(RuntimeObject* record, stringStorage* name, stringStorage* value);
double getDatabaseRecordDoubleColumn(RuntimeObject* record, stringStorage* name);
void setDatabaseRecordDoubleColumn(RuntimeObject* record, stringStorage* name, double value);
int32_t getDatabaseRecordIntegerColumn(RuntimeObject* record, stringStorage* name);
void setDatabaseRecordIntegerColumn(RuntimeObject* record, stringStorage* name, int32_t value);
RuntimeObject* getDatabaseRecordDateColumn(RuntimeObject* record, stringStorage* name);
void setDatabaseRecordDateColumn(RuntimeObject* record, stringStorage* name, RuntimeObject* date);
RuntimeObject* getDatabaseRecordMacPictColumn(RuntimeObject* record, stringStorage* name);
void setDatabaseRecordMacPictColumn(RuntimeObject* record, stringStorage* name,
                                    RuntimeObject* picture);
RuntimeObject* getDatabaseRecordJPEGColumn(RuntimeObject* record, stringStorage* name);
void setDatabaseRecordJPEGColumn(RuntimeObject* record, stringStorage* name,
                                 RuntimeObject* picture);
stringStorage* GetDatabaseRecordBlobColumn(RuntimeObject* record, stringStorage* name);
void SetDatabaseRecordBlobColumn(RuntimeObject* record, stringStorage* name, stringStorage* value);
bool GetDatabaseRecordBooleanColumn(RuntimeObject* record, stringStorage* name);
void SetDatabaseRecordBooleanColumn(RuntimeObject* record, stringStorage* name, bool value);
int32_t getDatabaseRecordFieldCount(RuntimeObject* record);
stringStorage* getDatabaseRecordIndString(RuntimeObject* record, int32_t index);
}
