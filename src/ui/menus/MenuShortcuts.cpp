// Command keys: their grammar, the shortcut table and the window's
// shortcut dispatch.
#include "ui/menus/MenuShortcuts.h"

#include <gtk/gtk.h>

#include <vector>

#include "builtins/text/StringFunctions.h"
#include "objects/core/ObjectRef.h"
#include "ui/gtk/GTKKeys.h"
#include "ui/menus/XMenuGTK.h"
#include "ui/menus/MenuEnabling.h"
#include "ui/windows/WindowKeys.h"
#include "ui/subpane/WindowPane.h"

namespace {

struct Shortcut {
  XMenuGTK* element;
  char key;
  uint32_t mask;
};

std::vector<Shortcut>& Table() {
  static std::vector<Shortcut>* table = new std::vector<Shortcut>();  // lives for the process
  return *table;
}

bool Contains(const string& text, const char* word) {
  return InStrCore(1, text, string(word), false) > 0;
}

}  // namespace

uint32_t MenuShortcutMask(const string& commandKey) {
  if (commandKey.IsEmpty()) return 0;
  uint32_t mask = kMenuMaskControl;
  if (Contains(commandKey, "shift") || Contains(commandKey, "shft")) mask |= kMenuMaskShift;
  if (Contains(commandKey, "option") || Contains(commandKey, "alt")) mask |= kMenuMaskMod1;
  return mask;
}

char MenuShortcutKey(const string& commandKey) {
  int32_t n = commandKey.Length();
  return n > 0 ? commandKey.CString()[n - 1] : 0;
}

uint32_t MenuShortcutKeyval(char key) {
  return gdk_keyval_to_lower(gdk_unicode_to_keyval((unsigned char)key));
}

void MenuShortcutRemember(XMenuGTK* element, char key, uint32_t mask) {
  Table().push_back({element, key, mask});
}

void MenuShortcutForget(XMenuGTK* element) {
  auto& table = Table();
  for (size_t i = table.size(); i-- > 0;)
    if (table[i].element == element) table.erase(table.begin() + (long)i);
}

bool MenuHandleShortcut(const char* text, int32_t modifiers, WindowPane* window, bool* matched) {
  uint32_t mask = 0;
  if (modifiers & kModifierShift) mask |= kMenuMaskShift;
  if (modifiers & kModifierControl) mask |= kMenuMaskControl;
  if (modifiers & kModifierOption) mask |= kMenuMaskMod1;
  if (mask) RuntimeUpdateMenuItems(window && window->IsModal(), window);
  if (matched) *matched = false;
  if (!text || !text[0] || !window) return false;
  for (const Shortcut& s : Table()) {
    // Keys compare without case: Shift makes the typed letter a capital.
    if (g_ascii_tolower(s.key) != g_ascii_tolower(text[0]) || text[1] || s.mask != mask) continue;
    XMenuGTK* top = s.element->Top();
    if (top->AttachedWindow() != window || !s.element->enabled) continue;
    ObjectRef item = ObjectRef::Adopt(top->FindItemObject(s.element));
    if (matched) *matched = true;
    return item && MenuDispatchItem(item.Get(), window);
  }
  return false;
}
