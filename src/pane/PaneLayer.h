// The pane layer's side of the registrations below it: on memory
// exhaustion the allocator ends the current pane before the process ends.
// Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterPaneLayer();
