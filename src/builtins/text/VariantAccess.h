// The variant values that CStr and IsNumeric take. Variants belong to the
// object model; this layer reaches them by the entry points that compiled
// code calls ("VarType", "variantToDouble", "variantToString").
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

struct VariantAccess {
  // The kind code: 2 Integer, 5 Double, 8 String, ... (the variant is not nil).
  int32_t (*varType)(void* variant);
  double (*toDouble)(void* variant);
  // One reference for the caller.
  stringStorage* (*toString)(void* variant);
};

// The access in use; null while the object model provides no variants.
const VariantAccess* CurrentVariantAccess();
// Replaces the access (tests); null goes back to the entry points.
void SetVariantAccess(const VariantAccess* access);

enum : int32_t { kVarTypeInteger = 2, kVarTypeDouble = 5, kVarTypeString = 8 };
