// The control's side of what its pane reads and writes of it
// (ui/subpane/PaneControlLink.h): the Lock flags for the layout pass, and
// the bounds the pane moved to.
#include "ui/subpane/PaneControlLink.h"

#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlFields.h"

uint32_t PaneControlLockFlags(RuntimeObject* control) {
  if (!IsControl(control)) return 0;
  ControlObject* f = ControlFieldsOf(control);
  return (f->lockLeft ? kLockLeft : 0) | (f->lockTop ? kLockTop : 0) |
         (f->lockRight ? kLockRight : 0) | (f->lockBottom ? kLockBottom : 0);
}

void PaneControlStoreBounds(RuntimeObject* control, const QN::Rect& bounds) {
  if (IsControl(control)) ControlStoreBounds(control, bounds);
}
