// The generic property accessors that class definitions name as getters and
// setters of plain fields. Each gets the object and the field's byte offset
// (the property row's parameter); setters get the new value third. Fields
// need not be aligned.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/core/RuntimeArray.h"

extern "C" {
int32_t intGetter(RuntimeObject* o, int32_t offset);
void intSetter(RuntimeObject* o, int32_t offset, int32_t value);
int32_t shortGetter(RuntimeObject* o, int32_t offset);
void shortSetter(RuntimeObject* o, int32_t offset, int32_t value);
// The byte sign-extended, so a stored 0xFF reads as -1 (True).
int32_t boolGetter(RuntimeObject* o, int32_t offset);
void boolSetter(RuntimeObject* o, int32_t offset, int32_t value);
float singleGetter(RuntimeObject* o, int32_t offset);
void singleSetter(RuntimeObject* o, int32_t offset, float value);
double doubleGetter(RuntimeObject* o, int32_t offset);
void doubleSetter(RuntimeObject* o, int32_t offset, double value);
// Getters hand out one new reference; setters take their own reference to
// the new value before they drop the old one.
stringStorage* stringGetter(RuntimeObject* o, int32_t offset);
void stringSetter(RuntimeObject* o, int32_t offset, stringStorage* value);
RuntimeObject* objGetter(RuntimeObject* o, int32_t offset);
void objSetter(RuntimeObject* o, int32_t offset, RuntimeObject* value);
RuntimeArray* arrayGetter(RuntimeObject* o, int32_t offset);
void arraySetter(RuntimeObject* o, int32_t offset, RuntimeArray* value);
}
