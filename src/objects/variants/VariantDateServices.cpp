#include "objects/variants/VariantDateServices.h"

#include "objects/classes/DefinitionConverter.h"
#include "objects/variants/VariantConversion.h"

namespace {
VariantDateServices gServices;
}

void SetVariantDateServices(const VariantDateServices* services) {
  gServices = services ? *services : VariantDateServices();
  VariantForgetCachedKinds();
}

const VariantDateServices& GetVariantDateServices() { return gServices; }

bool VariantIsDate(RuntimeObject* object) {
  if (!object || !gServices.dateClassDefinition) return false;
  RuntimeClass* dateClass = DefinitionRuntimeClass(gServices.dateClassDefinition());
  return dateClass && RuntimeObjectIsa(object, dateClass);
}

RuntimeObject* VariantNewDate(double totalSeconds) {
  if (!gServices.dateClassDefinition || !gServices.totalSecondsSetter) return nullptr;
  RuntimeObject* date = DefinitionNewInstance(gServices.dateClassDefinition());
  if (date) gServices.totalSecondsSetter(date, 0, totalSeconds);
  return date;
}
