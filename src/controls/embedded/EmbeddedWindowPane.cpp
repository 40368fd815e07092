#include "controls/embedded/EmbeddedWindowPane.h"

#include <gtk/gtk.h>

#include "controls/base/Control.h"
#include "controls/embedded/EmbeddedWindowControl.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneControlLink.h"
#include "ui/windows/WindowObject.h"

EmbeddedWindowPane::EmbeddedWindowPane(SubPane* parent, int32_t panelIndex,
                                       const QN::Rect& bounds, RuntimeObject* control, bool shown)
    : ContainerPane(parent, panelIndex, bounds), mControl(control) {
  if (control) PaneControlStoreBounds(control, Bounds());
  // No window of its own: the embedded window's controls stand beside it
  // on the top-level window, and a window of its own would cover them.
  // Clicks on its free area reach it through its window's hit test.
  GtkWidget* fixed = gtk_fixed_new();
  SetWidget(fixed);
  GTKPutPaneWidget(this, shown);
}

bool EmbeddedWindowPane::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  if (ContainerPane::MouseDown(x, y, modifiers)) return true;
  if (!ewcMouseDown(mControl, x - Left(), y - Top())) return false;
  RuntimeSetTrackingView(this);
  return true;
}

void EmbeddedWindowPane::MouseUp(int32_t x, int32_t y) { ewcMouseUp(mControl, x - Left(), y - Top()); }

// The embedded window keeps its own rectangle in step with the pane's.
void EmbeddedWindowPane::SetBounds(const QN::Rect& rect, bool redraw) {
  ContainerPane::SetBounds(rect, redraw);
  RuntimeObject* window = EmbeddedWindowControlWindow(mControl);
  if (!window) return;
  QN::Rect& own = WindowFields(window)->bounds;
  own.bottom = (int16_t)(own.top + Height());
  own.right = (int16_t)(own.left + Width());
}
