// A quarter turn of a 2000 x 2000 picture against gdk_pixbuf_rotate_simple
// on the same pixels:
//   rotate_quarter        RotateBuffer on the pixels in memory against
//                         gdk_pixbuf_rotate_simple of a pixbuf holding them
//                         (which makes its result in a new pixbuf, as the
//                         rotation writes into a buffer of its own);
//   pixmap_rotate_quarter PixMapRotate from one off-screen pane into
//                         another against what a careful GDK caller does
//                         for the same: the source pixmap read into a
//                         pixbuf, rotate_simple, the result drawn onto the
//                         destination pixmap, and a round trip to the X
//                         server on both sides.
// The results of both sides are compared pixel for pixel (they must agree)
// and folded into a checksum that is printed, so nothing is optimised away.
//
// Needs a display: xvfb-run -a build/bench/bench_rotate [rounds]
#include <gtk/gtk.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "BenchClock.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/port/PixMapRotate.h"

namespace {

constexpr int kSide = 2000;

void Sync() { gdk_display_sync(gdk_display_get_default()); }

void Report(const char* name, double ours, double peer) {
  printf("%-22s ours %8.2f ms   gdk_pixbuf_rotate_simple %8.2f ms\n", name, ours * 1e3,
         peer * 1e3);
  printf("ratio %s %.2f\n", name, ours / peer);
}

// An opaque test pattern, different at every pixel.
void FillPattern(GdkPixbuf* p) {
  guchar* bytes = gdk_pixbuf_get_pixels(p);
  int stride = gdk_pixbuf_get_rowstride(p), channels = gdk_pixbuf_get_n_channels(p);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      guchar* px = bytes + y * stride + x * channels;
      px[0] = (guchar)(x * 7 + y);
      px[1] = (guchar)(y * 5 + (x >> 3));
      px[2] = (guchar)(x ^ y);
      if (channels == 4) px[3] = 0xFF;
    }
}

// Whether the two pixbufs hold the same colours; adds them to the sum.
bool SameColours(GdkPixbuf* a, GdkPixbuf* b, unsigned long* sum) {
  const guchar* pa = gdk_pixbuf_get_pixels(a);
  const guchar* pb = gdk_pixbuf_get_pixels(b);
  int sa = gdk_pixbuf_get_rowstride(a), sb = gdk_pixbuf_get_rowstride(b);
  int ca = gdk_pixbuf_get_n_channels(a), cb = gdk_pixbuf_get_n_channels(b);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const guchar* u = pa + y * sa + x * ca;
      const guchar* v = pb + y * sb + x * cb;
      if (u[0] != v[0] || u[1] != v[1] || u[2] != v[2]) {
        fprintf(stderr, "results differ at %d,%d\n", x, y);
        return false;
      }
      *sum = *sum * 31 + u[0] + u[1] + u[2];
    }
  return true;
}

bool InMemory(int rounds, unsigned long* sum) {
  GdkPixbuf* original = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, kSide, kSide);
  FillPattern(original);
  GdkPixbuf* work = gdk_pixbuf_copy(original);
  GdkPixbuf* ours = gdk_pixbuf_copy(original);
  GdkPixbuf* theirs = gdk_pixbuf_rotate_simple(original, GDK_PIXBUF_ROTATE_CLOCKWISE);
  // The rotation uses its source as work space: each round starts from the
  // picture, copied outside the time. The two sides take turns, and the
  // best time of each counts.
  double bestOurs = 1e9, bestPeer = 1e9;
  for (int i = 0; i < rounds; ++i) {
    memcpy(gdk_pixbuf_get_pixels(work), gdk_pixbuf_get_pixels(original),
           (size_t)gdk_pixbuf_get_rowstride(original) * kSide);
    double start = BenchNow();
    RotateBuffer((uint32_t*)gdk_pixbuf_get_pixels(work), gdk_pixbuf_get_rowstride(work),
                 (uint32_t*)gdk_pixbuf_get_pixels(ours), gdk_pixbuf_get_rowstride(ours), kSide,
                 kSide, M_PI / 2, 0);
    double t = BenchNow() - start;
    if (t < bestOurs) bestOurs = t;
    g_object_unref(theirs);
    start = BenchNow();
    theirs = gdk_pixbuf_rotate_simple(original, GDK_PIXBUF_ROTATE_CLOCKWISE);
    t = BenchNow() - start;
    if (t < bestPeer) bestPeer = t;
  }
  bool same = SameColours(ours, theirs, sum);
  Report("rotate_quarter", bestOurs, bestPeer);
  g_object_unref(theirs);
  g_object_unref(ours);
  g_object_unref(work);
  g_object_unref(original);
  return same;
}

bool OnPixmaps(int rounds, unsigned long* sum) {
  GdkPixbuf* pattern = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, kSide, kSide);
  FillPattern(pattern);
  DrawablePane* source = new DrawablePane(QN::Point{0, 0}, QN::Point{kSide, kSide}, 32);
  DrawablePane* ours = new DrawablePane(QN::Point{0, 0}, QN::Point{kSide, kSide}, 32);
  DrawablePane* theirs = new DrawablePane(QN::Point{0, 0}, QN::Point{kSide, kSide}, 32);
  gdk_draw_pixbuf(source->Pixmap(), source->GetGC(), pattern, 0, 0, 0, 0, kSide, kSide,
                  GDK_RGB_DITHER_NONE, 0, 0);
  Sync();
  double bestOurs = 0, bestPeer = 0;
  BenchBestTimes(
      rounds,
      [&] {
        PixMapRotate(source, ours, M_PI / 2, 0);
        Sync();
      },
      [&] {
        GdkPixbuf* read = gdk_pixbuf_get_from_drawable(nullptr, source->Pixmap(), nullptr, 0, 0,
                                                       0, 0, kSide, kSide);
        GdkPixbuf* turned = gdk_pixbuf_rotate_simple(read, GDK_PIXBUF_ROTATE_CLOCKWISE);
        gdk_draw_pixbuf(theirs->Pixmap(), theirs->GetGC(), turned, 0, 0, 0, 0, kSide, kSide,
                        GDK_RGB_DITHER_NONE, 0, 0);
        g_object_unref(turned);
        g_object_unref(read);
        Sync();
      },
      &bestOurs, &bestPeer);
  GdkPixbuf* a =
      gdk_pixbuf_get_from_drawable(nullptr, ours->Pixmap(), nullptr, 0, 0, 0, 0, kSide, kSide);
  GdkPixbuf* b =
      gdk_pixbuf_get_from_drawable(nullptr, theirs->Pixmap(), nullptr, 0, 0, 0, 0, kSide, kSide);
  bool same = SameColours(a, b, sum);
  Report("pixmap_rotate_quarter", bestOurs, bestPeer);
  g_object_unref(a);
  g_object_unref(b);
  DrawableRelease(source);
  DrawableRelease(ours);
  DrawableRelease(theirs);
  g_object_unref(pattern);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 5;
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "bench_rotate needs a display\n");
    return 1;
  }
  unsigned long sum = 0;
  bool same = InMemory(rounds, &sum) && OnPixmaps(rounds, &sum);
  printf("checksum %lx\n", sum);
  return same ? 0 : 1;
}
