// The Line control's geometry: which presses are on the line, and the
// squares a thick line is drawn with.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "controls/shapes/ShapeGeometry.h"

namespace {

struct HitCase {
  int32_t x1, y1, x2, y2, x, y;
  int32_t distance;
  bool hit;
};

TEST(LineGeometry, APressCountsUpToFivePixelsFromTheLine) {
  const HitCase cases[] = {
      // A slope of 3 in 4 from 240,120: 5 pixels across is on it, 6 off.
      {240, 120, 340, 195, 280, 150, 0, true},
      {240, 120, 340, 195, 277, 154, 25, true},
      {240, 120, 340, 195, 278, 156, 36, false},
      // Horizontal and vertical lines, beyond their end points too (the
      // distance is to the line through them).
      {0, 10, 50, 10, 20, 15, 25, true},
      {0, 10, 50, 10, 70, 16, 36, false},
      {10, 0, 10, 50, 4, 60, 36, false},
      // End points that coincide: the distance to that point, not a
      // division by zero that would put every press on the line.
      {50, 50, 50, 50, 50, 50, 0, true},
      {50, 50, 50, 50, 53, 54, 25, true},
      {50, 50, 50, 50, 56, 50, 36, false},
      {50, 50, 50, 50, 250, 350, 130000, false},
      // Far points stay far, whatever their size.
      {-32768, -32768, 32767, 32767, 32767, -32768, 2147418112, false},
      {0, 0, 1, 0, 0, 2000000, 2147483647, false},  // beyond 32 bits: held
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2
                                    << " press " << c.x << "," << c.y);
    EXPECT_EQ(c.distance, LineHitDistance(c.x1, c.y1, c.x2, c.y2, c.x, c.y));
    EXPECT_EQ(c.hit, LineHit(c.x1, c.y1, c.x2, c.y2, c.x, c.y));
  }
}

struct SquareCase {
  int32_t x1, y1, x2, y2;
  size_t count;
};

// Every walk ends at the second end point, one square a row along a sloped
// line: a steep line (less than one pixel across a row) included, which a
// walk by whole steps across would never finish.
TEST(LineGeometry, AThickLineIsDrawnWithASquareARowAndEndsAtItsEndPoint) {
  const SquareCase cases[] = {
      {10, 0, 12, 100, 101},   // steep, down
      {10, 100, 12, 0, 101},   // steep, up
      {0, 0, 100, 4, 5},       // shallow: x moves 25 a row
      {0, 0, 7, 3, 4},         // x truncated toward zero
      {5, 20, 5, 10, 11},      // vertical, from the lower end
      {0, 7, 9, 7, 10},        // horizontal: a square per x
      {3, 3, 3, 3, 1},         // one point
  };
  for (const SquareCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    std::vector<QN::Point> squares;
    LineSquares(c.x1, c.y1, c.x2, c.y2, &squares);
    ASSERT_EQ(c.count, squares.size());
    EXPECT_EQ(c.x1, squares.front().h);
    EXPECT_EQ(c.y1, squares.front().v);
    EXPECT_EQ(c.x2, squares.back().h);
    EXPECT_EQ(c.y2, squares.back().v);
    for (size_t i = 1; i < squares.size(); ++i) {
      EXPECT_GE(squares[i].h, squares[i - 1].h);
      if (c.y1 != c.y2) EXPECT_EQ(1, abs(squares[i].v - squares[i - 1].v));
    }
  }
  std::vector<QN::Point> squares;
  LineSquares(0, 0, 7, 3, &squares);
  EXPECT_EQ(2, squares[1].h);  // 7 * 1 / 3
  EXPECT_EQ(4, squares[2].h);  // 7 * 2 / 3
}

}  // namespace
