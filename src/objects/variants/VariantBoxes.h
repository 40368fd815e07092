// The six box classes of variants, their conversion and hash routines
// (the members "Operator_Convert" and "Operator_Hash" of each class), and
// the entry points that box a value.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/variants/VariantRecords.h"

ObjectDefinition* VariantIntegerClassDefinition();
ObjectDefinition* VariantUIntegerClassDefinition();
ObjectDefinition* VariantStringClassDefinition();
ObjectDefinition* VariantDoubleClassDefinition();
ObjectDefinition* VariantBooleanClassDefinition();
ObjectDefinition* VariantColorClassDefinition();
extern const ClassSpec kVariantIntegerClass, kVariantUIntegerClass, kVariantStringClass,
    kVariantDoubleClass, kVariantBooleanClass, kVariantColorClass;

// The run-time classes of the boxes, in the order VarType tries them:
// Integer, UInteger, String, Double, Boolean, Color.
enum VariantBoxKind : int32_t {
  kBoxInteger,
  kBoxUInteger,
  kBoxString,
  kBoxDouble,
  kBoxBoolean,
  kBoxColor,
  kBoxKindCount
};
RuntimeClass* VariantBoxClass(VariantBoxKind kind);

// The fold hash: 32-bit units, the first rotated left by 16, then every
// unit exclusive-or'ed in, last first.
uint32_t FoldHash(const void* bytes, int32_t unitCount);
// The fold hash of one word (the hash of an Integer, a UInteger or a
// Color): its halves exclusive-or'ed, the same in the high and low half.
inline uint32_t WordHash(uint32_t w) { return ((w << 16) | (w >> 16)) ^ w; }
// The case-folded hash of a text (a-z count as A-Z).
uint32_t VariantStringHash(stringStorage* text);

extern "C" {
// Boxing: a new box with one reference for the caller.
RuntimeObject* intToVariant(int32_t value);
RuntimeObject* uintToVariant(uint32_t value);
RuntimeObject* stringToVariant(stringStorage* value);
RuntimeObject* doubleToVariant(double value);
RuntimeObject* booleanToVariant(uint8_t value);
RuntimeObject* colorToVariant(uint32_t value);
// The object itself with one more reference (nil stays nil).
RuntimeObject* DateToVariant(RuntimeObject* date);
RuntimeObject* objectToVariant(RuntimeObject* object);

void StringObjectFinalizer(RuntimeObject* self);

int32_t IntegerObjectToInteger(RuntimeObject* self);
bool IntegerObjectToBoolean(RuntimeObject* self);
double IntegerObjectToDouble(RuntimeObject* self);
uint32_t IntegerObjectToColor(RuntimeObject* self);
stringStorage* IntegerObjectToString(RuntimeObject* self);
uint32_t IntegerObjectHash(RuntimeObject* self);

int32_t UnsignedIntegerObjectToInteger(RuntimeObject* self);
bool UnsignedIntegerObjectToBoolean(RuntimeObject* self);
double UnsignedIntegerObjectToDouble(RuntimeObject* self);
uint32_t UnsignedIntegerObjectToColor(RuntimeObject* self);
stringStorage* UnsignedIntegerObjectToString(RuntimeObject* self);
uint32_t UnsignedIntegerObjectHash(RuntimeObject* self);

int32_t StringObjectToInteger(RuntimeObject* self);
uint32_t StringObjectToUInteger(RuntimeObject* self);
bool StringObjectToBoolean(RuntimeObject* self);
double StringObjectToDouble(RuntimeObject* self);
uint32_t StringObjectToColor(RuntimeObject* self);
stringStorage* StringObjectToString(RuntimeObject* self);
uint32_t StringObjectHash(RuntimeObject* self);

int32_t DoubleObjectToInteger(RuntimeObject* self);
uint32_t DoubleObjectToUInteger(RuntimeObject* self);
bool DoubleObjectToBoolean(RuntimeObject* self);
double DoubleObjectToDouble(RuntimeObject* self);
uint32_t DoubleObjectToColor(RuntimeObject* self);
stringStorage* DoubleObjectToString(RuntimeObject* self);
uint32_t DoubleObjectHash(RuntimeObject* self);

int32_t BooleanObjectToInteger(RuntimeObject* self);
bool BooleanObjectToBoolean(RuntimeObject* self);
double BooleanObjectToDouble(RuntimeObject* self);
uint32_t BooleanObjectToColor(RuntimeObject* self);
stringStorage* BooleanObjectToString(RuntimeObject* self);
uint32_t BooleanObjectHash(RuntimeObject* self);

int32_t ColorObjectToInteger(RuntimeObject* self);
bool ColorObjectToBoolean(RuntimeObject* self);
double ColorObjectToDouble(RuntimeObject* self);
uint32_t ColorObjectToColor(RuntimeObject* self);
stringStorage* ColorObjectToString(RuntimeObject* self);
uint32_t ColorObjectHash(RuntimeObject* self);
}
