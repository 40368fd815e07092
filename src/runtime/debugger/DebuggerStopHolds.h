// What the debugger's stop loop holds while the program is stopped, beside
// thread switching and timers: the radio buttons' group updates, the events
// of the dialect's sockets and the serial ports' polls. Those layers sit above the runtime, so each registers its
// pair at start-up under the hold it fills; holds are taken in the order
// below and released in the same order.
#pragma once

typedef void (*DebuggerHoldFunction)();

enum DebuggerStopHold {
  kStopHoldRadioGroups,
  kStopHoldSocketEvents,
  kStopHoldSerialPolls,
};

// A null function does nothing; registering a hold again replaces it.
void RegisterDebuggerStopHold(DebuggerStopHold which, DebuggerHoldFunction hold,
                              DebuggerHoldFunction release);
void DebuggerHoldUpperLayers();
void DebuggerReleaseUpperLayers();
