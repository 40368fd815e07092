// DatabaseCursorField and its subclass DatabaseField (what Field and
// IdxField return): one column of a cursor, read in the type the dialect
// asks for from the current row, converted from the engine's value type
// (database/classes/FieldValue.h). Written values become pending edits of
// the cursor, as text, which Update writes later.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct DatabaseFieldObject {
  RuntimeObject header;
  RuntimeObject* cursor;  // locked
  int32_t column;         // 0-based
};
static_assert(offsetof(DatabaseFieldObject, cursor) == 24, "DatabaseField layout");
static_assert(offsetof(DatabaseFieldObject, column) == 28, "DatabaseField layout");
static_assert(sizeof(DatabaseFieldObject) == 32, "DatabaseField instance size");

ObjectDefinition* DatabaseCursorFieldClassDefinition();
ObjectDefinition* DatabaseFieldClassDefinition();
extern const ClassSpec kDatabaseCursorFieldClass, kDatabaseFieldClass;

// A new DatabaseField for column (0-based) of the cursor (one reference).
// One is made for every value compiled code reads: once the class is known
// (gDatabaseFieldClass, set by the first), inline.
RuntimeObject* DatabaseFieldNewOfAnyClass(RuntimeObject* cursor, int32_t column);
extern RuntimeClass* gDatabaseFieldClass;
inline RuntimeObject* DatabaseFieldNew(RuntimeObject* cursor, int32_t column) {
  RuntimeClass* c = gDatabaseFieldClass;
  if (!c) return DatabaseFieldNewOfAnyClass(cursor, column);
  RuntimeObject* object = RuntimeNewObject(c);
  if (DatabaseFieldObject* f = reinterpret_cast<DatabaseFieldObject*>(object)) {
    // RuntimeLockObject's count, without the call.
    if (cursor && cursor->refCount != 0) cursor->refCount++;
    f->cursor = cursor;
    f->column = column;
  }
  return object;
}

extern "C" {
void databaseCursorFieldDestructor(RuntimeObject* field);
stringStorage* databaseCursorFieldGetString(RuntimeObject* field);
// Every setter ends here: outside an editing phase nothing changes; a null
// value is a NULL edit.
void databaseCursorFieldSetString(RuntimeObject* field, stringStorage* value);

RuntimeObject* CursorFieldConvertToDate(RuntimeObject* field);
stringStorage* CursorFieldConvertToString(RuntimeObject* field);
int32_t CursorFieldConvertToInteger(RuntimeObject* field);
double CursorFieldConvertToDouble(RuntimeObject* field);
bool CursorFieldConvertToBoolean(RuntimeObject* field);

stringStorage* cursorFieldNameGetter(RuntimeObject* field, int32_t unused);
stringStorage* cursorFieldStringValueGetter(RuntimeObject* field, int32_t unused);
void cursorFieldStringValueSetter(RuntimeObject* field, int32_t unused, stringStorage* value);
double cursorFieldDoubleValueGetter(RuntimeObject* field, int32_t unused);
void cursorFieldDoubleValueSetter(RuntimeObject* field, int32_t unused, double value);
int32_t cursorFieldIntegerValueGetter(RuntimeObject* field, int32_t unused);
void cursorFieldIntegerValueSetter(RuntimeObject* field, int32_t unused, int32_t value);
stringStorage* cursorFieldNativeValueGetter(RuntimeObject* field, int32_t unused);
RuntimeObject* cursorFieldDateValueGetter(RuntimeObject* field, int32_t unused);
void cursorFieldDateValueSetter(RuntimeObject* field, int32_t unused, RuntimeObject* date);
RuntimeObject* cursorFieldMactPictGetter(RuntimeObject* field, int32_t unused);
void cursorFieldMactPictSetter(RuntimeObject* field, int32_t unused, RuntimeObject* picture);
RuntimeObject* cursorFieldJPEGGetter(RuntimeObject* field, int32_t unused);
void cursorFieldJPEGSetter(RuntimeObject* field, int32_t unused, RuntimeObject* picture);
bool CursorFieldBooleanValueGetter(RuntimeObject* field, int32_t unused);
void CursorFieldBooleanValueSetter(RuntimeObject* field, int32_t unused, bool value);
RuntimeObject* CursorFieldValueGetter(RuntimeObject* field, int32_t unused);
void CursorFieldValueSetter(RuntimeObject* field, int32_t unused, RuntimeObject* value);
}
