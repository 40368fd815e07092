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

// The pass for the window's menu bar (the front window's when null) before
// one of its menus opens, however it opens (a click on a title, F10, a
// mnemonic), or before a shortcut of it is matched: the one way in for
// those. It runs once for one action of the user: asked again while the
// same input event is handled (a click on a title, then the menu it
// opens; Alt and a letter, matched as a shortcut, then the menu the
// mnemonic opens), it finds the pass done. The pass is an event of the
// window (PaneCallEvent): false when the window's events are held or the
// pass closed it, and then nothing of the window may be touched.
bool MenuEnableBeforeOpening(WindowPane* window);

extern "C" {
void RuntimeUpdateMenuItems(bool skipDefault, WindowPane* window);
// The dialect's EnableMenuItems: the pass for the front window.
void enableMenuItems();
}
