/*
 * One static list, built on first use, is the state all the functions here share. GTK calls
 * Snooper for key events once KeySnooperInstall has run; Snooper passes them to KeySnooperSee,
 * which edits the list. The query functions only read it.
 */
#include "ui/input/KeySnooper.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<guint>& KeysDown() {
  static std::vector<guint> keys;
  return keys;
}

gint Snooper(GtkWidget*, GdkEventKey* event, gpointer) {
  return KeySnooperSee(event->type, event->keyval);
}

}  // namespace

void KeySnooperInstall() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  gtk_key_snooper_install(Snooper, nullptr);
}

gboolean KeySnooperSee(int type, guint keyval) {
  std::vector<guint>& keys = KeysDown();
  guint key = gdk_keyval_to_upper(keyval);
  auto at = std::find(keys.begin(), keys.end(), key);
  // A held key that repeats sends further presses; the search keeps it listed once, so a single
  // release clears it. The push may invalidate the iterator, but the erase below runs only for a
  // release.
  if (type == GDK_KEY_PRESS && at == keys.end()) keys.push_back(key);
  if (type == GDK_KEY_RELEASE && at != keys.end()) keys.erase(at);
  return FALSE;
}

bool KeysDownContains(guint keyval) {
  const std::vector<guint>& keys = KeysDown();
  return std::find(keys.begin(), keys.end(), gdk_keyval_to_upper(keyval)) != keys.end();
}

int32_t KeysDownCount() { return (int32_t)KeysDown().size(); }
void KeysDownClear() { KeysDown().clear(); }
