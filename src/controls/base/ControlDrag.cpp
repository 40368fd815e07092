// NewDragItem of a control: drag and drop makes the item once it has
// registered how; nil until then.
#include "controls/base/ControlEvents.h"

namespace {

RuntimeObject* (*gNewDragItem)(RuntimeObject*, int32_t, int32_t, int32_t, int32_t) = nullptr;

}  // namespace

void RegisterControlNewDragItem(RuntimeObject* (*make)(RuntimeObject*, int32_t, int32_t, int32_t,
                                                       int32_t)) {
  gNewDragItem = make;
}

extern "C" RuntimeObject* controlNewDragItem(RuntimeObject* control, int32_t x, int32_t y,
                                             int32_t width, int32_t height) {
  return gNewDragItem && control ? gNewDragItem(control, x, y, width, height) : nullptr;
}
