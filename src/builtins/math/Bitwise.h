// The Bitwise module: and, or and exclusive or of two or more Integers,
// shifts confined to a chosen number of low bits, and the ones' complement.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeArray.h"
#include "objects/classes/ObjectDefinition.h"

ObjectDefinition* BitwiseClassDefinition();
extern const ClassSpec kBitwiseModule;

extern "C" {
// moreValues: an optional Integer array (nil when not given).
int32_t RuntimeBitwiseAnd(int32_t value1, int32_t value2, RuntimeArray* moreValues);
int32_t RuntimeBitwiseOr(int32_t value1, int32_t value2, RuntimeArray* moreValues);
int32_t RuntimeBitwiseXor(int32_t value1, int32_t value2, RuntimeArray* moreValues);
// The bits at and above numBits stay; numBits above 32 raises
// UnsupportedFormatException.
int32_t RuntimeBitwiseShiftLeft(int32_t value, int32_t shift, int32_t numBits);
int32_t RuntimeBitwiseShiftRight(int32_t value, int32_t shift, int32_t numBits);
int32_t RuntimeOnesCompliment(int32_t value);
}
