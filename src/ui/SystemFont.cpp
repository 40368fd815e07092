// Placeholder until the windows subsystem brings fonts: records the
// setting so that later code has one place to read it from.
#include "ui/SystemFont.h"

#include <gtk/gtk.h>

void GTKInitSystemFont() {
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return;
  gchar* name = nullptr;
  g_object_get(settings, "gtk-font-name", &name, nullptr);
  g_free(name);
}

void RuntimeInitSystemName() {}
