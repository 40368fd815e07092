/*
 * Chooses the functions used to read variants: an override if one is set, else three entry points
 * looked up by name and cached after the first success.
 */
#include "builtins/text/VariantAccess.h"

#include "runtime/linking/RelocEntry.h"

namespace {

VariantAccess gByEntryPoints;
bool gResolved;
const VariantAccess* gOverride;

}  // namespace

const VariantAccess* CurrentVariantAccess() {
  if (gOverride) return gOverride;
  if (!gResolved) {
    RelocEntry* type = FindRelocEntry("VarType");
    RelocEntry* number = FindRelocEntry("variantToDouble");
    RelocEntry* text = FindRelocEntry("variantToString");
    // gResolved stays false here, so the next call looks the names up again.
    if (!type || !number || !text) return nullptr;
    gByEntryPoints.varType = (int32_t(*)(void*))type->code;
    gByEntryPoints.toDouble = (double (*)(void*))number->code;
    gByEntryPoints.toString = (stringStorage * (*)(void*)) text->code;
    gResolved = true;
  }
  return &gByEntryPoints;
}

void SetVariantAccess(const VariantAccess* access) { gOverride = access; }
