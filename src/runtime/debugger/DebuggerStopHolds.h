// What the debugger's stop loop holds while the program is stopped, beside
// thread switching and timers: the radio-button group updates of the
// controls, the events of the dialect's sockets, the serial ports' polls.
// Those layers sit above the runtime, so each registers its pair at
// start-up; holds are taken in the order registered and released in the
// same order.
#pragma once

typedef void (*DebuggerHoldFunction)();

void RegisterDebuggerStopHold(DebuggerHoldFunction hold, DebuggerHoldFunction release);
void DebuggerHoldUpperLayers();
void DebuggerReleaseUpperLayers();
