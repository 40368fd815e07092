// Comparison, arithmetic, truth operators and hashing of variants. A
// two-operand operation first picks one common kind for its operands from a
// fixed table, then works in that kind through the conversions.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

// The common kind of two kind codes (0: none); codes outside the table are
// reported and give 0.
int32_t VariantCommonKind(int32_t a, int32_t b);

extern "C" {
// Below, equal to or above 0.
int32_t VariantCompare(RuntimeObject* a, RuntimeObject* b);
bool VariantEqual(RuntimeObject* a, RuntimeObject* b);

// New variants with one reference for the caller.
RuntimeObject* VariantAdd(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantSubtract(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantMultiply(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantDivide(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantIntegerDivide(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantModulo(RuntimeObject* a, RuntimeObject* b);
// The same with the operands exchanged (the right operand's class provides
// the operator).
RuntimeObject* VariantAddRight(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantSubtractRight(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantDivideRight(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantIntegerDivideRight(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantModuloRight(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantNegate(RuntimeObject* a);

// New "Variant(Boolean)" boxes.
RuntimeObject* VariantAnd(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantOr(RuntimeObject* a, RuntimeObject* b);
RuntimeObject* VariantNot(RuntimeObject* a);

uint32_t VariantHash(RuntimeObject* a);
}
