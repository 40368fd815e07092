// The window layer's side of the registrations below it: windows, message
// alerts, the keyboard and the application's cursor (runtime/core/UpperLayers.h),
// cursors from resources, and where panes land on their GDK windows.
// Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterUILayer();
