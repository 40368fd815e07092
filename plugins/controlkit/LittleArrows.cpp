// LittleArrows and UpDownArrows: one pair of small up and down buttons
// under two names, sharing every table. Their records are complete; the
// buttons' drawing and auto-repeat come with their own change, and until
// then their slots do nothing.
#include "ControlKit.h"

namespace {

constexpr int32_t kLittleArrowsDataSize = 20;

void LittleArrowsNothing(void*) {}
void LittleArrowsDraw(void*, void*) {}
unsigned char LittleArrowsMouseDown(void*, int32_t, int32_t, int32_t) { return 0; }
void LittleArrowsMouse(void*, int32_t, int32_t) {}
void* LittleArrowsGetControlHandle(void*) { return nullptr; }

QUILevent gEvents[] = {{"Up", nullptr}, {"Down", nullptr}};

QUILcontrolBehaviour gBehaviour = [] {
  QUILcontrolBehaviour b = {};
  b.constructor = LittleArrowsNothing;
  b.destructor = LittleArrowsNothing;
  b.redraw = LittleArrowsDraw;
  b.mouseDown = LittleArrowsMouseDown;
  b.mouseDrag = LittleArrowsMouse;
  b.mouseUp = LittleArrowsMouse;
  b.open = LittleArrowsNothing;
  b.close = commonClose;
  b.drawInto = LittleArrowsDraw;
  b.mouseExit = LittleArrowsNothing;
  b.mouseMove = LittleArrowsMouse;
  b.stateChanged = CommonControlStateChanged;
  b.controlHandle = LittleArrowsGetControlHandle;
  return b;
}();

}  // namespace

QUILcontrol gLittleArrowsControl = ControlRecord(
    "LittleArrows", kLittleArrowsDataSize, 0xD0, 176, 177, 13, 23,
    nullptr, 0, nullptr, 0, gEvents, 2, &gBehaviour);

QUILcontrol gUpDownArrowsControl = ControlRecord(
    "UpDownArrows", kLittleArrowsDataSize, 0xD0, 176, 177, 13, 23,
    nullptr, 0, nullptr, 0, gEvents, 2, &gBehaviour);
