#include "ui/subpane/PaneSignals.h"

#include <gtk/gtk.h>

#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"

namespace {

guint32 gLastPressTime = 0;
bool gPressSeen = false;

// The pane or the descendant of it that is the view, or null.
SubPane* FindInSubtree(SubPane* pane, LoopView* view) {
  if (static_cast<LoopView*>(pane) == view) return pane;
  for (SubPane* child : pane->Children())
    if (SubPane* found = FindInSubtree(child, view)) return found;
  return nullptr;
}

}  // namespace

void PaneConnectSignals(GtkWidget* widget, SubPane* pane, bool expose) {
  if (!GTK_WIDGET_NO_WINDOW(widget))
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(widget, "button-press-event", G_CALLBACK(PaneButtonPressSignal), pane);
  g_signal_connect(widget, "button-release-event", G_CALLBACK(PaneButtonReleaseSignal), pane);
  g_signal_connect(widget, "grab-focus", G_CALLBACK(PaneGrabFocusSignal), pane);
  if (expose) g_signal_connect(widget, "expose-event", G_CALLBACK(PaneExposeSignal), pane);
}

void PaneDisconnectSignals(GtkWidget* widget, SubPane* pane) {
  g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                       pane);
}

gboolean PaneButtonPressSignal(GtkWidget*, GdkEventButton* event, SubPane* pane) {
  // GTK hands a press that a child did not stop on to the child's parents.
  if (gPressSeen && event->time == gLastPressTime) return FALSE;
  int32_t mask = GTKSetModifierMask(event->state);
  gLastPressTime = event->time;
  gPressSeen = true;
  WindowPane* window = SubPane::GetOwnerWindow(pane);
  if (!window) return FALSE;
  bool handled = false, passOn = false;
  PaneCallResult call = PaneCallEvent(window, [&] {
    // Where the button went down, not where the pointer is by the time the
    // press is handled (on a loaded machine it may have moved on): the
    // window finds the pane under that point.
    QN::Point where = WindowEventLocation(window, event);
    handled = event->button == 3 ? window->ContextClick(where.h, where.v, mask)
                                 : window->MouseDown(where.h, where.v, mask);
    // A pane that took a press of button 1 or 2 lets its widget have it
    // too; a contextual click that was taken is the click's whole answer.
    passOn = event->button != 3 && window->MouseDownPane() != nullptr;
  });
  // A window closed by the application's handler is gone now: nothing of
  // it may be touched, and GTK must not go on with its widgets.
  // A window whose close has begun takes no input: GTK must not toggle,
  // type into or press its widgets either.
  if (call != PaneCallResult::kAlive) return TRUE;
  if (!handled) return FALSE;
  return passOn ? FALSE : TRUE;
}

gboolean PaneButtonReleaseSignal(GtkWidget*, GdkEventButton* event, SubPane* pane) {
  LoopView* tracking = RuntimeGetTrackingView();
  // The press's widget gets the release, even outside it: its pane, or a
  // pane of its own drawn on that widget, is the one tracking.
  SubPane* tracker = tracking ? FindInSubtree(pane, tracking) : nullptr;
  if (!tracker) return FALSE;
  RuntimeClearTrackingView();
  PaneCallEvent(tracker, [&] {
    // Where the button went up, not where the pointer is by the time the
    // release is handled: a release outside a button that is handled late,
    // with the pointer back over the button, is no click.
    QN::Point where = WindowEventLocation(SubPane::GetOwnerWindow(tracker), event);
    tracker->MouseUp(where.h, where.v);
  });
  return FALSE;
}

// The focus change tells the old focus view that it lost the focus and the
// pane that it gained it: the application hears of both.
void PaneGrabFocusSignal(GtkWidget* widget, SubPane* pane) {
  if (GTK_WIDGET_CAN_FOCUS(widget)) PaneCallEvent(pane, [&] { PaneSetFocusView(pane); });
}

// A pane whose drawing closed it is gone: GTK must not go on drawing its
// widget. Drawing is no event that a closing window holds: one whose Close
// handler shows a dialog still paints until it is hidden (a closing pane
// itself draws nothing, DrawOnExpose).
gboolean PaneExposeSignal(GtkWidget*, GdkEventExpose*, SubPane* pane) {
  return PaneCallApplication(pane, [&] { pane->DrawOnExpose(); }) == PaneCallResult::kDied;
}
