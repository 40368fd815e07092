/*
 * Holds the installed Date routines and uses them to recognise Date objects and make new ones. The
 * Date class is looked up on each call, so a newly installed table takes effect at once.
 */
#include "objects/variants/VariantDateServices.h"

#include "objects/classes/DefinitionConverter.h"
#include "objects/variants/VariantConversion.h"
#include "support/records/Hook.h"

namespace {
QN_HOOK(VariantDateServices, gServices, "SetVariantDateServices");
}

void SetVariantDateServices(const VariantDateServices* services) {
  if (services) gServices.Fill(*services);
  else gServices.Reset();
  VariantForgetCachedKinds();
}

const VariantDateServices& GetVariantDateServices() { return *gServices; }

bool VariantIsDate(RuntimeObject* object) {
  if (!object || !gServices->dateClassDefinition) return false;
  RuntimeClass* dateClass = DefinitionRuntimeClass(gServices->dateClassDefinition());
  return dateClass && RuntimeObjectIsa(object, dateClass);
}

RuntimeObject* VariantNewDate(double totalSeconds) {
  // Both routines are required before anything is made; without the setter the new Date would lack
  // its seconds.
  if (!gServices->dateClassDefinition || !gServices->totalSecondsSetter) return nullptr;
  RuntimeObject* date = DefinitionNewInstance(gServices->dateClassDefinition());
  if (date) gServices->totalSecondsSetter(date, 0, totalSeconds);
  return date;
}
