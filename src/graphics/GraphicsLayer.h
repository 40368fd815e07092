// The graphics layer's side of the runtime's registrations: its start-up
// (runtime/core/UpperLayers.h). Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterGraphicsLayer();
