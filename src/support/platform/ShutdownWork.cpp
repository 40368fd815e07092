/*
 * Passes each piece of work straight to the registered function and queues nothing, so work
 * offered before registration is refused.
 */
#include "support/platform/ShutdownWork.h"

#include "support/records/Hook.h"

namespace {
QN_HOOK(ShutdownWorkRegistrar, gRegistrar, "SetShutdownWorkRegistrar");
}

void SetShutdownWorkRegistrar(ShutdownWorkRegistrar registrar) { gRegistrar.Set(registrar); }

bool RegisterShutdownWork(ShutdownWork work) {
  if (!*gRegistrar) return false;
  (*gRegistrar)(work);
  return true;
}
