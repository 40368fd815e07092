// The shape controls' entry points: their panes, and a Line's end points.
#include "controls/shapes/Shapes.h"

#include <algorithm>

#include "ui/controlbase/Control.h"
#include "controls/shapes/ShapePanes.h"
#include "support/report/FailureReport.h"

namespace {

template <typename Pane>
Pane* MakePane(RuntimeObject* control) {
  if (!control) return nullptr;
  ControlPaneSite site = ControlPaneSiteOf(control);
  if (!site.window) return nullptr;  // on no window: no pane
  Pane* pane = new Pane(site.window, site.panelIndex, site.bounds, control, site.visible);
  ControlPlacePane(control, pane);
  return pane;
}

int16_t Pinned(int64_t v) { return (int16_t)QN::PinCoordinate(v); }

}  // namespace

extern "C" {

// A pane that outlives its control (closed, and going once its last event
// returns) raises nothing more.
void ShapeControlFinalizer(RuntimeObject* shape) {
  if (ShapePane* pane = dynamic_cast<ShapePane*>(ControlPane(shape))) pane->ForgetControl();
}

void OvalCreatePane(RuntimeObject* oval) {
  if (EditOval* pane = MakePane<EditOval>(oval)) {
    OvalObject* o = reinterpret_cast<OvalObject*>(oval);
    pane->fields = {o->fillColor, o->borderColor, o->borderWidth};
  }
}

void RectCreatePane(RuntimeObject* rectangle) {
  if (EditRect* pane = MakePane<EditRect>(rectangle)) {
    RectangleObject* o = reinterpret_cast<RectangleObject*>(rectangle);
    pane->fields = {o->fillColor, o->topLeftColor, o->bottomRightColor, o->borderWidth};
  }
}

void RoundRectCreatePane(RuntimeObject* rectangle) {
  if (EditRoundRect* pane = MakePane<EditRoundRect>(rectangle)) {
    RoundRectangleObject* o = reinterpret_cast<RoundRectangleObject*>(rectangle);
    pane->fields = {o->fillColor, o->borderColor, o->borderWidth, o->ovalWidth, o->ovalHeight};
  }
}

// The pane's bounds are the box of the end points (the width is not added
// here; the pane covers it when it paints).
void LineCreatePane(RuntimeObject* line) {
  if (!line) return;
  LineObject* o = reinterpret_cast<LineObject*>(line);
  QN::Rect box;
  box.left = Pinned(std::min(o->x1, o->x2));
  box.top = Pinned(std::min(o->y1, o->y2));
  box.right = Pinned((int64_t)std::max(o->x1, o->x2) + 1);
  box.bottom = Pinned((int64_t)std::max(o->y1, o->y2) + 1);
  ControlStoreBounds(line, box);
  if (EditLine* pane = MakePane<EditLine>(line))
    pane->fields = {o->x1, o->y1, o->x2, o->y2, o->lineColor, o->borderWidth};
}

void linePosSetter(RuntimeObject* line, int32_t field, int32_t value) {
  if (!line) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "Common/LineControl", __LINE__,
                         "obj", nullptr);
    return;
  }
  LineObject* o = reinterpret_cast<LineObject*>(line);
  if (field == (int32_t)offsetof(LineObject, x1)) o->x1 = value;
  else if (field == (int32_t)offsetof(LineObject, x2)) o->x2 = value;
  else if (field == (int32_t)offsetof(LineObject, y1)) o->y1 = value;
  else if (field == (int32_t)offsetof(LineObject, y2)) o->y2 = value;
  else return;
  EditLine* pane = dynamic_cast<EditLine*>(ControlPane(line));
  if (pane) {
    pane->InvalidateBounds();
    pane->fields.x1 = o->x1;
    pane->fields.y1 = o->y1;
    pane->fields.x2 = o->x2;
    pane->fields.y2 = o->y2;
  }
  // The bounds take in the width: half of it before the end points, the
  // rest after.
  int32_t w = o->borderWidth < 0 ? -o->borderWidth : o->borderWidth;
  int32_t h = w / 2;
  QN::Rect r;
  r.left = Pinned((int64_t)std::min(o->x1, o->x2) - h);
  r.top = Pinned((int64_t)std::min(o->y1, o->y2) - h);
  r.right = Pinned((int64_t)std::max(o->x1, o->x2) + (w - h));
  r.bottom = Pinned((int64_t)std::max(o->y1, o->y2) + (w - h));
  ControlStoreBounds(line, r);
  if (pane) pane->SetBounds(r, true);
}

}  // extern "C"
