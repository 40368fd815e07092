// The Canvas's entry points: its pane, the Graphics and Backdrop
// properties, Scroll, and its end.
#include "controls/canvas/Canvas.h"

#include "ui/controlbase/Control.h"
#include "controls/canvas/CanvasPane.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/port/GraphicsState.h"
#include "objects/core/RuntimeObject.h"

namespace {

// The cast yields null for a missing pane as well as for one of another class, so callers test
// only for null.
RuntimeCanvas* CanvasPane(RuntimeObject* canvas) {
  return dynamic_cast<RuntimeCanvas*>(ControlPane(canvas));
}

}  // namespace

extern "C" {

// On no window the canvas has no pane.
void CanvasCreatePane(RuntimeObject* canvas) {
  if (!canvas) return;
  ControlPaneSite site = ControlPaneSiteOf(canvas);
  if (!site.window) return;
  ControlPlacePane(canvas, new RuntimeCanvas(site.window, site.panelIndex, site.bounds, canvas,
                                             site.visible));
}

void RuntimeCanvasInitializer(RuntimeObject*) {}

void RuntimeCanvasDestructor(RuntimeObject* canvas) {
  if (!canvas) return;
  // A pane that outlives its control (closed, and going once its last
  // event returns) raises nothing more.
  if (RuntimeCanvas* pane = CanvasPane(canvas)) pane->ForgetControl();
  CanvasObject* c = CanvasFields(canvas);
  RuntimeObject* graphics = c->graphics;
  RuntimeObject* backdrop = c->backdrop;
  // Both fields are emptied before the unlocks, so code run by a release cannot reach a dying
  // object through the canvas.
  c->graphics = c->backdrop = nullptr;
  if (graphics) RuntimeUnlockObject(graphics);
  if (backdrop) RuntimeUnlockObject(backdrop);
}

// The object is made once and then handed out again, with its clip set to the pane's current
// bounds on each request. The field holds one lock and the caller receives another. If creation
// fails the field stays nil, and the next request tries again.
RuntimeObject* canvasGraphicsGetter(RuntimeObject* canvas, int32_t) {
  SubPane* pane = ControlPane(canvas);
  if (!pane) return nullptr;
  CanvasObject* c = CanvasFields(canvas);
  if (!c->graphics) c->graphics = GraphicsObjectNew(GraphicsNewForPane(pane));
  if (!c->graphics) return nullptr;
  if (Graphics* port = GraphicsObjectPort(c->graphics)) GraphicsSetClipRect(port, &pane->Bounds());
  RuntimeLockObject(c->graphics);
  return c->graphics;
}

void canvasBackdropSetter(RuntimeObject* canvas, int32_t, RuntimeObject* picture) {
  if (!canvas) return;
  CanvasObject* c = CanvasFields(canvas);
  // The new picture is locked before the old one is released. Setting the same picture again could
  // otherwise free it in between.
  if (picture) RuntimeLockObject(picture);
  RuntimeObject* old = c->backdrop;
  c->backdrop = picture;
  if (old) RuntimeUnlockObject(old);
  if (SubPane* pane = ControlPane(canvas)) pane->InvalidateBounds();
}

void canvasScroll(RuntimeObject* canvas, int32_t dx, int32_t dy, int32_t x, int32_t y,
                  int32_t width, int32_t height, int32_t moveControls) {
  RuntimeCanvas* pane = CanvasPane(canvas);
  if (!pane || (!dx && !dy)) return;
  const QN::Rect& bounds = pane->Bounds();
  if (width == kCanvasWholeSize) width = bounds.right - bounds.left;
  if (height == kCanvasWholeSize) height = bounds.bottom - bounds.top;
  QN::Rect area;
  // The area is given relative to the canvas and becomes window coordinates: x 5 and width 100 on
  // a canvas at 20 give 25 to 125. The sums are 64 bits wide so that large arguments cannot
  // overflow before they are pinned and narrowed to 16 bits.
  int64_t left = (int64_t)bounds.left + x, top = (int64_t)bounds.top + y;
  area.left = (int16_t)QN::PinCoordinate(left);
  area.top = (int16_t)QN::PinCoordinate(top);
  area.right = (int16_t)QN::PinCoordinate(left + width);
  area.bottom = (int16_t)QN::PinCoordinate(top + height);
  pane->ScrollBy(area, dx, dy, moveControls != 0);
}

}  // extern "C"
