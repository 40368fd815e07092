// The edit field's data source: the object a string binder gave it, read
// into the field and written back from it (on focus loss, or on every
// change with LiveUpdate).
#pragma once
#include "objects/core/RuntimeObject.h"

// The string binders' taker: an EditField destination takes the source as
// its own; other objects are left alone.
void EditFieldTakeDataSource(RuntimeObject* dest, RuntimeObject* source);
void EditFieldSetDataSource(RuntimeObject* field, RuntimeObject* source);
void EditFieldReadDataSource(RuntimeObject* field);
void EditFieldWriteDataSource(RuntimeObject* field);
