// Rotation by shears: exact copies and quarter turns, the direction of every
// angle, transparent corners, the colour a fractional shear keeps, and the
// panes' side (their pixmaps, missing or equal panes).
#include <gtest/gtest.h>
#include <math.h>

#include <vector>

#include "../FailureCapture.h"
#include "GraphicsTestSupport.h"
#include "graphics/port/PixMapRotate.h"

namespace {

// A width x height buffer of opaque pixels, each different.
struct Buffer {
  Buffer(int32_t w, int32_t h) : width(w), height(h), pixels((size_t)w * h) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) at(x, y) = 0xFF000000u | (uint32_t)(y * 37 + x * 3) << 8 | (uint32_t)(x * 11 + y);
  }
  uint32_t& at(int32_t x, int32_t y) { return pixels[(size_t)y * width + x]; }
  int32_t stride() const { return width * 4; }
  int32_t width, height;
  std::vector<uint32_t> pixels;
};

int32_t Rotate(Buffer* source, Buffer* destination, double angle, int32_t flags) {
  return RotateBuffer(source->pixels.data(), source->stride(), destination->pixels.data(),
                      destination->stride(), source->width, source->height, angle, flags);
}

TEST(Rotate, AnglesWithinToleranceOfZeroCopyExactly) {
  for (double angle : {0.0, 2 * M_PI + 0.00005, -4 * M_PI, 0.00009}) {
    Buffer source(7, 5), destination(7, 5), original(7, 5);
    std::fill(destination.pixels.begin(), destination.pixels.end(), 0u);
    EXPECT_EQ(0, Rotate(&source, &destination, angle, kRotateClearUncovered)) << angle;
    EXPECT_EQ(original.pixels, destination.pixels) << angle;
  }
}

TEST(Rotate, QuarterTurnsAreExactRotationsOfTheSquare) {
  for (int32_t n : {6, 5}) {
    Buffer original(n, n);
    struct Case {
      double angle;
      // Where the source pixel (x, y) lands.
      int32_t (*x)(int32_t n, int32_t x, int32_t y);
      int32_t (*y)(int32_t n, int32_t x, int32_t y);
    };
    const Case cases[] = {
        {M_PI / 2, [](int32_t n, int32_t, int32_t y) { return n - 1 - y; },
         [](int32_t, int32_t x, int32_t) { return x; }},
        {-M_PI / 2, [](int32_t, int32_t, int32_t y) { return y; },
         [](int32_t n, int32_t x, int32_t) { return n - 1 - x; }},
        {M_PI, [](int32_t n, int32_t x, int32_t) { return n - 1 - x; },
         [](int32_t n, int32_t, int32_t y) { return n - 1 - y; }},
        {5 * M_PI / 2 + 0.00005, [](int32_t n, int32_t, int32_t y) { return n - 1 - y; },
         [](int32_t, int32_t x, int32_t) { return x; }},
    };
    for (const Case& c : cases) {
      Buffer source(n, n), destination(n, n);
      EXPECT_EQ(0, Rotate(&source, &destination, c.angle, 0)) << c.angle;
      for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x)
          ASSERT_EQ(original.at(x, y), destination.at(c.x(n, x, y), c.y(n, x, y)))
              << "n " << n << " angle " << c.angle << " at " << x << "," << y;
    }
  }
}

// A black dot on white, rotated: where the darkest pixel lands.
void DotLandsAt(double angle, double* x, double* y) {
  const int32_t n = 41;
  Buffer source(n, n), destination(n, n);
  std::fill(source.pixels.begin(), source.pixels.end(), 0xFFFFFFFFu);
  source.at(30, 20) = 0xFF000000u;  // 10 right of the centre
  Rotate(&source, &destination, angle, kRotateClearUncovered);
  uint32_t darkest = 0xFF;
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < n; ++i)
      if ((destination.at(i, j) & 0xFF) < darkest) {
        darkest = destination.at(i, j) & 0xFF;
        *x = i;
        *y = j;
      }
}

TEST(Rotate, EveryAngleTurnsClockwiseOnTheScreen) {
  // Angles beyond a quarter turn go the same way as those below it.
  for (double degrees : {10.0, 45.0, 80.0, 100.0, 135.0, 170.0, -30.0, -120.0, 300.0}) {
    double theta = degrees * M_PI / 180, x = -1, y = -1;
    DotLandsAt(theta, &x, &y);
    EXPECT_NEAR(20 + 10 * cos(theta), x, 1.5) << degrees;
    EXPECT_NEAR(20 + 10 * sin(theta), y, 1.5) << degrees;
  }
}

TEST(Rotate, FortyFiveDegreesLeavesTransparentWhiteCornersWhenAsked) {
  Buffer source(40, 40), destination(40, 40);
  std::fill(source.pixels.begin(), source.pixels.end(), 0xFF0000FFu);  // opaque red
  EXPECT_NE(0, Rotate(&source, &destination, M_PI / 4, kRotateClearUncovered));
  for (auto corner : {std::make_pair(0, 0), {39, 0}, {0, 39}, {39, 39}})
    EXPECT_EQ(kRotateFill, destination.at(corner.first, corner.second));
  EXPECT_EQ(0xFF0000FFu, destination.at(20, 20));
}

TEST(Rotate, FractionalShearBlendsOnlyTheEdges) {
  // A uniform grey row moved right by 2.25 pixels: inside, each pixel gives
  // its neighbour the quarter it receives; the first blends with the white
  // that leads it in, the pixel after the row is the last one's quarter and
  // three quarters of white; the two uncovered pixels are cleared.
  const int32_t w = 10;
  const uint32_t grey = 0xFF404040u, c = 0x40, quarter = (c * 16384) >> 16;
  const uint32_t white = (255u * 16384) >> 16;
  uint32_t row[w], out[w];
  for (int32_t x = 0; x < w; ++x) row[x] = grey;
  // height 1: the only row's displacement is -0.5 * factor.
  EXPECT_EQ(1, ShearRows(row, w * 4, out, w * 4, w, 1, -4.5, kRotateClearUncovered));
  EXPECT_EQ(kRotateFill, out[0]);
  EXPECT_EQ(kRotateFill, out[1]);
  uint32_t first = c - quarter + white;
  EXPECT_EQ(0xFF000000u | first << 16 | first << 8 | first, out[2]);
  for (int32_t x = 3; x < w; ++x) EXPECT_EQ(grey, out[x]) << x;
  // Moved left instead, the pixel after the row lands inside it.
  ShearRows(row, w * 4, out, w * 4, w, 1, 4.5, kRotateClearUncovered);  // -2.25: 3 left, 0.75 on
  uint32_t give = (c * 49152) >> 16, after = give + 255 - ((255u * 49152) >> 16);
  EXPECT_EQ(grey, out[5]);
  EXPECT_EQ(after, out[7] & 0xFF);
  EXPECT_EQ(kRotateFill, out[8]);
  EXPECT_EQ(kRotateFill, out[9]);
}

TEST(Rotate, CopyPixelRowsKeepsToTheShorterStride) {
  uint32_t wide[2][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  uint32_t narrow[2][3] = {{0, 0, 0}, {0, 0, 0}};
  CopyPixelRows(&wide[0][0], 16, &narrow[0][0], 12, 2);
  EXPECT_EQ(1u, narrow[0][0]);
  EXPECT_EQ(3u, narrow[0][2]);
  EXPECT_EQ(5u, narrow[1][0]);
  EXPECT_EQ(7u, narrow[1][2]);
}

TEST(PixMapRotate, MissingOrEqualPanesAreReported) {
  REQUIRE_DISPLAY();
  DrawablePane* pane = NewPane(8, 8);
  FailureCapture failures;
  EXPECT_EQ(0, PixMapRotate(nullptr, pane, 1.0, 0));
  EXPECT_EQ(0, PixMapRotate(pane, pane, 1.0, 0));
  EXPECT_EQ(2, failures.Count("srcDP and dstDP and srcDP != dstDP"));
  DrawableRelease(pane);
}

TEST(PixMapRotate, QuarterTurnOfAPaneReachesTheDestinationPixmap) {
  REQUIRE_DISPLAY();
  DrawablePane* source = NewPane(20, 20);
  DrawablePane* destination = NewPane(20, 20);
  GdkGC* gc = gdk_gc_new(source->Pixmap());
  GdkColor red = {0, 0xFFFF, 0, 0};
  gdk_gc_set_rgb_fg_color(gc, &red);
  gdk_draw_rectangle(source->Pixmap(), gc, TRUE, 0, 0, 5, 2);  // top left, wide
  g_object_unref(gc);
  EXPECT_EQ(0, PixMapRotate(source, destination, M_PI / 2, kRotateClearUncovered));
  Pixels out(destination);
  // Clockwise: the wide bar at the top left stands at the top right.
  EXPECT_EQ(0xFF0000u, out.at(19, 0));
  EXPECT_EQ(0xFF0000u, out.at(18, 4));
  EXPECT_EQ(0xFFFFFFu, out.at(17, 0));
  EXPECT_EQ(0xFFFFFFu, out.at(0, 0));
  // The source still reads its own pixels (its cached copy was work space).
  EXPECT_EQ(0xFF0000u, Pixels(source).at(4, 1));
  DrawableRelease(source);
  DrawableRelease(destination);
}

}  // namespace
