// What plug-ins reach of windows, controls and their panes through the
// resolver. A null object gives 0, false or no effect.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/platform/GtkForward.h"

extern "C" {
// The GTK widget of the window's pane; null when the window has none.
GtkWidget* QUILGetWindowHandle(RuntimeObject* window);
// No window of this runtime is a view-based one: false.
uint8_t QUILIsHIViewWindow(RuntimeObject* window);
}
