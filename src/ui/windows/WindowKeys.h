// The window's handling of a key press: modifiers, Alt, Shift+F10, the
// focus view, the window's own KeyDown, Tab and Shift-Tab between the
// panes that can take the focus, Escape and Return for the cancel and
// default buttons.
#pragma once
#include <stdint.h>

class WindowPane;

// True when the key was handled.
bool WindowHandleKey(WindowPane* window, uint32_t keyval, uint32_t state);
