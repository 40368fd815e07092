// The menu enabling pass, as far as windows take part in it: the window
// (the front dialect window when none is given), the keyboard-focus view's
// enabling, the window's controls, and the Application's EnableMenuItems.
// The menu bar's own items are reset and enabled by the menu layer, which
// registers that part (RegisterMenuBarEnabling); until it does there is no
// menu bar to walk.
#pragma once
#include <stdint.h>

#include "objects/RuntimeObject.h"

class WindowPane;

// The menu bar's part of the pass: reset every item, then (unless
// skipDefault) the default enabling and each item's own handler; window is
// the window object of the pass (null without one).
typedef void (*MenuBarEnabling)(RuntimeObject* menuBar, RuntimeObject* window, bool skipDefault);
void RegisterMenuBarEnabling(MenuBarEnabling enabling);

extern "C" {
void RuntimeUpdateMenuItems(bool skipDefault, WindowPane* window);
// The dialect's EnableMenuItems: the pass for the front window.
void enableMenuItems();
// Opens the window's native window when it has none.
void RuntimeShowAsWindow(RuntimeObject* window);
}
