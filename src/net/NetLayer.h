// The networking layer's side of the runtime's registrations: its start and
// end, and the main loop's polls (runtime/UpperLayers.h). Called once at
// start-up (src/Startup.cpp).
#pragma once

void RegisterNetLayer();
