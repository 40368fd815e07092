// The menu enabling pass: the menu bar of the window (the front dialect
// window when none is given) or of the application, the keyboard-focus
// view's enabling, the window's controls, the window's EnableMenuItems
// (with the embedded windows it serves, innermost first), and the
// Application's EnableMenuItems.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

class WindowPane;

// The menu bar's part of the pass: reset every item, then (unless
// skipDefault) the default enabling and each item's own handler; window is
// the window object of the pass (null without one).
void EnableMenuBar(RuntimeObject* menuBar, RuntimeObject* window, bool skipDefault);

extern "C" {
void RuntimeUpdateMenuItems(bool skipDefault, WindowPane* window);
// The dialect's EnableMenuItems: the pass for the front window.
void enableMenuItems();
}
