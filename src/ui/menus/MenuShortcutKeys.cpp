#include "ui/menus/MenuShortcutKeys.h"

#include <glib.h>

#include "objects/core/ObjectRef.h"
#include "ui/gtk/GTKKeys.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuEnabling.h"
#include "ui/menus/MenuShortcuts.h"
#include "ui/menus/XMenuGTK.h"
#include "ui/subpane/WindowPane.h"

bool MenuHandleShortcut(const char* text, int32_t modifiers, WindowPane* window, bool* matched) {
  uint32_t mask = 0;
  if (modifiers & kModifierShift) mask |= kMenuMaskShift;
  if (modifiers & kModifierControl) mask |= kMenuMaskControl;
  if (modifiers & kModifierOption) mask |= kMenuMaskMod1;
  if (matched) *matched = false;
  // The enabled states are made current before a shortcut is matched (a
  // shortcut always has a modifier); a window that the pass closed, or
  // that is closing, serves none.
  if (mask && !MenuEnableBeforeOpening(window)) return false;
  if (!text || !text[0] || !window) return false;
  // One typed character; keys compare without case: Shift makes the typed
  // letter a capital.
  gunichar typed = g_utf8_get_char_validated(text, -1);
  if (typed == (gunichar)-1 || typed == (gunichar)-2 || *g_utf8_next_char(text)) return false;
  for (const MenuShortcut& s : MenuShortcutTable()) {
    if (g_unichar_tolower(s.key) != g_unichar_tolower(typed) || s.mask != mask) continue;
    XMenuGTK* top = s.element->Top();
    if (top->AttachedWindow() != window || !s.element->enabled) continue;
    ObjectRef item = ObjectRef::Adopt(top->FindItemObject(s.element));
    if (matched) *matched = true;
    return item && MenuDispatchItem(item.Get(), window);
  }
  return false;
}
