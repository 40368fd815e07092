// Pop-up menus: a MenuItem's children shown at a point, the chosen item
// answered instead of dispatched.
#include "ui/menus/MenuPopUp.h"

#include <gtk/gtk.h>

#include "objects/core/ObjectRef.h"
#include "support/platform/GLibOwners.h"
#include "support/memory/GObjectRef.h"
#include "ui/menus/MenuItem.h"
#include "ui/menus/XMenuGTK.h"
#include "ui/menus/MenuEnabling.h"

namespace {

bool gPopUpActive = false;
RuntimeObject* gPopUpResult = nullptr;
uint32_t gPopUpsShown = 0;

struct Point {
  int32_t x, y;
};

void PlaceAt(GtkMenu*, gint* x, gint* y, gboolean* pushIn, gpointer data) {
  Point* p = static_cast<Point*>(data);
  *x = p->x;
  *y = p->y;
  *pushIn = TRUE;
}

// Stores the chosen item: the activated element's parent finds its object.
RuntimeObject* PopUpChosen(XMenuGTK* activated) {
  XMenuGTK* parent = activated->Parent();
  RuntimeObject* item = parent ? parent->FindItemObject(activated) : nullptr;
  if (gPopUpResult) RuntimeUnlockObject(gPopUpResult);
  gPopUpResult = item;
  return nullptr;
}

}  // namespace

bool MenuPopUpActive() { return gPopUpActive; }
uint32_t MenuPopUpsShown() { return gPopUpsShown; }
void MenuSetPopUpActive(bool active) { gPopUpActive = active; }

void MenuPopUpAndWait(GtkWidget* menu, bool placed, int32_t x, int32_t y) {
  guint button = 0;
  if (GdkEventPtr event{gtk_get_current_event()})
    if (event->type == GDK_BUTTON_PRESS) button = event->button.button;
  // What an earlier pop-up left behind (its grab ending) must not close
  // this one.
  gdk_flush();
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  Point point = {x, y};
  // The menu outlives whatever the application does while it is up.
  auto held = GObjectRef<GtkWidget>::Share(menu);
  gPopUpsShown++;
  gtk_menu_popup(GTK_MENU(menu), nullptr, nullptr, placed ? PlaceAt : nullptr,
                 placed ? &point : nullptr, button, gtk_get_current_event_time());
  while (GTK_WIDGET_VISIBLE(menu)) gtk_main_iteration_do(TRUE);
}

extern "C" RuntimeObject* RuntimeMenuItemPopUp(RuntimeObject* item, int32_t x, int32_t y) {
  if (!item) {
    MenuReport(__LINE__, "mnuItem", "../Common/runcmm");
    return nullptr;
  }
  XMenuGTK* element = XMenuOf(item);
  if (!element) return nullptr;
  ObjectRef hold(item);
  // A pop-up opened from inside another keeps the outer one's state.
  bool wasActive = gPopUpActive;
  RuntimeObject* outerResult = gPopUpResult;
  gPopUpActive = true;
  gPopUpResult = nullptr;
  enableMenuItems();
  MenuActivationCallback saved = element->ActivationCallback();
  element->SetActivationCallback(PopUpChosen);
  MenuPopUpAndWait(element->SubmenuWidget(), true, x, y);
  element->SetActivationCallback(saved);
  gPopUpActive = wasActive;
  RuntimeObject* result = gPopUpResult;
  gPopUpResult = outerResult;
  return result;
}

extern "C" RuntimeObject* RuntimeMenuItemPopUpByCursor(RuntimeObject* item) {
  gint x = 0, y = 0;
  gdk_window_get_pointer(gdk_get_default_root_window(), &x, &y, nullptr);
  return RuntimeMenuItemPopUp(item, x, y);
}
