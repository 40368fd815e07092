/*
 * Holds one set of text services in a hook, which a null pointer resets.
 */
#include "objects/TextServices.h"

#include "support/Hook.h"

namespace {
QN_HOOK(TextServices, gServices, "SetTextServices");
}

void SetTextServices(const TextServices* services) {
  if (services) gServices.Fill(*services);
  else gServices.Reset();
}

const TextServices& GetTextServices() { return *gServices; }
