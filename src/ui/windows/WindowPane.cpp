#include "ui/windows/WindowPane.h"

#include <gtk/gtk.h>

#include "ui/gtk/PaneSignals.h"
#include "ui/windows/WindowList.h"

WindowPane::WindowPane(const QN::Rect& bounds) : ContainerPane(nullptr, 0, bounds) {}

WindowPane::~WindowPane() {
  // A closed window must not stay listed, however it went.
  for (int32_t n = WindowListCount(); n > 0; n = WindowListCount()) {
    WindowListUpdate(this, kWindowListRemove);
    if (WindowListCount() == n) break;
  }
  // Destroying the GtkWindow takes it off the screen and makes GTK drop its
  // own reference; the window pane's goes with it.
  if (mTopLevel) {
    PaneDisconnectSignals(mTopLevel.Get(), this);
    gtk_widget_destroy(mTopLevel.Get());
  }
  mTopLevel.Reset();
}

void WindowPane::SetWindowWidgets(GtkWidget* topLevel, GtkWidget* box, GtkWidget* fixed) {
  mTopLevel = GObjectRef<GtkWidget>::Sink(topLevel);
  if (topLevel) PaneConnectSignals(topLevel, this, false);
  mContentBox = box;
  SetWidget(fixed);
}

void WindowPane::SetBounds(const QN::Rect& rect, bool redraw) {
  if (QN::EqualRect(&rect, &Bounds())) return;
  StoreBounds(rect);
  BoundsChanged();
}
