// Point lists, the local frame of a shape, hit tests and outlines.
#include "graphics/shapes/ShapeGeometry.h"

#include <math.h>
#include <stdlib.h>

namespace {

const double kTwoPi = 2 * M_PI;

template <typename T>
T* As(RuntimeObject* o) {
  return reinterpret_cast<T*>(o);
}

// Clamps a segment count to the most an outline may have.
int32_t AtMost(int32_t segments, int32_t most) { return segments > most ? most : segments; }

// The factor by which thick borders ask for finer outlines.
double BorderFactor(const Object2DObject* s) {
  // Below 2 the factor stays at 1, and 2 / 2 is also 1, so it does not jump at the threshold; a
  // width of 6 gives 3.
  return s->borderWidth >= 2 ? s->borderWidth / 2 : 1;
}

// The automatic segment count of an ellipse of that size.
int32_t EllipseSegments(const RectShapeObject* r) {
  // The count grows with the drawn size: 100 by 100 at scale 1 with a thin border gives 200 * 0.2
  // = 40. A 10 by 10 ellipse gives only 4, so the callers raise small results to 8.
  return (int32_t)((fabs(r->height) + fabs(r->width)) * r->base.scale * BorderFactor(&r->base) * 0.2);
}

// Corner sizes kept just below the rectangle's own.
void CornerSize(const RoundRectShapeObject* r, double* cw, double* ch) {
  // The 0.01 keeps a thin straight strip between two corners: for a width of 10 and a corner width
  // of 20, cw becomes 9.99. Each axis is limited on its own, so a corner may change its
  // proportions.
  double w = r->rect.width, h = r->rect.height;
  *cw = r->cornerWidth > w - 0.01 ? w - 0.01 : r->cornerWidth;
  *ch = r->cornerHeight > h - 0.01 ? h - 0.01 : r->cornerHeight;
}

// The point must already be in the local frame, where the rectangle is centred on 0, 0. With a
// width or height of 0 or less no point passes.
bool RectContains(const RectShapeObject* r, ShapePoint p) {
  return -r->width / 2 < p.x && p.x < r->width / 2 && -r->height / 2 < p.y && p.y < r->height / 2;
}

bool OvalContains(const RectShapeObject* r, ShapePoint p) {
  // Besides rejecting far points early, this turns away every point when the height is 0, so the
  // division below is not reached then.
  if (!RectContains(r, p)) return false;
  // Stretching y by width / height turns the ellipse into a circle of radius width / 2. For 40 by
  // 20, the point (15, 8) gives v = 16 and 225 + 256 = 481, not below 400, so it is outside.
  double v = p.y * r->width / r->height;
  return p.x * p.x + v * v < (r->width / 2) * (r->width / 2);
}

bool ArcContains(const ArcShapeObject* a, ShapePoint p) {
  const RectShapeObject* r = &a->oval.rect;
  if (!OvalContains(r, p)) return false;
  // The angle is measured after the same stretch, because ArcShapeOutline places its points by the
  // angle on the circle and flattens them afterwards.
  double angle = atan2(p.y * r->width / r->height, p.x);
  if (angle < 0) angle += kTwoPi;
  // The difference is brought to the sign of the sweep before comparing. In degrees, with start
  // 270 and sweep 180, a point at 10 gives -260, then 100, which is inside. One turn is enough
  // when startAngle lies between 0 and a full turn.
  double d = angle - a->startAngle;
  if (a->arcAngle < 0) {
    if (d > 0) d -= kTwoPi;
    return d > a->arcAngle;
  }
  if (d < 0) d += kTwoPi;
  return d < a->arcAngle;
}

bool RoundRectContains(const RoundRectShapeObject* r, ShapePoint p) {
  // Without corners the plain rectangle decides, which also keeps a zero ch out of the division
  // below.
  if (r->cornerWidth <= 0 || r->cornerHeight <= 0) return RectContains(&r->rect, p);
  if (!RectContains(&r->rect, p)) return false;
  double w = r->rect.width, h = r->rect.height, cw, ch;
  CornerSize(r, &cw, &ch);
  // Points in the upright or the level bar between the corners are inside at once; just the four
  // corner boxes need the ellipse test.
  if ((cw / 2 - w / 2 < p.x && p.x < w / 2 - cw / 2) || (ch / 2 - h / 2 < p.y && p.y < h / 2 - ch / 2))
    return true;
  // The corner centre is mirrored into the quadrant of the point. For 100 by 60 with corners of 20
  // it is (40, 20); the point (49, 29) gives 81 + 81 = 162, not below 100, so it is outside.
  double cx = w / 2 - cw / 2, cy = h / 2 - ch / 2;
  if (p.x < 0) cx = -cx;
  if (p.y < 0) cy = -cy;
  double du = p.x - cx, dv = (p.y - cy) * cw / ch;
  return du * du + dv * dv < (cw / 2) * (cw / 2);
}

// The point of the curve at t: quadratic with control 1, or cubic.
ShapePoint CurveAt(const CurveShapeObject* c, double t) {
  // At t = 0 and t = 1 the weights leave just the start or the end point, so adjoining curves
  // meet. Any order but 1 is taken as cubic; the outline methods handle orders below 1 as straight
  // lines and do not call this.
  double x0 = c->base.x, y0 = c->base.y, u = 1 - t;
  const ShapePoint& c1 = c->control[0];
  if (c->order == 1)
    return {x0 * u * u + 2 * c1.x * u * t + c->x2 * t * t,
            y0 * u * u + 2 * c1.y * u * t + c->y2 * t * t};
  const ShapePoint& c2 = c->control[1];
  return {x0 * u * u * u + 3 * c1.x * t * u * u + 3 * c2.x * t * t * u + c->x2 * t * t * t,
          y0 * u * u * u + 3 * c1.y * t * u * u + 3 * c2.y * t * t * u + c->y2 * t * t * t};
}

double Squared(double dx, double dy) { return dx * dx + dy * dy; }

}  // namespace

// The list owns its array; copying is deleted so that no two lists free the same one.
ShapePointList::~ShapePointList() { free(points); }

bool ShapePointArraySetCapacity(ShapePointList* list, uint32_t capacity) {
  if (capacity > 0x0FFFFFFF) return false;
  ShapePoint* points = static_cast<ShapePoint*>(realloc(list->points, capacity * sizeof(ShapePoint)));
  // A failed realloc leaves the old block valid, so the list is changed only after this check and
  // keeps its points on failure. A null result for capacity 0 counts as success.
  if (!points && capacity) return false;
  list->points = points;
  list->capacity = capacity;
  if (list->count > capacity) list->count = capacity;
  return true;
}

bool ShapePointList::Set(uint32_t index, double x, double y) {
  if (index >= capacity) {
    // An empty list with growth 16 gets 16 points on the first write; with growth 0 a capacity of
    // 32 doubles to 64. If one step does not reach the index, as for index 100 in an empty list,
    // the capacity becomes 100 + 16 = 116.
    uint32_t step = growth ? growth : capacity;
    if (step < 16) step = 16;
    uint32_t wanted = capacity + step;
    if (wanted <= index) wanted = index + step;
    if (!ShapePointArraySetCapacity(this, wanted)) return false;
  }
  points[index] = {x, y};
  // Writing beyond the count leaves the points in between unset. Append writes exactly at the
  // count and so leaves no gap.
  if (index >= count) count = index + 1;
  return true;
}

bool ShapePointList::Append(double x, double y) { return Set(count, x, y); }

void Object2DToWorld(RuntimeObject* shape, ShapePointList* list) {
  const Object2DObject* s = AsObject2D(shape);
  double r = s->rotation, c = cos(r), n = sin(r);
  // Object2DToLocal uses the same threshold, so hit tests and outlines agree on whether a shape is
  // turned. A quarter turn, scale 2 and origin (10, 10) take the local point (5, 0) to (0, 5), (0,
  // 10) and then (10, 20).
  bool turned = r > 1e-5 || r < -1e-5;
  for (uint32_t i = 0; i < list->count; ++i) {
    ShapePoint& p = (*list)[i];
    double x = p.x, y = p.y;
    if (turned) {
      x = p.x * c - p.y * n;
      y = p.x * n + p.y * c;
    }
    p.x = x * s->scale + s->x;
    p.y = y * s->scale + s->y;
  }
}

ShapePoint Object2DToLocal(RuntimeObject* shape, double x, double y) {
  // The steps of Object2DToWorld are undone in reverse order: origin, rotation, scale. The scale
  // must not be 0, as its reciprocal is taken.
  const Object2DObject* s = AsObject2D(shape);
  x -= s->x;
  y -= s->y;
  if (s->rotation > 1e-5 || s->rotation < -1e-5) {
    double c = cos(-s->rotation), n = sin(-s->rotation);
    // The new x waits in u because the line for y still needs the old one.
    double u = x * c - y * n;
    y = y * c + x * n;
    x = u;
  }
  double k = 1 / s->scale;
  return {x * k, y * k};
}

bool Object2DContains(RuntimeObject* shape, double x, double y) {
  if (!shape) return false;
  ShapePoint p = Object2DToLocal(shape, x, y);
  switch (ShapeKind(shape)) {
    case kShapeOval: return OvalContains(As<RectShapeObject>(shape), p);
    case kShapeArc: return ArcContains(As<ArcShapeObject>(shape), p);
    case kShapeRoundRect: return RoundRectContains(As<RoundRectShapeObject>(shape), p);
    default: return RectContains(As<RectShapeObject>(shape), p);
  }
}

extern "C" int32_t RectShapeContains(RuntimeObject* o, double x, double y) {
  return Object2DContains(o, x, y) ? 1 : 0;
}

void RectShapeOutline(RuntimeObject* shape, ShapePointList* list) {
  const RectShapeObject* r = As<RectShapeObject>(shape);
  // PlotOval relies on this order: neighbours share a side, and points 0 and 2 are opposite
  // corners.
  double w = r->width / 2, h = r->height / 2;
  list->Clear();
  list->Append(w, h);
  list->Append(-w, h);
  list->Append(-w, -h);
  list->Append(w, -h);
  Object2DToWorld(shape, list);
}

void RoundRectShapeOutline(RuntimeObject* shape, ShapePointList* list) {
  const RoundRectShapeObject* r = As<RoundRectShapeObject>(shape);
  if (r->cornerWidth <= 0 || r->cornerHeight <= 0) return RectShapeOutline(shape, list);
  double cw, ch;
  CornerSize(r, &cw, &ch);
  int32_t s = r->segments;
  if (s < 4) {
    s = (int32_t)((cw + ch) * r->rect.base.scale * BorderFactor(&r->rect.base) * 0.2);
    if (s < 4) s = 4;
  }
  s = AtMost(s, 1024);
  // Segments per corner, rounded up: 10 requested segments give n = 3, so 12 in all, at 30 degrees
  // each.
  int32_t n = (s + 3) / 4;
  double step = kTwoPi / (4 * n), dx = (r->rect.width - cw) / 2, dy = (r->rect.height - ch) / 2;
  const ShapePoint centres[4] = {{dx, dy}, {-dx, dy}, {-dx, -dy}, {dx, -dy}};
  list->Clear();
  double angle = 0;
  for (const ShapePoint& c : centres) {
    // Each corner gets both its end points, n + 1 in all. The angle is not advanced after the last
    // one, so the next corner starts at the same angle around its own centre, and the jump between
    // the two is the straight side.
    for (int32_t j = 0; j <= n; ++j) {
      list->Append(c.x + cw / 2 * cos(angle), c.y + ch / 2 * sin(angle));
      if (j < n) angle += step;
    }
  }
  Object2DToWorld(shape, list);
}

void OvalShapeOutline(RuntimeObject* shape, ShapePointList* list) {
  const OvalShapeObject* o = As<OvalShapeObject>(shape);
  int32_t s = o->segments;
  if (s < 3) {
    s = EllipseSegments(&o->rect);
    if (s < 8) s = 8;
  }
  s = AtMost(s, 1024);
  list->Clear();
  // The first point is not repeated at the end; PlotPolygon closes the ring itself.
  for (int32_t k = 0; k < s; ++k) {
    double angle = k * kTwoPi / s;
    list->Append(o->rect.width / 2 * cos(angle), o->rect.height / 2 * sin(angle));
  }
  Object2DToWorld(shape, list);
}

void ArcShapeOutline(RuntimeObject* shape, ShapePointList* list) {
  const ArcShapeObject* a = As<ArcShapeObject>(shape);
  const RectShapeObject* r = &a->oval.rect;
  // A full turn or more sweeps the whole oval; the remainder alone would
  // leave nothing of it.
  double sweep = fabs(a->arcAngle) >= kTwoPi ? (a->arcAngle < 0 ? -kTwoPi : kTwoPi)
                                             : fmod(a->arcAngle, kTwoPi);
  // The segment setting is for a whole turn, so an arc takes its share: 64 segments and a quarter
  // turn give 16.
  int32_t s = (int32_t)(a->oval.segments * sweep / kTwoPi);
  if (s < 1) {
    s = EllipseSegments(r);
    if (s < 8) s = 8;
  }
  s = AtMost(s, 1024);
  list->Clear();
  double w = r->width, h = r->height;
  for (int32_t k = 0; k <= s; ++k) {
    double angle = a->startAngle + k * sweep / s;
    list->Append(w / 2 * cos(angle), w / 2 * sin(angle) * h / w);
  }
  // The centre is added before the transform so that it moves with the arc. It makes the filled
  // polygon a pie slice, and PlotOpenOutline leaves it out of the border.
  list->Append(0, 0);
  Object2DToWorld(shape, list);
}

void CurveShapeOutline(RuntimeObject* shape, ShapePointList* list) {
  const CurveShapeObject* c = As<CurveShapeObject>(shape);
  // Here the base position is the start point itself, not an origin, so the points do not go
  // through Object2DToWorld.
  double x0 = c->base.x, y0 = c->base.y;
  list->Clear();
  if (c->order < 1) {
    list->Append(x0, y0);
    list->Append(c->x2, c->y2);
  } else {
    int32_t s = c->segments;
    if (s < 3) {
      const ShapePoint& c1 = c->control[0];
      const ShapePoint& c2 = c->control[1];
      double e = c->order > 1 ? Squared(c2.x - c->x2, c2.y - c->y2) : Squared(c1.x - x0, c1.y - y0);
      // A rough size taken from squared distances. For a cubic from (0, 0) to (200, 0) with
      // controls (0, 100) and (200, 100) the sum is 60000, its root about 245, and at scale 1 that
      // gives 24 segments.
      double length = Squared(c1.x - x0, c1.y - y0) + Squared(c->x2 - x0, c->y2 - y0) + e;
      s = (int32_t)(sqrt(length) * c->base.scale * 0.1);
      if (s < 3) s = 3;
    }
    s = AtMost(s, 512);
    for (int32_t k = 0; k <= s; ++k) {
      ShapePoint p = CurveAt(c, (double)k / s);
      list->Append(p.x, p.y);
    }
  }
  // The midpoint lies on the chord, so it does not alter the filled area; PlotOpenOutline expects
  // this extra last point.
  list->Append((x0 + c->x2) / 2, (y0 + c->y2) / 2);
}

void FigureShapeOutline(RuntimeObject* shape, ShapePointList* list) {
  const Group2DObject* g = As<Group2DObject>(shape);
  int32_t curves = 0;
  for (uint32_t i = 0; i < g->count; ++i)
    if (ShapeKind(g->items[i]) == kShapeCurve && As<CurveShapeObject>(g->items[i])->order > 0)
      ++curves;
  // The bent curves share about 1024 segments: ten of them get 102 each. The floor of 2 keeps each
  // one bent, even if very many curves then exceed the total.
  int32_t budget = curves ? 1024 / curves : 2;
  if (budget < 2) budget = 2;
  list->Clear();
  list->growth = 64;
  ShapePoint end = {0, 0};
  bool first = true;
  for (uint32_t i = 0; i < g->count; ++i) {
    if (ShapeKind(g->items[i]) != kShapeCurve) continue;
    const CurveShapeObject* c = As<CurveShapeObject>(g->items[i]);
    // A start that meets the previous end is not added twice. Where there is a gap, the new point
    // joins the same list, so a straight edge bridges it.
    if (first || fabs(c->base.x - end.x) > 1e-12 || fabs(c->base.y - end.y) > 1e-12)
      list->Append(c->base.x, c->base.y);
    first = false;
    if (c->order < 1) {
      list->Append(c->x2, c->y2);
    } else {
      int32_t n = c->segments;
      if (n < 2 || n > budget) n = budget;
      // Counting starts at 1 because the start point is already in the list.
      for (int32_t k = 1; k <= n; ++k) {
        ShapePoint p = CurveAt(c, (double)k / n);
        list->Append(p.x, p.y);
      }
    }
    end = {c->x2, c->y2};
  }
  // A last point that falls on the first is dropped, since the polygon is closed when it is drawn.
  if (list->count > 1 && fabs((*list)[0].x - end.x) <= 1e-12 && fabs((*list)[0].y - end.y) <= 1e-12)
    list->count--;
}
