// The shape plotter's dispatch, polygons, outlines and ovals. Text and
// pictures are in ShapePlotterImages.cpp, the offset bands of thick
// borders in ShapeBands.cpp.
#include "graphics/shapes/ShapePlotter.h"

#include <math.h>

#include "graphics/port/Graphics.h"
#include "graphics/port/GraphicsState.h"
#include "graphics/shapes/ShapePlotSupport.h"
#include "pane/Pane.h"
#include "support/report/FailureReport.h"

namespace {

template <typename T>
T* As(RuntimeObject* o) {
  return reinterpret_cast<T*>(o);
}

}  // namespace

RGBColor ShapeColour(uint32_t rgb) {
  // Multiplying by 257 repeats the byte in both halves, so the full range is reached: 0xFF becomes
  // 0xFFFF and 0x80 becomes 0x8080.
  return RGBColor{(uint16_t)((rgb >> 16 & 0xFF) * 257), (uint16_t)((rgb >> 8 & 0xFF) * 257),
                  (uint16_t)((rgb & 0xFF) * 257)};
}

bool ShapeFills(Graphics* port, RuntimeObject* shape) {
  return AsObject2D(shape)->fill >= 0.5 || port->IsSecondFlagSet();
}

bool ShapeStrokes(Graphics* port, RuntimeObject* shape) {
  const Object2DObject* s = AsObject2D(shape);
  return (s->border >= 0.5 || port->IsSecondFlagSet()) && s->borderWidth > 0;
}

// Outline points are relative to the pane, so pen lines and ovals add this offset themselves,
// while DrawShapePoints is handed the points without it.
int32_t ShapePlotter::PaneLeft() const {
  Pane* pane = mPort->GetPane();
  return pane ? pane->Left() : 0;
}

int32_t ShapePlotter::PaneTop() const {
  Pane* pane = mPort->GetPane();
  return pane ? pane->Top() : 0;
}

// A port whose pane has gone draws nothing; that is reported once for the
// request rather than for every line.
bool ShapePlotter::HasPane() {
  // A null port counts as having no pane. The flag lives in the plotter, and PlotShape makes a new
  // plotter for each request.
  Pane* thePane = mPort ? mPort->GetPane() : nullptr;
  if (!thePane && !mReported) {
    mReported = true;
    QN_ASSERT(thePane);
  }
  return thePane != nullptr;
}

void ShapePlotter::PlotObject(RuntimeObject* shape, int32_t depth) {
  if (!shape || !HasPane()) return;
  // Each nesting level saves its own state, so the colours and pen one item sets do not carry over
  // to the next item of a group.
  GraphicsStateRecord state;
  GraphicsStateSave(&state, mPort);
  mPort->SetPenSize(1, 1);
  switch (ShapeKind(shape)) {
    case kShapeString: PlotString(shape); break;
    case kShapeFigure: PlotFigure(shape); break;
    case kShapeOval: PlotOval(shape); break;
    case kShapeArc:
    case kShapeCurve: PlotOpenOutline(shape); break;
    case kShapePixmap: PlotPixmap(shape); break;
    case kShapeRoundRect:
    case kShapeRect: PlotClosedShape(shape); break;
    case kShapeGroup:
      // A group at depth 1 still plots its items, but a group among them gets depth 0 and draws
      // nothing. The falling depth also ends the recursion if a group contains itself.
      if (depth > 0) {
        Group2DObject* g = As<Group2DObject>(shape);
        // An item may drop the group's last other reference while it is
        // drawn (never here, but the list is read afresh each time).
        for (uint32_t i = 0; i < g->count; ++i) PlotObject(g->items[i], depth - 1);
      }
      break;
    default: break;
  }
  GraphicsStateRestore(&state);
}

void ShapePlotter::PlotObjectAt(RuntimeObject* shape, double dx, double dy) {
  if (!shape || !HasPane()) return;
  GraphicsStateRecord state;
  GraphicsStateSave(&state, mPort);
  if (dx == 0 && dy == 0) {
    PlotObject(shape, 128);
  } else {
    Object2DObject* s = AsObject2D(shape);
    // The old position is kept and written back rather than computed by subtracting the offset, so
    // rounding cannot make the shape drift. While it is plotted the shape really is moved.
    double x = s->x, y = s->y;
    Object2DSetPosition(shape, x + dx, y + dy);
    PlotObject(shape, 128);
    Object2DSetPosition(shape, x, y);
  }
  GraphicsStateRestore(&state);
}

void PlotShape(Graphics* port, RuntimeObject* shape, int32_t depth) {
  ShapePlotter(port).PlotObject(shape, depth);
}

void PlotShapeAt(Graphics* port, RuntimeObject* shape, double dx, double dy) {
  ShapePlotter(port).PlotObjectAt(shape, dx, dy);
}

void ShapePlotter::PlotPolygon(RuntimeObject* shape, const ShapePointList& points) {
  // An empty list has no last point; the index count - 1 below would wrap round.
  if (points.count == 0) return;
  const Object2DObject* s = AsObject2D(shape);
  // The fill comes first so that the border, whose inner half overlaps it, stays visible.
  if (ShapeFills(mPort, shape)) {
    mPort->SetForeColor(ShapeColour(s->fillColor));
    DrawShapePoints(mPort, points.points, points.count, false);
  }
  if (!ShapeStrokes(mPort, shape)) return;
  mPort->SetForeColor(ShapeColour(s->borderColor));
  // The border scales with the shape: width 1 at scale 1.4 is still a pen line, while width 1 at
  // scale 1.5 becomes a band.
  double w = s->scale * s->borderWidth;
  if (w < 1.5) {
    int32_t left = PaneLeft(), top = PaneTop();
    // Starting at the last point lets the loop draw the closing side as its first line. Adding 0.5
    // before the cast rounds positive coordinates, so 10.6 goes to pixel 11.
    const ShapePoint& last = points[points.count - 1];
    mPort->MoveTo((int32_t)(last.x + 0.5) + left, (int32_t)(last.y + 0.5) + top);
    for (uint32_t i = 0; i < points.count; ++i)
      mPort->LineTo((int32_t)(points[i].x + 0.5) + left, (int32_t)(points[i].y + 0.5) + top);
    return;
  }
  // Half the width goes to either side, which centres the border on the outline. Both rings form
  // one polygon, filled in the border colour.
  std::vector<ShapePoint> band = ClosedBand(points.points, points.count, w / 2);
  DrawShapePoints(mPort, band.data(), (uint32_t)band.size(), true);
}

void ShapePlotter::PlotOpenOutline(RuntimeObject* shape) {
  ShapePointList points;
  uint32_t kind = ShapeKind(shape);
  if (kind == kShapeArc) {
    ArcShapeOutline(shape, &points);
  } else if (kind == kShapeCurve) {
    CurveShapeOutline(shape, &points);
  } else {
    QN_ASSERT(kind == kShapeArc || kind == kShapeCurve);
    return;
  }
  uint32_t n = points.count;
  // The last point is the added centre or midpoint, not part of the line itself.
  if (n < 2) return;
  const Object2DObject* s = AsObject2D(shape);
  if (ShapeFills(mPort, shape)) {
    mPort->SetForeColor(ShapeColour(s->fillColor));
    // All n points are filled, the added one included, which closes an arc into a slice and a
    // curve along its chord.
    DrawShapePoints(mPort, points.points, n, false);
  }
  if (!ShapeStrokes(mPort, shape)) return;
  mPort->SetForeColor(ShapeColour(s->borderColor));
  double w = s->scale * s->borderWidth;
  if (w < 1.5) {
    int32_t left = PaneLeft(), top = PaneTop();
    // Unlike PlotPolygon, the pen starts at the first point and the loop stops before the added
    // last one, so no closing line is drawn.
    mPort->MoveTo((int32_t)(points[0].x + 0.5) + left, (int32_t)(points[0].y + 0.5) + top);
    for (uint32_t i = 1; i + 1 < n; ++i)
      mPort->LineTo((int32_t)(points[i].x + 0.5) + left, (int32_t)(points[i].y + 0.5) + top);
    return;
  }
  std::vector<ShapePoint> band = OpenBand(points.points, n, w / 2, kind == kShapeArc);
  DrawShapePoints(mPort, band.data(), (uint32_t)band.size(), true);
}

void ShapePlotter::PlotOval(RuntimeObject* shape) {
  ShapePointList corners;
  RectShapeOutline(shape, &corners);
  const RectShapeObject* r = As<RectShapeObject>(shape);
  // An ellipse is drawn by the port only if its box is nearly upright. For 100 by 100 at scale 1
  // the tolerance is 2: turned by 1 degree a side is off by about 1.7 and passes, turned by 2
  // degrees it is off by about 3.5 and the polygon is used.
  double tolerance = (r->width + r->height) * r->base.scale * 0.01;
  for (uint32_t i = 0; i < 4; ++i) {
    const ShapePoint& a = corners[i];
    const ShapePoint& b = corners[(i + 1) % 4];
    if (fabs(b.x - a.x) > tolerance && fabs(b.y - a.y) > tolerance) return PlotClosedShape(shape);
  }
  int32_t left = PaneLeft(), top = PaneTop();
  QN::Rect rect;
  // A quarter or half turn also passes the test above but swaps the corners, so the smaller and
  // larger coordinates are sorted out here.
  rect.left = (int16_t)(int32_t)fmin(corners[0].x, corners[2].x);
  rect.right = (int16_t)(int32_t)fmax(corners[0].x, corners[2].x);
  rect.top = (int16_t)(int32_t)fmin(corners[0].y, corners[2].y);
  rect.bottom = (int16_t)(int32_t)fmax(corners[0].y, corners[2].y);
  QN::OffsetRect(&rect, left, top);
  if (ShapeFills(mPort, shape)) {
    mPort->SetForeColor(ShapeColour(r->base.fillColor));
    mPort->FillOval(rect);
  }
  if (!ShapeStrokes(mPort, shape)) return;
  mPort->SetForeColor(ShapeColour(r->base.borderColor));
  // The width is cut to whole pixels, so 2.9 gives a pen of 2. The negative inset enlarges the box
  // by half the pen, 2 pixels a side for a pen of 4, to centre the border on the outline.
  int32_t pen = (int32_t)(r->base.scale * r->base.borderWidth);
  if (pen > 1)
    QN::InsetRect(&rect, -(pen / 2), -(pen / 2));
  else
    pen = 1;
  mPort->SetPenSize(pen, pen);
  mPort->DrawOval(rect);
  mPort->PenNormal();
}

// PlotOval comes here for turned ellipses and PlotPixmap for the frame of a picture, which takes
// the default case and gets a rectangle.
void ShapePlotter::PlotClosedShape(RuntimeObject* shape) {
  ShapePointList points;
  switch (ShapeKind(shape)) {
    case kShapeOval: OvalShapeOutline(shape, &points); break;
    case kShapeArc: ArcShapeOutline(shape, &points); break;
    case kShapeRoundRect: RoundRectShapeOutline(shape, &points); break;
    default: RectShapeOutline(shape, &points); break;
  }
  PlotPolygon(shape, points);
}

// The joined outline is drawn with the fill, border and scale of the figure itself; those of its
// curves are not used.
void ShapePlotter::PlotFigure(RuntimeObject* shape) {
  ShapePointList points;
  FigureShapeOutline(shape, &points);
  PlotPolygon(shape, points);
}
