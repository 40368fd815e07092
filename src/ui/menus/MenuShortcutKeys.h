// A key typed in a window and the menu shortcuts of the window's bar.
#pragma once
#include <stdint.h>

class WindowPane;

// The menu shortcut of a key typed in the window (key text, window
// modifiers 0x200 Shift, 0x1000 Control, 0x800 Option): with a modifier
// down, the enabling pass runs first; then the first enabled shortcut of
// the window's bar that the key and modifiers match is dispatched. True
// when dispatch handled it; matched tells that a shortcut matched even
// when it answered false.
bool MenuHandleShortcut(const char* text, int32_t modifiers, WindowPane* window, bool* matched);
