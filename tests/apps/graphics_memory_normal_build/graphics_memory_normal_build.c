/* 100,000 reads of Graphics.Pixel leave the process's memory as it was,
 * and so do 100,000 scaled DrawPicture calls. The memory is the sum of the
 * process's mappings, which only a build without the address sanitizer
 * keeps flat (the sanitizer's quarantine holds every freed block for a
 * while): the sanitizer build checks the same loops by its allocator's
 * count of live bytes instead (GraphicsMemory in the graphics unit tests). */
#include "QNMemory.h"
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));

void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
int32_t graphicsPixelGetter(void* g, int32_t x, int32_t y);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);
void RuntimeGraphicsDrawPicture(void* g, void* picture, int32_t x, int32_t y, int32_t w1,
                                int32_t h1, int32_t sx, int32_t sy, int32_t w2, int32_t h2);

static int32_t VirtualKb(void) {
  char buffer[8192];
  return QNVirtualKb(buffer, sizeof buffer);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* p = newPicture(100, 50, 32);
  void* g = pictureGraphicsGetter(p, 0);

  int32_t sum = 0;
  for (int i = 0; i < 1000; ++i) sum += graphicsPixelGetter(g, i % 100, 3) & 1;
  int32_t before = VirtualKb();
  for (int i = 0; i < 100000; ++i) sum += graphicsPixelGetter(g, i % 100, i % 50) & 1;
  int32_t grown = VirtualKb() - before;
  lib_printf("100000 Pixel reads: memory grew by under 1 MB: %s\n", grown < 1024 ? "yes" : "no");

  void* small = newPicture(50, 50, 32);
  void* sg = pictureGraphicsGetter(small, 0);
  graphicsForeColorSetter(sg, 0, 0xFF0000);
  RuntimeGraphicsFillRect(sg, 0, 0, 50, 50);
  for (int i = 0; i < 1000; ++i) RuntimeGraphicsDrawPicture(g, small, 0, 0, 20, 20, 0, 0, 10, 10);
  before = VirtualKb();
  for (int i = 0; i < 100000; ++i)
    RuntimeGraphicsDrawPicture(g, small, i % 80, 0, 20, 20, 0, 0, 10, 10);
  grown = VirtualKb() - before;
  lib_printf("100000 scaled DrawPicture calls: memory grew by under 1 MB: %s\n",
             grown < 1024 ? "yes" : "no");
  RuntimeUnlockObject(sg);
  RuntimeUnlockObject(small);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(p);
  lib_printf("done\n");
  RuntimeExit();
}
