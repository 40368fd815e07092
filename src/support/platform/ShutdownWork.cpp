#include "support/platform/ShutdownWork.h"

namespace {
ShutdownWorkRegistrar gRegistrar = nullptr;
}

void SetShutdownWorkRegistrar(ShutdownWorkRegistrar registrar) { gRegistrar = registrar; }

bool RegisterShutdownWork(ShutdownWork work) {
  if (!gRegistrar) return false;
  gRegistrar(work);
  return true;
}
