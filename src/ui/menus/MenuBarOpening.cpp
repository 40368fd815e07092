#include "ui/menus/MenuBarOpening.h"

#include <gtk/gtk.h>

#include "ui/menus/MenuEnabling.h"
#include "ui/menus/XMenuGTK.h"

namespace {

// Set on a GtkMenuBar from the first of its menus opening until the bar
// closes again ("deactivate"): moving from menu to menu along an open bar
// runs no second pass.
const char kBarOpen[] = "qn-menu-bar-open";

gboolean ReleaseLater(gpointer menu) {
  g_object_unref(menu);
  return FALSE;
}

// "show" of an element's GtkMenu: GTK emits it from gtk_menu_popup before
// it sizes, places and maps the menu, so the states the pass sets are the
// ones shown.
void OnMenuShow(GtkWidget* menu, gpointer data) {
  XMenuGTK* element = static_cast<XMenuGTK*>(data);
  if (!element->IsMenuBarTitle()) return;
  XMenuGTK* bar = element->Parent();
  GtkWidget* barWidget = bar->MenuBarWidget();
  WindowPane* window = bar->AttachedWindow();
  if (!barWidget || !window || g_object_get_data(G_OBJECT(barWidget), kBarOpen)) return;
  g_object_set_data(G_OBJECT(barWidget), kBarOpen, GINT_TO_POINTER(1));
  // The pass may close the window or take the title away, which destroys
  // this menu, while GTK goes on opening it once the handler returns: the
  // menu outlives that.
  g_object_ref(menu);
  g_idle_add_full(G_PRIORITY_HIGH_IDLE, ReleaseLater, menu, nullptr);
  MenuEnableBeforeOpening(window);
}

void OnBarDeactivate(GtkMenuShell* barWidget, gpointer) {
  g_object_set_data(G_OBJECT(barWidget), kBarOpen, nullptr);
}

}  // namespace

void MenuWatchOpening(XMenuGTK* element) {
  g_signal_connect(element->SubmenuWidget(), "show", G_CALLBACK(OnMenuShow), element);
  if (GtkWidget* bar = element->MenuBarWidget())
    g_signal_connect(bar, "deactivate", G_CALLBACK(OnBarDeactivate), nullptr);
}
