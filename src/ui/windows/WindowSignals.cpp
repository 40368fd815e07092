// The GtkWindow's signals turned into the window pane's operations:
// drawing, pointer motion and cursor choice, first show, size limits,
// close requests, keys, presses and releases, crossing, focus, wheel and
// window state. Each is an event of the window: it goes through the event
// guard (PaneCallEvent), so a window whose close has begun hears none, and
// a window its own handler closed is not touched afterwards.
#include <gtk/gtk.h>

#include "pane/PaneDelegate.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/drag/DragDrop.h"
#include "ui/gtk/GTKCursor.h"
#include "ui/gtk/GTKKeys.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneSignals.h"
#include "ui/subpane/PaneCall.h"
#include "ui/windows/WindowKeys.h"
#include "ui/windows/WindowSignals.h"
#include "ui/subpane/WindowList.h"
#include "ui/subpane/WindowPane.h"

namespace {

// The last cursor set on a window (none: the default).
GdkCursor* gLastCursor = nullptr;
bool gLastCursorSet = false;

bool Holds(SubPane* pane, int32_t x, int32_t y) {
  QN::Rect r = pane->Bounds();
  if (PaneDelegate* delegate = pane->Delegate()) delegate->AdjustRect(pane, &r);
  QN::Point p = {y, x};
  return QN::PtInRect(p, &r);
}

GTKCursor* ChooseCursor(WindowPane* window, int32_t x, int32_t y) {
  std::vector<SubPane*>& panes = window->Panes();
  for (auto it = panes.rbegin(); it != panes.rend(); ++it) {
    if (!(*it)->Shown() || !Holds(*it, x, y)) continue;
    if (GTKCursor* cursor = (*it)->CursorAt(x, y)) return cursor;
  }
  return window->Cursor();
}

// Sets the cursor of the pane under the point on the window's content.
void ApplyCursor(WindowPane* window, int32_t x, int32_t y) {
  GTKCursor* cursor = ChooseCursor(window, x, y);
  GdkCursor* gdk = cursor ? cursor->cursor : nullptr;
  GtkWidget* fixed = window->Fixed();
  if ((!gLastCursorSet || gdk != gLastCursor) && fixed && fixed->window) {
    gdk_window_set_cursor(fixed->window, gdk);
    gLastCursor = gdk;
    gLastCursorSet = true;
  }
}

gboolean MotionSignal(GtkWidget*, GdkEventMotion*, WindowPane* window) {
  if (DragInProgress()) {
    DragMotion();
    return FALSE;
  }
  QN::Point where = WindowGetMouseLocation(window);
  ApplyCursor(window, where.h, where.v);
  if (!RuntimeGetTrackingView())
    PaneCallEvent(window, [&] { window->MouseMove(where.h, where.v); });
  return FALSE;
}

// A window shown without a focus widget gets from GTK the first widget of
// GTK's own order (its content GtkFixed sorts them by place) right after it
// is mapped, before "show" reaches the runtime, whose first pane then took
// the focus from it: a GotFocus and LostFocus of a control the window's
// order does not start with. The content has no focus chain meanwhile, so
// GTK finds none, and the runtime's order decides from the start.
void MapSignal(GtkWidget* top, WindowPane* window) {
  if (!gtk_window_get_focus(GTK_WINDOW(top)) && window->Fixed())
    gtk_container_set_focus_chain(GTK_CONTAINER(window->Fixed()), nullptr);
}

void ShowSignal(GtkWidget*, WindowPane* window) {
  if (GtkWidget* fixed = window->Fixed()) gtk_container_unset_focus_chain(GTK_CONTAINER(fixed));
  PaneCallEvent(window, [&] { window->FirstShow(); });
}

gboolean ConfigureSignal(GtkWidget*, GdkEventConfigure* event, WindowPane* window) {
  if (event->type == GDK_CONFIGURE)
    PaneCallEvent(window, [&] {
      window->ApplySizeLimits();
      if (!window->EventsHeld()) window->UserResizeStep(event->width, event->height);
    });
  return FALSE;
}

// A closing window destroys its GtkWindow itself: GTK must not.
gboolean DeleteSignal(GtkWidget*, GdkEvent*, WindowPane* window) {
  bool stop = false;
  if (PaneCallEvent(window, [&] { stop = window->CloseRequest(); }) != PaneCallResult::kAlive)
    return TRUE;
  return stop ? TRUE : FALSE;
}

gboolean KeyPressSignal(GtkWidget*, GdkEventKey* event, WindowPane* window) {
  bool handled = false;
  PaneCallResult call = PaneCallEvent(
      window, [&] { handled = WindowHandleKey(window, event->keyval, event->state); });
  // Gone, or closing: its focus widget takes no key either.
  if (call != PaneCallResult::kAlive) return TRUE;
  return handled ? TRUE : FALSE;
}

gboolean ButtonReleaseSignal(GtkWidget* widget, GdkEventButton* event, WindowPane* window) {
  if (RuntimeGetTrackingView()) PaneButtonReleaseSignal(widget, event, window);
  DragEnd();
  return TRUE;
}

// Each crossing of the window's edge raises one MouseEnter or MouseExit.
// GTK and X tell of one crossing several times over, or not at all: a
// modal dialog's or a menu's grab comes as a crossing of the window and of
// its widgets, an X grab as another, and the end of a grab may come as none
// when GTK has lost track of the pointer meanwhile. So at each such notice
// the window asks where the pointer is: over one of its own GDK windows,
// and not held away by a GTK grab of another window (a modal dialog, a
// menu, a drop-down list); and it raises an event only when that changed.
// A grab by one of the window's own widgets (a text view selecting as the
// button is held) leaves the pointer in the window.
bool PointerReaches(WindowPane* window) {
  GtkWidget* top = window->TopLevel();
  if (!top || !top->window || !GTK_WIDGET_MAPPED(top)) return false;
  GtkWidget* grab = gtk_grab_get_current();
  if (grab && gtk_widget_get_toplevel(grab) != top) return false;
  gint x = 0, y = 0;
  GdkWindow* under = gdk_window_at_pointer(&x, &y);
  return under && gdk_window_get_toplevel(under) == top->window;
}

// False when the event's handler closed the window.
bool PointerMayHaveCrossed(WindowPane* window) {
  bool inside = PointerReaches(window);
  if (inside == window->MouseInside()) return true;
  window->SetMouseInside(inside);
  return PaneCallEvent(window, [&] {
           if (inside)
             window->MouseEnter();
           else
             window->MouseExit();
         }) != PaneCallResult::kDied;
}

// A crossing into or out of one of the window's own child windows is none
// of the window's edge.
gboolean CrossingSignal(GtkWidget*, GdkEventCrossing* event, WindowPane* window) {
  if (event->detail != GDK_NOTIFY_INFERIOR) PointerMayHaveCrossed(window);
  return FALSE;
}

void GrabNotifySignal(GtkWidget*, gboolean, WindowPane* window) { PointerMayHaveCrossed(window); }

// After GTK's own handling: the window has the keyboard by then, and its
// focus widget has GTK's focus again.
gboolean FocusInSignal(GtkWidget*, GdkEventFocus*, WindowPane* window) {
  WindowListUpdate(window, kWindowListToFront);
  // A window coming back from behind a dialog may have been told nothing
  // of the pointer that is over it again.
  if (!PointerMayHaveCrossed(window)) return FALSE;
  PaneCallEvent(window, [&] { window->Activate(); });
  return FALSE;
}

gboolean FocusOutSignal(GtkWidget*, GdkEventFocus*, WindowPane* window) {
  PaneCallEvent(window, [&] { window->Deactivate(); });
  return FALSE;
}

// After GTK's own handling: the widget has the focus by then.
void SetFocusSignal(GtkWindow*, GtkWidget* widget, WindowPane* window) {
  PaneCallEvent(window, [&] { window->FocusWidgetChanged(widget); });
}

gboolean ScrollSignal(GtkWidget*, GdkEventScroll* event, WindowPane* window) {
  if (event->type != GDK_SCROLL) return FALSE;
  QN::Point where = WindowGetMouseLocation(window);
  int32_t delta = event->direction == GDK_SCROLL_UP ? -3 : 3;
  // A closing window's scrolled widgets do not move either.
  return PaneCallEvent(window, [&] { window->MouseWheel(where.h, where.v, delta); }) ==
                 PaneCallResult::kAlive
             ? FALSE
             : TRUE;
}

gboolean WindowStateSignal(GtkWidget*, GdkEventWindowState* event, WindowPane* window) {
  GdkWindowState state = event->new_window_state;
  PaneCallEvent(window, [&] {
    bool minimized = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    bool maximized = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    bool wasMinimized = window->IsMinimized(), wasMaximized = window->IsMaximized();
    if (minimized && !wasMinimized) window->Minimized();
    else if (maximized && !wasMaximized) window->Maximized();
    else if ((!minimized && wasMinimized) || (!maximized && wasMaximized)) window->Restored();
  });
  return FALSE;
}

}  // namespace

void WindowUpdateCursor(WindowPane* window) {
  if (!window || window->Closing() || DragInProgress()) return;
  QN::Point where = WindowGetMouseLocation(window);
  ApplyCursor(window, where.h, where.v);
}

void WindowConnectSignals(WindowPane* window) {
  GtkWidget* top = window->TopLevel();
  // The content GtkFixed is the pane's widget: its expose reaches the
  // window through the generic pane handlers.
  g_signal_connect(top, "motion-notify-event", G_CALLBACK(MotionSignal), window);
  g_signal_connect(top, "map", G_CALLBACK(MapSignal), window);
  g_signal_connect(top, "show", G_CALLBACK(ShowSignal), window);
  g_signal_connect(top, "configure-event", G_CALLBACK(ConfigureSignal), window);
  g_signal_connect(top, "delete-event", G_CALLBACK(DeleteSignal), window);
  g_signal_connect(top, "key-press-event", G_CALLBACK(KeyPressSignal), window);
  g_signal_connect(top, "button-press-event", G_CALLBACK(PaneButtonPressSignal), window);
  g_signal_connect(top, "button-release-event", G_CALLBACK(ButtonReleaseSignal), window);
  g_signal_connect(top, "enter-notify-event", G_CALLBACK(CrossingSignal), window);
  g_signal_connect(top, "leave-notify-event", G_CALLBACK(CrossingSignal), window);
  g_signal_connect(top, "grab-notify", G_CALLBACK(GrabNotifySignal), window);
  g_signal_connect_after(top, "focus-in-event", G_CALLBACK(FocusInSignal), window);
  g_signal_connect_after(top, "set-focus", G_CALLBACK(SetFocusSignal), window);
  g_signal_connect(top, "focus-out-event", G_CALLBACK(FocusOutSignal), window);
  g_signal_connect(top, "scroll-event", G_CALLBACK(ScrollSignal), window);
  g_signal_connect(top, "window-state-event", G_CALLBACK(WindowStateSignal), window);
}
