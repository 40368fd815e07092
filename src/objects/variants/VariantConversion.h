// Converting a variant to a requested type: through the "Operator_Convert"
// member of its class whose signature names that type (found once per
// class and type, then cached), with Dates converted through their total
// seconds. Also the kind codes (VarType) and the unboxing entry points.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

// The routine of the first entry of the class's method table, then of its
// member table, whose signature text contains the given text; null when
// none has it.
void* FindClassRoutine(const RuntimeClass* c, const char* signature);

// Drops the kinds cached per class (the Date class may have changed).
void VariantForgetCachedKinds();

extern "C" {
// The kind code of QN_VARTYPE_... (objects/variants/VariantRecords.h).
int32_t VarType(RuntimeObject* variant);
bool IsNull(RuntimeObject* variant);

// The Try forms: whether a conversion was made (never for nil). The
// Integer, UInteger, Color and String forms report a missing out location.
bool VariantTryToInteger(RuntimeObject* variant, int32_t* out);
bool VariantTryToUInteger(RuntimeObject* variant, uint32_t* out);
bool VariantTryToColor(RuntimeObject* variant, uint32_t* out);
bool VariantTryToBoolean(RuntimeObject* variant, bool* out);
bool VariantTryToDouble(RuntimeObject* variant, double* out);
// *out receives one reference.
bool VariantTryToString(RuntimeObject* variant, stringStorage** out);
// *out receives a Date with one reference. Nil raises NilObjectException,
// a kind without a Date form TypeMismatchException.
bool VariantTryToDate(RuntimeObject* variant, RuntimeObject** out);

// Unboxing: nil gives the zero value; a value that does not convert raises
// TypeMismatchException and gives the zero value too.
int32_t variantToInt(RuntimeObject* variant);
uint32_t variantToUInt(RuntimeObject* variant);
uint32_t variantToColor(RuntimeObject* variant);
bool variantToBoolean(RuntimeObject* variant);
double variantToDouble(RuntimeObject* variant);
// One reference for the caller; nil for the empty string.
stringStorage* variantToString(RuntimeObject* variant);
// A Date with one reference; nil gives nil.
RuntimeObject* VariantToDate(RuntimeObject* variant);
// The object itself with one more reference.
RuntimeObject* variantToObject(RuntimeObject* variant);
}
