// Polygons for the port, and the offset bands of thick borders: each edge
// moved along its normal, the band's corners where the moved edges meet.
#include <math.h>

#include "graphics/shapes/ShapePlotSupport.h"
#include "objects/core/RuntimeArray.h"

namespace {

struct Line {
  ShapePoint start, direction;
  ShapePoint End() const { return {start.x + direction.x, start.y + direction.y}; }
};

Line Segment(const ShapePoint& a, const ShapePoint& b) {
  return Line{a, {b.x - a.x, b.y - a.y}};
}

// The segment a to b moved by d along (dy, -dx) / length.
Line OffsetSegment(const ShapePoint& a, const ShapePoint& b, double d) {
  double dx = b.x - a.x, dy = b.y - a.y, length = sqrt(dx * dx + dy * dy);
  double nx = length > 0 ? dy / length * d : 0, ny = length > 0 ? -dx / length * d : 0;
  return Line{{a.x + nx, a.y + ny}, {dx, dy}};
}

// Where the two lines cross; parallel lines give the end of the second.
ShapePoint Meet(const Line& before, const Line& current) {
  double cross = before.direction.x * current.direction.y - before.direction.y * current.direction.x;
  if (fabs(cross) <= 1e-10) return current.End();
  double ex = current.start.x - before.start.x, ey = current.start.y - before.start.y;
  double t = (ex * current.direction.y - ey * current.direction.x) / cross;
  return {before.start.x + t * before.direction.x, before.start.y + t * before.direction.y};
}

std::vector<ShapePoint> ClosedOffset(const ShapePoint* p, uint32_t n, double d) {
  std::vector<Line> edges(n);
  for (uint32_t i = 0; i < n; ++i) edges[i] = OffsetSegment(p[i], p[(i + 1) % n], d);
  std::vector<ShapePoint> out(n);
  for (uint32_t i = 0; i < n; ++i) out[i] = Meet(edges[(i + n - 1) % n], edges[i]);
  return out;
}

// The offset of an arc's points (the centre last): the first and last
// corners lie on the radii.
std::vector<ShapePoint> ArcOffset(const ShapePoint* p, uint32_t n, double d) {
  std::vector<ShapePoint> out(n);
  Line before = Segment(p[n - 1], p[0]);
  for (uint32_t i = 0; i < n; ++i) {
    Line current = i + 2 < n ? OffsetSegment(p[i], p[i + 1], d) : Segment(p[i], p[n - 1]);
    out[i] = Meet(before, current);
    before = current;
  }
  return out;
}

// The offset of a curve's points (the chord's midpoint last): the ends
// are those of the first and last moved edges.
std::vector<ShapePoint> CurveOffset(const ShapePoint* p, uint32_t n, double d) {
  std::vector<ShapePoint> out(p, p + n);
  if (n < 3) return out;
  std::vector<Line> edges(n - 2);
  for (uint32_t i = 0; i + 2 < n; ++i) edges[i] = OffsetSegment(p[i], p[i + 1], d);
  out[0] = edges[0].start;
  for (uint32_t i = 1; i + 2 < n; ++i) out[i] = Meet(edges[i - 1], edges[i]);
  out[n - 2] = edges[n - 3].End();
  return out;
}

}  // namespace

void DrawShapePoints(Graphics* port, const ShapePoint* points, uint32_t count, bool truncate) {
  if (count == 0 || count > 0x3FFFFFFF) return;
  RuntimeArray* array = CreateArray(1, kArrayKindInt32, (int32_t)(2 * count));
  if (!array) return;
  int32_t* values = static_cast<int32_t*>(array->data);
  double half = truncate ? 0 : 0.5;
  for (uint32_t i = 0; i < count; ++i) {
    values[1 + 2 * i] = (int32_t)(points[i].x + half);
    values[2 + 2 * i] = (int32_t)(points[i].y + half);
  }
  port->DrawPolygon(array, true);
  RuntimeUnlockArray(array);
}

std::vector<ShapePoint> ClosedBand(const ShapePoint* points, uint32_t n, double h) {
  std::vector<ShapePoint> outer = ClosedOffset(points, n, h);
  std::vector<ShapePoint> inner = ClosedOffset(points, n, -h);
  std::vector<ShapePoint> band;
  band.reserve(2 * n + 2);
  band.insert(band.end(), inner.begin(), inner.end());
  band.push_back(inner[0]);
  band.push_back(outer[0]);
  for (uint32_t i = n - 1; i >= 1; --i) band.push_back(outer[i]);
  band.push_back(outer[0]);
  return band;
}

std::vector<ShapePoint> OpenBand(const ShapePoint* points, uint32_t n, double h, bool arc) {
  std::vector<ShapePoint> plus = arc ? ArcOffset(points, n, h) : CurveOffset(points, n, h);
  std::vector<ShapePoint> minus = arc ? ArcOffset(points, n, -h) : CurveOffset(points, n, -h);
  std::vector<ShapePoint> band(minus.begin(), minus.begin() + (n - 1));
  for (uint32_t i = n - 1; i-- > 0;) band.push_back(plus[i]);
  return band;
}
