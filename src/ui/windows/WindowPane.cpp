#include "ui/windows/WindowPane.h"

#include "ui/gtk/PaneSignals.h"
#include "ui/windows/WindowList.h"

WindowPane::WindowPane(const QN::Rect& bounds) : ContainerPane(nullptr, 0, bounds) {}

WindowPane::~WindowPane() {
  // A closed window must not stay listed, however it went.
  for (int32_t n = WindowListCount(); n > 0; n = WindowListCount()) {
    WindowListUpdate(this, kWindowListRemove);
    if (WindowListCount() == n) break;
  }
  if (mTopLevel) {
    PaneDisconnectSignals(mTopLevel, this);
    gtk_widget_destroy(mTopLevel);
    g_object_unref(mTopLevel);
  }
}

void WindowPane::SetWindowWidgets(GtkWidget* topLevel, GtkWidget* box, GtkWidget* fixed) {
  mTopLevel = topLevel;
  if (topLevel) {
    g_object_ref_sink(topLevel);
    PaneConnectSignals(topLevel, this, false);
  }
  mContentBox = box;
  SetWidget(fixed);
}

void WindowPane::SetBounds(const QN::Rect& rect, bool redraw) {
  if (QN::EqualRect(&rect, &Bounds())) return;
  StoreBounds(rect);
  BoundsChanged();
}
