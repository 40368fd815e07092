#include "ui/subpane/GTKWidgets.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "support/report/FailureReport.h"
#include "support/memory/GObjectRef.h"
#include "support/platform/GLibOwners.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"

namespace {

const char kSource[] = "../Common/Linux/GTKHelper";
int32_t gMenuBarHeight = -1;  // not measured yet

// The pane's window; a pane outside any window is a failure report.
WindowPane* WindowOfWidget(SubPane* pane, int32_t line) {
  WindowPane* window = SubPane::GetOwnerWindow(pane);
  if (!window)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, "window",
                         "No window?  Blasphemy!");
  return window;
}

}  // namespace

QN::Point WindowGetMouseLocation(WindowPane* window) {
  QN::Point where = {0, 0};
  GtkWidget* top = window ? window->TopLevel() : nullptr;
  if (!top || !top->window) return where;
  gint x = 0, y = 0;
  gdk_window_get_pointer(top->window, &x, &y, nullptr);
  where.h = x;
  where.v = y - WindowMenuBarHeight(window);
  return where;
}

QN::Point WindowEventLocation(WindowPane* window, const GdkEventButton* event) {
  QN::Point where = {0, 0};
  GtkWidget* top = window ? window->TopLevel() : nullptr;
  if (!top || !top->window || !event) return where;
  gint topX = 0, topY = 0;
  gdk_window_get_origin(top->window, &topX, &topY);
  // The event's own window and the top-level's move together: the
  // difference of their origins holds even when the window manager has
  // moved the window since the event (the screen position would not).
  gint x = (gint)event->x_root - topX, y = (gint)event->y_root - topY;
  if (event->window) {
    gint eventX = 0, eventY = 0;
    gdk_window_get_origin(event->window, &eventX, &eventY);
    x = (gint)event->x + eventX - topX;
    y = (gint)event->y + eventY - topY;
  }
  where.h = (int16_t)x;
  where.v = (int16_t)(y - WindowMenuBarHeight(window));
  return where;
}

GtkWidget* GTKFindMenuBar(WindowPane* window) {
  GtkWidget* box = window ? window->ContentBox() : nullptr;
  if (!box || !GTK_IS_CONTAINER(box)) return nullptr;
  GListPtr children(gtk_container_get_children(GTK_CONTAINER(box)));
  for (GList* item = children.get(); item; item = item->next)
    if (GTK_IS_MENU_BAR(item->data)) return GTK_WIDGET(item->data);
  return nullptr;
}

int32_t WindowMenuBarHeight(WindowPane* window) {
  if (!window || !window->ShowsMenuBar()) return 0;
  GtkWidget* bar = GTKFindMenuBar(window);
  if (gMenuBarHeight < 0) {
    if (!bar || bar->allocation.width == -1 || bar->allocation.height == -1) return 0;
    gMenuBarHeight = bar->allocation.height;
  }
  if (bar && !GTK_WIDGET_VISIBLE(bar)) return 0;
  return gMenuBarHeight;
}

void GTKPutPaneWidget(SubPane* pane, bool show) {
  GtkWidget* widget = pane->GetWidget();
  WindowPane* window = WindowOfWidget(pane, 1198);
  if (!widget || !window || !window->Fixed()) return;
  gtk_fixed_put(GTK_FIXED(window->Fixed()), widget, pane->Left(), pane->Top());
  gtk_widget_set_size_request(widget, std::max(0, pane->Width()), std::max(0, pane->Height()));
  if (show) gtk_widget_show(widget);
}

void GTKMovePaneWidget(SubPane* pane) {
  GtkWidget* widget = pane->GetWidget();
  if (!widget) return;
  WindowPane* window = WindowOfWidget(pane, 1126);
  if (!window || !window->Fixed() || widget->parent != window->Fixed()) return;
  gtk_fixed_move(GTK_FIXED(window->Fixed()), widget, pane->Left(), pane->Top());
  gtk_widget_set_size_request(widget, std::max(0, pane->Width()), std::max(0, pane->Height()));
}

void SubPaneMapRectToGdk(Pane* pane, QN::Rect* rect, bool clip) {
  if (!pane->IsInWindow()) return;
  SubPane* sub = static_cast<SubPane*>(pane);
  WindowPane* window = SubPane::GetOwnerWindow(sub);
  int32_t mbh = WindowMenuBarHeight(window);
  if (sub->IsWindow()) {
    QN::OffsetRect(rect, 0, mbh);
    return;
  }
  GdkWindow* own = sub->GetGdkWindow();
  if (!own) return;
  GtkWidget* top = window ? window->TopLevel() : nullptr;
  if (top && own == top->window) {
    QN::OffsetRect(rect, 0, mbh);
    if (clip) {
      rect->right = (int16_t)std::min<int32_t>(rect->right, sub->Bounds().right);
      rect->bottom = (int16_t)std::min<int32_t>(rect->bottom, sub->Bounds().bottom + mbh);
    }
    return;
  }
  QN::OffsetRect(rect, -sub->Left(), -sub->Top());
}

bool PaneIsMouseDown(SubPane* pane) {
  WindowPane* window = SubPane::GetOwnerWindow(pane);
  GtkWidget* top = window ? window->TopLevel() : nullptr;
  if (!top || !top->window) return false;
  GdkModifierType state = (GdkModifierType)0;
  gdk_window_get_pointer(top->window, nullptr, nullptr, &state);
  return (state & GDK_BUTTON1_MASK) != 0;
}

void PaneMouseLocation(SubPane* pane, QN::Point* out) {
  *out = WindowGetMouseLocation(SubPane::GetOwnerWindow(pane));
}

// GTK's keyboard focus

namespace {

// The widget, or the first widget inside it, that can take the focus now.
GtkWidget* FocusableWithin(GtkWidget* widget) {
  if (!GTK_WIDGET_VISIBLE(widget) || !GTK_WIDGET_IS_SENSITIVE(widget)) return nullptr;
  if (GTK_WIDGET_CAN_FOCUS(widget)) return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GListPtr children(gtk_container_get_children(GTK_CONTAINER(widget)));
  for (GList* item = children.get(); item; item = item->next)
    if (GtkWidget* found = FocusableWithin(GTK_WIDGET(item->data))) return found;
  return nullptr;
}

}  // namespace

bool GTKHoldsFocusWithin(GtkWidget* widget) {
  GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
  GtkWidget* focus = top && GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
  return focus && (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

void GTKGrabFocusKeepingSelection(GtkWidget* widget) {
  if (!GTK_IS_ENTRY(widget)) {
    gtk_widget_grab_focus(widget);
    return;
  }
  // The entry selects all unless the grab comes from a click into it,
  // which it marks so: marked for this grab, it keeps caret and selection.
  // The application may close the entry's pane while the grab tells it.
  auto held = GObjectRef<GtkWidget>::Share(widget);
  GtkEntry* entry = GTK_ENTRY(widget);
  guint inClick = entry->in_click;
  entry->in_click = TRUE;
  gtk_widget_grab_focus(widget);
  entry->in_click = inClick;
}

void GTKGiveFocusWithin(GtkWidget* widget) {
  if (!widget || GTKHoldsFocusWithin(widget)) return;
  GtkWidget* focusable = FocusableWithin(widget);
  // A grab of it under way (its "grab-focus" tells the runtime first)
  // gives it the focus itself.
  static const guint grab = g_signal_lookup("grab-focus", GTK_TYPE_WIDGET);
  GSignalInvocationHint* hint = focusable ? g_signal_get_invocation_hint(focusable) : nullptr;
  if (focusable && !(hint && hint->signal_id == grab)) GTKGrabFocusKeepingSelection(focusable);
}

namespace {

bool InEmission(GtkWidget* widget);

void FindEmission(GtkWidget* child, gpointer found) {
  if (!*static_cast<bool*>(found) && InEmission(child)) *static_cast<bool*>(found) = true;
}

bool InEmission(GtkWidget* widget) {
  if (g_signal_get_invocation_hint(widget)) return true;
  bool found = false;
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindEmission, &found);
  return found;
}

// A container draws its children going through its list of them: a child
// destroyed while a container holding it is drawing (a list box closed by
// its own paint event takes its scroll bars and heading with it) would be
// taken from under that walk.
bool HolderExposing(GtkWidget* widget) {
  static const guint expose = g_signal_lookup("expose-event", GTK_TYPE_WIDGET);
  for (GtkWidget* holder = gtk_widget_get_parent(widget); holder;
       holder = gtk_widget_get_parent(holder)) {
    GSignalInvocationHint* hint = g_signal_get_invocation_hint(holder);
    if (hint && hint->signal_id == expose) return true;
  }
  return false;
}

gboolean DestroyLater(gpointer widget) {
  gtk_widget_destroy(GTK_WIDGET(widget));
  g_object_unref(widget);
  return FALSE;
}

}  // namespace

void GTKDestroyPaneWidget(GtkWidget* widget) {
  if (!InEmission(widget) && !HolderExposing(widget)) {
    gtk_widget_destroy(widget);
    return;
  }
  g_object_ref(widget);
  gtk_widget_hide(widget);
  g_idle_add_full(G_PRIORITY_HIGH_IDLE, DestroyLater, widget, nullptr);
}
