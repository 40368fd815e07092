#include "controls/radiobutton/RadioButtonGroupLock.h"

#include <stdint.h>

namespace {
int32_t gGroupLocks = 0;
}  // namespace

extern "C" void RadioButtonGroupLock() { ++gGroupLocks; }

// An unlock without a lock leaves the counter at 0.
extern "C" void RadioButtonGroupUnlock() {
  if (gGroupLocks > 0) --gGroupLocks;
}

bool RadioButtonGroupLocked() { return gGroupLocks > 0; }
