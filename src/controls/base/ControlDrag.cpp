// NewDragItem of a control: a drag item placed in the control's window's
// coordinates.
#include "controls/base/Control.h"
#include "controls/base/ControlEvents.h"
#include "ui/drag/DragItem.h"

extern "C" RuntimeObject* controlNewDragItem(RuntimeObject* control, int32_t x, int32_t y,
                                             int32_t width, int32_t height) {
  return control ? DragItemNew(ControlFieldsOf(control)->view, x, y, width, height) : nullptr;
}
