// Whether anything could ever wake the main loop: without an application
// object (whose events and quit end the loop), a window, a running Timer,
// a socket or serial port, another thread, a pollable object or a
// background task, the loop would wait for events for ever.
#pragma once

bool MainLoopCanWake();
