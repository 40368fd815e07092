// The root of the view tree: the operations that the main loop's focus and
// mouse tracking use. (Placeholder until the view layer exists: the
// windows and controls derive their panes from it.)
#pragma once
#include <stdint.h>

class Pane {
 public:
  virtual ~Pane();
  // The mouse moved while the pane tracks it, in the pane's coordinates.
  virtual int32_t MouseDrag(int32_t horizontal, int32_t vertical) { return vertical; }
  virtual void Idle() {}
  // The pane that takes the keyboard focus for this one.
  virtual Pane* GetFocusTarget() { return this; }
  virtual void FocusLost() {}
  virtual void FocusGained() {}
  // Converts window coordinates into the pane's own.
  virtual void WindowToLocal(int32_t* horizontal, int32_t* vertical) {}
  // When mouse button 1 is held down over the pane's window: true, with the
  // pointer's position in the window's coordinates.
  virtual bool MouseButtonHeld(int32_t* horizontal, int32_t* vertical) { return false; }
};
