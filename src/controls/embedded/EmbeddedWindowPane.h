// The pane of an EmbeddedWindowControl: a container the size of the
// embedded window, shown by a GtkFixed with a window of its own, into
// which the embedded window's controls go. Clicks on its free area reach
// the embedded window's mouse events, in the embedded window's
// coordinates; its size follows the window's.
#pragma once
#include "ui/subpane/SubPane.h"

class EmbeddedWindowPane : public ContainerPane {
 public:
  // control: the owning EmbeddedWindowControl (not locked: it owns the
  // pane); shown: its Visible.
  EmbeddedWindowPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                     RuntimeObject* control, bool shown);

  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseUp(int32_t x, int32_t y) override;
  void SetBounds(const QN::Rect& rect, bool redraw) override;

 private:
  RuntimeObject* mControl;
};
