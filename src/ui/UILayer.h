// The window layer's side of the runtime's registrations: windows, message
// alerts, the keyboard and the application's cursor (runtime/UpperLayers.h).
// Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterUILayer();
