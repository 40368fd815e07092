// The window's handling of a key press: modifiers, Alt, Shift+F10, the
// focus view, the window's own KeyDown, Tab and Shift-Tab between the
// panes that can take the focus, Escape and Return for the cancel and
// default buttons.
#pragma once
#include <stdint.h>

class WindowPane;

// True when the key was handled.
bool WindowHandleKey(WindowPane* window, uint32_t keyval, uint32_t state);

// The window's menu shortcut (key text, window modifiers 0x200 Shift,
// 0x1000 Control, 0x800 Option): true when dispatch handled it; matched
// tells that a shortcut matched even when it answered false. Defined with
// the shortcut table of the menus (ui/menus/MenuShortcuts.cpp), which sit
// above the windows.
bool MenuHandleShortcut(const char* text, int32_t modifiers, WindowPane* window, bool* matched);
