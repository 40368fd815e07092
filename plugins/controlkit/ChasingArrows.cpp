// ChasingArrows and ProgressWheel: one busy indicator under two names,
// sharing every table. Their records are complete; the animation comes with
// the indicator's own change, and until then its slots do nothing.
#include "ControlKit.h"

namespace {

constexpr int32_t kChasingArrowsDataSize = 20;

void ChasingArrowsNothing(void*) {}
void ChasingArrowsDraw(void*, void*) {}
void* ChasingArrowsGetControlHandle(void*) { return nullptr; }

QUILcontrolBehaviour gBehaviour = [] {
  QUILcontrolBehaviour b = {};
  b.constructor = ChasingArrowsNothing;
  b.destructor = ChasingArrowsNothing;
  b.redraw = ChasingArrowsDraw;
  b.open = ChasingArrowsNothing;
  b.close = commonClose;
  b.idle = ChasingArrowsNothing;
  b.drawInto = ChasingArrowsDraw;
  b.stateChanged = CommonControlStateChanged;
  b.controlHandle = ChasingArrowsGetControlHandle;
  return b;
}();

}  // namespace

QUILcontrol gChasingArrowsControl = ControlRecord(
    "ChasingArrows", kChasingArrowsDataSize, 0xD0, 178, 179, 16, 16,
    nullptr, 0, nullptr, 0, nullptr, 0, &gBehaviour);

QUILcontrol gProgressWheelControl = ControlRecord(
    "ProgressWheel", kChasingArrowsDataSize, 0xD0, 178, 179, 16, 16,
    nullptr, 0, nullptr, 0, nullptr, 0, &gBehaviour);
