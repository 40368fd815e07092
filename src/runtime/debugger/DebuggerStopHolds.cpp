/*
 * Keeps a hold and a release function for each upper layer and runs them around a stop.
 * Registration picks the slot by enum value, and both walks pass over null functions.
 */
#include "runtime/debugger/DebuggerStopHolds.h"

#include "support/records/Hook.h"

namespace {

struct HoldPair {
  DebuggerHoldFunction hold, release;
};

QN_HOOK(HoldPair, gRadioGroups, "RegisterDebuggerStopHold(kStopHoldRadioGroups)");
QN_HOOK(HoldPair, gSocketEvents, "RegisterDebuggerStopHold(kStopHoldSocketEvents)");
QN_HOOK(HoldPair, gSerialPolls, "RegisterDebuggerStopHold(kStopHoldSerialPolls)");

// In the order of DebuggerStopHold.
Hook<HoldPair>* const kHolds[] = {&gRadioGroups, &gSocketEvents, &gSerialPolls};

}  // namespace

void RegisterDebuggerStopHold(DebuggerStopHold which, DebuggerHoldFunction hold,
                              DebuggerHoldFunction release) {
  // The cast makes a negative value huge, so one test turns away everything outside 0 to 2.
  if ((unsigned)which < sizeof kHolds / sizeof kHolds[0]) kHolds[which]->Fill({hold, release});
}

void DebuggerHoldUpperLayers() {
  for (const Hook<HoldPair>* pair : kHolds)
    if ((*pair)->hold) (*pair)->hold();
}

void DebuggerReleaseUpperLayers() {
  for (const Hook<HoldPair>* pair : kHolds)
    if ((*pair)->release) (*pair)->release();
}
