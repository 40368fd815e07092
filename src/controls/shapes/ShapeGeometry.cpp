#include "controls/shapes/ShapeGeometry.h"

#include <stdlib.h>

namespace {

int32_t Truncated(double d) {
  if (d >= 2147483647.0) return 2147483647;
  return (int32_t)d;
}

QN::Point At(int64_t x, int64_t y) {
  QN::Point p;
  p.h = (int16_t)QN::PinCoordinate(x);
  p.v = (int16_t)QN::PinCoordinate(y);
  return p;
}

}  // namespace

int32_t LineHitDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y) {
  double dx = (double)x2 - x1, dy = (double)y2 - y1;
  double px = (double)x - x1, py = (double)y - y1;
  double length = dx * dx + dy * dy;
  // A line whose end points coincide is that point: no direction to
  // measure across.
  if (length == 0) return Truncated(px * px + py * py);
  double cross = py * dx - px * dy;
  return Truncated(cross * cross / length);
}

void LineSquares(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::vector<QN::Point>* out) {
  if (y1 == y2) {
    for (int64_t x = x1; x <= x2; ++x) out->push_back(At(x, y1));
    return;
  }
  int64_t steps = llabs((int64_t)y2 - y1);
  int64_t direction = y2 > y1 ? 1 : -1;
  int64_t run = (int64_t)x2 - x1;
  // One square a row; a vertical line is the run of 0.
  for (int64_t i = 0; i <= steps; ++i) out->push_back(At(x1 + run * i / steps, y1 + direction * i));
}
