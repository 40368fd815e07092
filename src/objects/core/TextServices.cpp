/*
 * Holds the table of text routines in one hook that is filled, reset and read here.
 */
#include "objects/core/TextServices.h"

#include "support/records/Hook.h"

namespace {
QN_HOOK(TextServices, gServices, "SetTextServices");
}

void SetTextServices(const TextServices* services) {
  if (services) gServices.Fill(*services);
  else gServices.Reset();
}

const TextServices& GetTextServices() { return *gServices; }
