// Separator: an etched line across the longer side, vertical when square.
#include "ControlKit.h"

namespace {

struct SeparatorData {
  int32_t reserved;
};
static_assert(sizeof(SeparatorData) == 4, "the separator's data");

// Only the size comes from the control's bounds; the corner is the caller's ox, oy, which is 0, 0
// for a redraw and the mapped corner for DrawInto. The two strokes lie one pixel apart: a control
// 100 wide and 5 high gets grey at oy + 2 and white at oy + 3, both from ox to ox + 100.
void Draw(void* instance, ControlCanvas& canvas, int32_t ox, int32_t oy) {
  if (!canvas.Ready()) return;
  QN::Rect bounds = ControlBounds(instance);
  int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  if (h < w) {
    canvas.SetColour(kMidGrey);
    canvas.Line(ox, oy + h / 2, ox + w, oy + h / 2);
    canvas.SetColour(kWhite);
    canvas.Line(ox, oy + h / 2 + 1, ox + w, oy + h / 2 + 1);
  } else {
    canvas.SetColour(kMidGrey);
    canvas.Line(ox + w / 2, oy, ox + w / 2, oy + h);
    canvas.SetColour(kWhite);
    canvas.Line(ox + w / 2 + 1, oy, ox + w / 2 + 1, oy + h);
  }
}

void SeparatorRedraw(void* instance, void* graphics) {
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  Draw(instance, canvas, 0, 0);
}

void SeparatorDrawInto(void* instance, void* graphics) {
  if (!graphics) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  QN::Rect bounds = ControlBounds(instance);
  // Draw needs the corner in the canvas's coordinates, so the control's left and top are mapped in
  // place first; unmapped, the line would land at the window's coordinates instead.
  int32_t x = bounds.left, y = bounds.top;
  canvas.MapWindowPoint(&x, &y);
  Draw(instance, canvas, x, y);
}

void SeparatorNothing(void*) {}

void* SeparatorGetControlHandle(void*) { return nullptr; }

QUILcontrolBehaviour gBehaviour = [] {
  // Zeroed first, so that a behaviour slot not assigned below stays null.
  QUILcontrolBehaviour b = {};
  b.constructor = SeparatorNothing;
  b.destructor = SeparatorNothing;
  b.redraw = SeparatorRedraw;
  b.open = SeparatorNothing;
  b.close = commonClose;
  b.drawInto = SeparatorDrawInto;
  b.stateChanged = CommonControlStateChanged;
  b.controlHandle = SeparatorGetControlHandle;
  return b;
}();

}  // namespace

QUILcontrol gSeparatorControl = ControlRecord(
    "Separator", sizeof(SeparatorData), 0xD0, 180, 181, 64, 4,
    nullptr, 0, nullptr, 0, nullptr, 0, &gBehaviour);
