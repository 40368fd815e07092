// Command keys: their grammar and the shortcut table.
#include "ui/menus/MenuShortcuts.h"

#include <gtk/gtk.h>

#include <vector>

#include "builtins/text/StringFunctions.h"
#include "ui/menus/XMenuGTK.h"

namespace {

std::vector<MenuShortcut>& Table() {
  static auto* table = new std::vector<MenuShortcut>();  // lives for the process
  return *table;
}

bool Contains(const string& text, const char* word) {
  return InStrCore(1, text, string(word), false) > 0;
}

}  // namespace

// Command keys are read as text: a key given in UTF-16 (or any encoding)
// names the same character as in UTF-8.
uint32_t MenuShortcutMask(const string& commandKey) {
  if (commandKey.IsEmpty()) return 0;
  string text = commandKey.GetUTF8String();
  uint32_t mask = kMenuMaskControl;
  if (Contains(text, "shift") || Contains(text, "shft")) mask |= kMenuMaskShift;
  if (Contains(text, "option") || Contains(text, "alt")) mask |= kMenuMaskMod1;
  return mask;
}

uint32_t MenuShortcutKey(const string& commandKey) {
  string text = commandKey.GetUTF8String();
  if (text.IsEmpty()) return 0;
  const char* bytes = text.CString();
  const char* last = g_utf8_find_prev_char(bytes, bytes + text.Length());
  if (!last) return 0;
  gunichar c = g_utf8_get_char_validated(last, bytes + text.Length() - last);
  // A broken last sequence is taken byte for byte, as Latin-1.
  return c == (gunichar)-1 || c == (gunichar)-2 ? (unsigned char)bytes[text.Length() - 1] : c;
}

uint32_t MenuShortcutKeyval(uint32_t key) {
  return gdk_keyval_to_lower(gdk_unicode_to_keyval(key));
}

void MenuShortcutRemember(XMenuGTK* element, uint32_t key, uint32_t mask) {
  Table().push_back({element, key, mask});
}

void MenuShortcutForget(XMenuGTK* element) {
  auto& table = Table();
  for (size_t i = table.size(); i-- > 0;)
    if (table[i].element == element) table.erase(table.begin() + (long)i);
}

const std::vector<MenuShortcut>& MenuShortcutTable() { return Table(); }
