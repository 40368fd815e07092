#include "runtime/debugger/DebuggerStopHolds.h"

#include <vector>

namespace {

struct HoldPair {
  DebuggerHoldFunction hold, release;
};

std::vector<HoldPair>& Holds() {
  static std::vector<HoldPair>* holds = new std::vector<HoldPair>;
  return *holds;
}

}  // namespace

void RegisterDebuggerStopHold(DebuggerHoldFunction hold, DebuggerHoldFunction release) {
  Holds().push_back(HoldPair{hold, release});
}

void DebuggerHoldUpperLayers() {
  for (const HoldPair& pair : Holds())
    if (pair.hold) pair.hold();
}

void DebuggerReleaseUpperLayers() {
  for (const HoldPair& pair : Holds())
    if (pair.release) pair.release();
}
