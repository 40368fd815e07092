// ChasingArrows and ProgressWheel: one busy indicator under two names,
// sharing every table: eight grey dots on a circle whose shades turn while
// the control is shown. The host's idle call moves it on, paced by the
// application's tick counter, so that a busy application does not make it
// spin faster. It lives on a GtkFixed of its own, which has no window: it
// draws on its parent's window at the fixed's allocation.
#include <gtk/gtk.h>
#include <stddef.h>

#include "ControlKit.h"

namespace {

struct ChasingArrowsData {
  int32_t reserved;
  int32_t frame;  // 0-7
  uint32_t hidden;  // 1 while the control was found invisible
  int32_t lastFrameTicks;
  GtkWidget* fixed;
};
static_assert(sizeof(ChasingArrowsData) == 20, "the indicator's data");
static_assert(offsetof(ChasingArrowsData, fixed) == 16, "the indicator's data");

// Both classes share this record's data offset, as every control does.
ChasingArrowsData* Data(void* instance) {
  return static_cast<ChasingArrowsData*>(QUILGetControlData(instance, &gChasingArrowsControl));
}

constexpr int kFrames = 8;
// Each dot's 4 x 4 cell, from the control's origin, clockwise from the top.
constexpr int32_t kDots[kFrames][2] = {{6, 0}, {10, 2}, {12, 6}, {10, 10},
                                       {6, 12}, {2, 10}, {0, 6}, {2, 2}};
constexpr uint32_t kShades[kFrames] = {0x64686A, 0x717577, 0x7D8183, 0x8A8E90,
                                       0x979B9D, 0xA4A8AA, 0xB0B4B6, 0xBDC1C3};
// Ticks of the application's counter between two frames, at least.
constexpr int32_t kFrameTicks = 2;

ControlColour Shade(int index) {
  uint32_t rgb = kShades[index];
  return ControlColour{(uint16_t)(((rgb >> 16) & 0xFF) * 257), (uint16_t)(((rgb >> 8) & 0xFF) * 257),
                       (uint16_t)((rgb & 0xFF) * 257)};
}

// A round dot: the cell without its four corners.
void Dot(ControlCanvas& canvas, int32_t x, int32_t y) {
  canvas.Point(x + 1, y);
  canvas.Point(x + 2, y);
  for (int32_t row = 1; row <= 2; row++)
    for (int32_t column = 0; column < 4; column++) canvas.Point(x + column, y + row);
  canvas.Point(x + 1, y + 3);
  canvas.Point(x + 2, y + 3);
}

void Draw(void* instance, ControlCanvas& canvas, int32_t x, int32_t y) {
  if (!canvas.Ready()) return;
  int32_t frame = Data(instance)->frame;
  for (int i = 0; i < kFrames; i++) {
    canvas.SetColour(Shade((frame + i) % kFrames));
    const int32_t* dot = kDots[kFrames - 1 - i];
    Dot(canvas, x + dot[0], y + dot[1]);
  }
}

void ChasingArrowsDraw(void* instance, void* graphics) {
  GtkWidget* fixed = Data(instance)->fixed;
  if (!fixed) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  Draw(instance, canvas, fixed->allocation.x, fixed->allocation.y);
}

void ChasingArrowsDrawInto(void* instance, void* graphics) {
  if (!graphics) return;
  ControlCanvas canvas(instance, static_cast<QUILobjectStruct*>(graphics));
  QN::Rect bounds = ControlBounds(instance);
  int32_t x = bounds.left, y = bounds.top;
  canvas.MapWindowPoint(&x, &y);
  Draw(instance, canvas, x, y);
}

// The application's tick counter, looked up once; -1 without one.
int32_t ApplicationTicks() {
  typedef int32_t (*Ticks)();
  static Ticks ticks = reinterpret_cast<Ticks>(QUILLoadGlobalMethod(nullptr, "Ticks() as Integer"));
  return ticks ? ticks() : -1;
}

void ChasingArrowsIdle(void* instance) {
  ChasingArrowsData* data = Data(instance);
  if (!QUILGetControlVisible(instance) || !QUILGetTabPanelVisible(instance)) {
    data->hidden = 1;
    return;
  }
  data->hidden = 0;
  int32_t now = ApplicationTicks();
  if (now < data->lastFrameTicks + kFrameTicks) return;
  data->lastFrameTicks = now;
  data->frame = (data->frame + 1) & (kFrames - 1);
  ChasingArrowsDraw(instance, nullptr);
}

void ChasingArrowsNothing(void*) {}

// The widget is floating until the host pane takes it as its own.
void ChasingArrowsOpen(void* instance) { Data(instance)->fixed = gtk_fixed_new(); }

void* ChasingArrowsGetControlHandle(void* instance) { return Data(instance)->fixed; }

QUILcontrolBehaviour gBehaviour = [] {
  QUILcontrolBehaviour b = {};
  b.constructor = ChasingArrowsNothing;
  b.destructor = ChasingArrowsNothing;
  b.redraw = ChasingArrowsDraw;
  b.open = ChasingArrowsOpen;
  b.close = commonClose;
  b.idle = ChasingArrowsIdle;
  b.drawInto = ChasingArrowsDrawInto;
  b.stateChanged = CommonControlStateChanged;
  b.controlHandle = ChasingArrowsGetControlHandle;
  return b;
}();

}  // namespace

QUILcontrol gChasingArrowsControl = ControlRecord(
    "ChasingArrows", sizeof(ChasingArrowsData), 0xD0, 178, 179, 16, 16,
    nullptr, 0, nullptr, 0, nullptr, 0, &gBehaviour);

QUILcontrol gProgressWheelControl = ControlRecord(
    "ProgressWheel", sizeof(ChasingArrowsData), 0xD0, 178, 179, 16, 16,
    nullptr, 0, nullptr, 0, nullptr, 0, &gBehaviour);
