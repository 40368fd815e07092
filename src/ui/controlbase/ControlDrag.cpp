// NewDragItem of a control: a drag item placed in the control's window's
// coordinates.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlEvents.h"
#include "ui/drag/DragItem.h"
#include "ui/controlbase/WindowRecord.h"

extern "C" RuntimeObject* controlNewDragItem(RuntimeObject* control, int32_t x, int32_t y,
                                             int32_t width, int32_t height) {
  if (!control) return nullptr;
  QN::Point origin = WindowDragOrigin(ControlFieldsOf(control)->view);
  return DragItemNew(x + origin.h, y + origin.v, width, height);
}
