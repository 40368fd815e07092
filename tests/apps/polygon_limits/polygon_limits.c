/* Polygons of more points than one X request carries, and pixels beyond
 * 16-bit coordinates, drawn through a picture's Graphics as compiled code
 * calls them. The outline of 5,000,000 points is drawn in pieces, whole; a
 * filled polygon the server cannot take is not drawn, and the application
 * goes on; a small one still fills. Pixel at (65539, 3) is no pixel: it
 * neither paints (3, 3) nor reads it. A picture zoomed far beyond its
 * target draws only what the target shows: quickly, and at any zoom. (That
 * many reads and scaled draws leave the memory as it was:
 * graphics_memory_normal_build.c.) */
#include "QNRuntime.h"
#include "objects/core/RuntimeArray.h"

QN_LIBC(int, printf, (const char*, ...));

RuntimeArray* CreateArray(int32_t dimensions, int32_t kind, ...);
void RuntimeUnlockArray(RuntimeArray* a);
void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void* pictureRGBSurfaceGetter(void* picture, int32_t parameter);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
void graphicsDrawPolygon(void* g, RuntimeArray* points);
void graphicsFillPolygon(void* g, RuntimeArray* points);
int32_t graphicsPixelGetter(void* g, int32_t x, int32_t y);
void graphicsPixelSetter(void* g, int32_t x, int32_t y, int32_t colour);
int32_t rgbSurfaceGetPixel(void* s, int32_t x, int32_t y);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsDrawStringCondensed(void* g, const QNString* text, int32_t x, int32_t y,
                                        int32_t width, int32_t condense);
void RuntimeGraphicsDrawPicture(void* g, void* picture, int32_t x, int32_t y, int32_t w1,
                                int32_t h1, int32_t sx, int32_t sy, int32_t w2, int32_t h2);

enum { kPoints = 5000000 };

/* x1, y1, x2, y2 ... from element 1 on: the first half of the points along
 * y = 10 from x = 10 to 90, the second half along y = 40 back to 10. */
static RuntimeArray* LongOutline(void) {
  RuntimeArray* a = CreateArray(1, 0, 2 * kPoints);
  int32_t* v = (int32_t*)a->data;
  int32_t half = kPoints / 2;
  for (int32_t i = 0; i < kPoints; ++i) {
    int32_t k = i < half ? i : i - half;
    int32_t x = 10 + k * 80 / (half - 1);
    v[1 + 2 * i] = i < half ? x : 100 - x;
    v[2 + 2 * i] = i < half ? 10 : 40;
  }
  return a;
}

static RuntimeArray* Square(int32_t left, int32_t top, int32_t side) {
  RuntimeArray* a = CreateArray(1, 0, 8);
  int32_t* v = (int32_t*)a->data;
  int32_t xs[4] = {left, left + side, left + side, left};
  int32_t ys[4] = {top, top, top + side, top + side};
  for (int i = 0; i < 4; ++i) v[1 + 2 * i] = xs[i], v[2 + 2 * i] = ys[i];
  return a;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* p = newPicture(100, 50, 32);
  void* g = pictureGraphicsGetter(p, 0);
  void* s = pictureRGBSurfaceGetter(p, 0);

  RuntimeArray* outline = LongOutline();
  graphicsForeColorSetter(g, 0, 0x0000FF);
  graphicsFillPolygon(g, outline);
  lib_printf("fill of %d points: inside %06X, edge %06X\n", kPoints,
             rgbSurfaceGetPixel(s, 50, 25), rgbSurfaceGetPixel(s, 50, 10));
  graphicsForeColorSetter(g, 0, 0xFF0000);
  graphicsDrawPolygon(g, outline);
  lib_printf("outline of %d points: top %06X, right %06X, bottom %06X, closing %06X, "
             "inside %06X\n",
             kPoints, rgbSurfaceGetPixel(s, 50, 10), rgbSurfaceGetPixel(s, 90, 25),
             rgbSurfaceGetPixel(s, 50, 40), rgbSurfaceGetPixel(s, 10, 25),
             rgbSurfaceGetPixel(s, 50, 25));
  RuntimeUnlockArray(outline);

  RuntimeArray* square = Square(40, 20, 10);
  graphicsForeColorSetter(g, 0, 0x00FF00);
  graphicsFillPolygon(g, square);
  lib_printf("small fill: inside %06X\n", rgbSurfaceGetPixel(s, 45, 25));
  RuntimeUnlockArray(square);

  graphicsPixelSetter(g, 3, 3, 0x000000);
  graphicsPixelSetter(g, 65539, 3, 0xFF00FF);
  graphicsPixelSetter(g, 3, -65533, 0xFF00FF);
  lib_printf("pixel (3, 3) after Pixel(65539, 3) and Pixel(3, -65533) were set: %06X\n",
             rgbSurfaceGetPixel(s, 3, 3));
  graphicsPixelSetter(g, 3, 3, 0x123456);
  lib_printf("Pixel(3, 3) %06X, Pixel(65539, 3) %06X, Pixel(3, 2147483647) %06X\n",
             graphicsPixelGetter(g, 3, 3), graphicsPixelGetter(g, 65539, 3),
             graphicsPixelGetter(g, 3, 2147483647));

  /* Wrapped text at x = 65539 is beyond the picture: it does not land at
   * x = 3. */
  graphicsForeColorSetter(g, 0, 0xFFFFFF);
  RuntimeGraphicsFillRect(g, 0, 0, 100, 50);
  graphicsForeColorSetter(g, 0, 0x000000);
  RuntimeGraphicsDrawStringCondensed(g, QN_STRING("WWW"), 65539, 30, 60, 0);
  int32_t inked = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) inked += rgbSurfaceGetPixel(s, x, y) != 0xFFFFFF;
  RuntimeGraphicsDrawStringCondensed(g, QN_STRING("WWW"), 3, 30, 60, 0);
  int32_t near = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) near += rgbSurfaceGetPixel(s, x, y) != 0xFFFFFF;
  lib_printf("wrapped text at x = 65539 inks %d pixels; at x = 3 it inks some: %s\n", inked,
             near > 0 ? "yes" : "no");

  /* A 50 x 50 picture, red with a blue bottom-right pixel, zoomed 400 and
   * 600 times onto the 100 x 50 target. */
  void* small = newPicture(50, 50, 32);
  void* sg = pictureGraphicsGetter(small, 0);
  graphicsForeColorSetter(sg, 0, 0xFF0000);
  RuntimeGraphicsFillRect(sg, 0, 0, 50, 50);
  graphicsPixelSetter(sg, 49, 49, 0x0000FF);
  RuntimeGraphicsDrawPicture(g, small, -19900, -19950, 20000, 20000, 0, 0, 50, 50);
  lib_printf("zoomed 400 times, its far corner shown: %06X %06X\n", rgbSurfaceGetPixel(s, 10, 10),
             rgbSurfaceGetPixel(s, 99, 49));
  RuntimeGraphicsDrawPicture(g, small, 0, 0, 30000, 30000, 0, 0, 50, 50);
  lib_printf("zoomed 600 times: %06X %06X\n", rgbSurfaceGetPixel(s, 10, 10),
             rgbSurfaceGetPixel(s, 99, 49));
  RuntimeUnlockObject(sg);
  RuntimeUnlockObject(small);
  RuntimeUnlockObject(s);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
  lib_printf("done\n");
  RuntimeExit();
}
