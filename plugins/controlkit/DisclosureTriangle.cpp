// DisclosureTriangle: a triangle the user clicks to open or close. Its
// record is complete; its drawing and clicks come with the triangle's own
// change, and until then its slots and its Value setter do nothing.
#include "ControlKit.h"

namespace {

constexpr int32_t kDisclosureDataSize = 24;
constexpr int32_t kValueOffset = 4;
constexpr int32_t kFacingOffset = 8;

void DisclosureValueSetter(void*, int32_t, int32_t) {}
void DisclosureNothing(void*) {}
void DisclosureDraw(void*, void*) {}
unsigned char DisclosureMouseDown(void*, int32_t, int32_t, int32_t) { return 0; }
void DisclosureMouse(void*, int32_t, int32_t) {}
void DisclosureAction(void*, int32_t) {}
void* DisclosureGetControlHandle(void*) { return nullptr; }

const char* const kFacingLabels[] = {"=#497", "=#498"};

QUILproperty gProperties[] = {
    PropertyRow("Initial State", "Value", "Boolean", 0, QUIL_DIRECT,
                (void*)&DisclosureValueSetter, kValueOffset),
    PropertyRow("Appearance", "Facing", "Integer", 1, QUIL_DIRECT, QUIL_DIRECT, kFacingOffset,
                kFacingLabels),
};

QUILevent gEvents[] = {{"Action", nullptr}};

QUILcontrolBehaviour gBehaviour = [] {
  QUILcontrolBehaviour b = {};
  b.constructor = DisclosureNothing;
  b.redraw = DisclosureDraw;
  b.mouseDown = DisclosureMouseDown;
  b.mouseDrag = DisclosureMouse;
  b.mouseUp = DisclosureMouse;
  b.open = DisclosureNothing;
  b.close = commonClose;
  b.drawInto = DisclosureDraw;
  b.stateChanged = CommonControlStateChanged;
  b.action = DisclosureAction;
  b.controlHandle = DisclosureGetControlHandle;
  return b;
}();

}  // namespace

QUILcontrol gDisclosureTriangleControl = ControlRecord(
    "DisclosureTriangle", kDisclosureDataSize, 0xD0, 174, 175, 12, 12,
    gProperties, 2, nullptr, 0, gEvents, 1, &gBehaviour);
