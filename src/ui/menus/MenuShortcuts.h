// The process's shortcut table: one record (element, key, modifier mask)
// for every menu element whose command key gives an accelerator, scanned
// in order by the window's key handling.
#pragma once
#include <stdint.h>

class WindowPane;
class XMenuGTK;

void MenuShortcutRemember(XMenuGTK* element, uint32_t key, uint32_t mask);
void MenuShortcutForget(XMenuGTK* element);
// The GDK key value of a shortcut key (lower case, as accelerators keep it).
uint32_t MenuShortcutKeyval(uint32_t key);

// The menu shortcut of a key typed in the window (key text, window
// modifiers 0x200 Shift, 0x1000 Control, 0x800 Option): true when dispatch
// handled it; matched tells that a shortcut matched even when it answered
// false.
bool MenuHandleShortcut(const char* text, int32_t modifiers, WindowPane* window, bool* matched);
