// A view as the main loop's focus and mouse tracking see it. The view layer
// derives its panes from it (pane/Pane.h); the runtime knows views only
// through this interface.
#pragma once
#include <stdint.h>

class LoopView {
 public:
  // The loop's view pointers hold no reference: a view going away takes
  // itself out of them (RuntimeForgetView).
  virtual ~LoopView();
  // The mouse moved while the view tracks it, in the view's coordinates.
  virtual int32_t MouseDrag(int32_t horizontal, int32_t vertical) { return vertical; }
  virtual void Idle() {}
  // The view that takes the keyboard focus for this one.
  virtual LoopView* GetFocusTarget() { return this; }
  virtual void FocusLost() {}
  virtual void FocusGained() {}
  // Converts window coordinates into the view's own.
  virtual void WindowToLocal(int32_t* horizontal, int32_t* vertical) {}
  // When mouse button 1 is held down over the view's window: true, with the
  // pointer's position in the window's coordinates.
  virtual bool MouseButtonHeld(int32_t* horizontal, int32_t* vertical) { return false; }
};
