// The geometry of the Line control, apart from any pane so that it can be
// checked on its own: whether a press is on the line, and the squares a
// thick line is drawn with.
#pragma once
#include <stdint.h>

#include <vector>

#include "support/memory/Toolbox.h"

// The squared distance of the point from the line through the two end
// points, truncated to an integer (and held within the 32-bit range); from
// the end point itself when the two coincide, so that a line of one point
// is hit around that point.
int32_t LineHitDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y);
// A press counts as on the line up to this squared distance (5 pixels,
// not 6).
enum : int32_t { kLineHitLimit = 35 };
inline bool LineHit(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y) {
  return LineHitDistance(x1, y1, x2, y2, x, y) <= kLineHitLimit;
}

// The top-left corners of the width-by-width squares that draw a thick
// line from (x1, y1) to (x2, y2), x1 <= x2: one for each x along a
// horizontal line, one for each y along a vertical one, and along a
// sloped line one for each row from y1 to y2 (|y2 - y1| + 1 squares), x
// moving from x1 to x2 in proportion, truncated toward zero. The walk
// always ends, however steep or shallow the line.
void LineSquares(int32_t x1, int32_t y1, int32_t x2, int32_t y2, std::vector<QN::Point>* out);
