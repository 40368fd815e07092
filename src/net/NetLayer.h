// The networking layer's side of the runtime's registrations: its start and
// end, the main loop's polls (runtime/core/UpperLayers.h), and the debugger's
// hold on socket events while it has the program stopped
// (runtime/debugger/DebuggerStopHolds.h). Called once at start-up
// (src/Startup.cpp).
#pragma once

void RegisterNetLayer();
