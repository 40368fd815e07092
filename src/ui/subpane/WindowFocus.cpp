// The window's focus pane: where the keyboard was last in the window, as
// every focus move records it, and how it comes back when the window is
// activated again.
#include <gtk/gtk.h>

#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/WindowPane.h"

namespace {

// The innermost pane of the tree whose widget is the widget, or null.
SubPane* PaneShowing(SubPane* pane, GtkWidget* widget) {
  for (SubPane* child : pane->Children())
    if (SubPane* found = PaneShowing(child, widget)) return found;
  return pane->GetWidget() == widget ? pane : nullptr;
}

}  // namespace

SubPane* WindowPane::PaneOfWidget(GtkWidget* widget) {
  for (GtkWidget* w = widget; w && w != TopLevel(); w = gtk_widget_get_parent(w))
    if (SubPane* pane = PaneShowing(this, w)) return pane;
  return nullptr;
}

// A focus pane that can no longer take the keyboard (closed, hidden,
// disabled meanwhile) is forgotten: the first pane that can take it, else
// the window itself, stands for it.
SubPane* WindowPane::GetFocusPane() {
  if (mFocusPane) {
    if (mFocusPane == this || (!mFocusPane->EventsHeld() && mFocusPane->CanTakeFocus()))
      return mFocusPane;
    mFocusPane = nullptr;
  }
  for (SubPane* pane : mPanes)
    if (pane->CanTakeFocus()) return pane;
  return this;
}

void WindowPane::GiveFocusBack() {
  SubPane* focus = GetFocusPane();
  if (focus == this) {
    PaneSetFocusView(this);
    return;
  }
  // GTK kept the window's focus widget while the window was away; where it
  // no longer lies within the pane, the pane's widget takes it again, as it
  // had it. The grab may already tell the application (the pane's GotFocus),
  // which may close the pane: it is held for the move.
  PaneCallApplication(focus, [&] {
    GTKGiveFocusWithin(focus->GetWidget());
    PaneSetFocusView(focus);
  });
}

// GTK moves the focus itself too (a click, a mnemonic, its own keys): the
// runtime's focus follows it while the window has the keyboard; a window
// without it only remembers the pane for its return. A window losing its
// focus widget (none) keeps its focus pane.
void WindowPane::FocusWidgetChanged(GtkWidget* widget) {
  if (!widget || EventsHeld()) return;
  SubPane* pane = PaneOfWidget(widget);
  if (!pane || pane->EventsHeld() || static_cast<LoopView*>(pane) == RuntimeGetFocusView()) return;
  GtkWidget* top = TopLevel();
  if (top && gtk_window_has_toplevel_focus(GTK_WINDOW(top)))
    PaneCallEvent(pane, [&] { PaneSetFocusView(pane); });
  else
    mFocusPane = pane;
}
