// The pane of an EmbeddedWindowControl: a Canvas pane the size of the
// embedded window, into which the embedded window's controls go. The
// Canvas's events of its control reach the embedded window through the
// control's class (EmbeddedWindowControl.h). Beyond a canvas it paints the
// window's background colour under everything, keeps the window's
// rectangle in step with its own (Moved and Resized of the window follow),
// and tells the window when it is activated and deactivated.
//
// A pane whose control has lost its window (reported as "tw") behaves as a
// plain canvas.
#pragma once
#include "controls/canvas/CanvasPane.h"

class EmbeddedWindowPane : public RuntimeCanvas {
 public:
  // control: the owning EmbeddedWindowControl (not locked: it owns the
  // pane); shown: its Visible.
  EmbeddedWindowPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                     RuntimeObject* control, bool shown)
      : RuntimeCanvas(parent, panelIndex, bounds, control, shown) {}

  void SetBounds(const QN::Rect& rect, bool redraw) override;
  // Laid out while its host window is resized live, the window hears
  // Resizing for each new size; Resized follows once, when the host's final
  // layout comes (also when the size did not change again by then).
  void SetBoundsAndLayout(const QN::Rect& rect, bool layout) override;
  void Activate() override;
  void Deactivate() override;

 protected:
  void PaintBackground(Graphics* port, const QN::Rect& area) override;

 private:
  // The embedded window, or null (reported) when the control has none.
  RuntimeObject* Window(int line);

  bool mLiveLayout = false;      // set while laid out for a live resize
  bool mResizedLive = false;     // Resizing fired, Resized not yet
};
