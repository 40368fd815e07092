// The process's shortcut table: one record (element, key, modifier mask)
// for every menu element whose command key gives an accelerator, scanned
// in order for a key typed in a window (MenuShortcutKeys.h).
#pragma once
#include <stdint.h>

#include <vector>

class XMenuGTK;

void MenuShortcutRemember(XMenuGTK* element, uint32_t key, uint32_t mask);
void MenuShortcutForget(XMenuGTK* element);
// The GDK key value of a shortcut key (lower case, as accelerators keep it).
uint32_t MenuShortcutKeyval(uint32_t key);

struct MenuShortcut {
  XMenuGTK* element;
  uint32_t key;  // a Unicode code point
  uint32_t mask;
};
// The table, oldest first.
const std::vector<MenuShortcut>& MenuShortcutTable();
