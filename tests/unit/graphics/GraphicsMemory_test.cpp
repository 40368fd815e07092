// Reading pixels and drawing a picture scaled, over and over, keep no
// memory: the allocator's count of live bytes stays flat. In the sanitizer
// build that count is the sanitizer's own (a freed block waiting in its
// quarantine is no longer live), so the same check holds in both builds,
// where the size of the process's mappings only holds in the normal one.
#include <gtest/gtest.h>
#include <malloc.h>

#include <functional>

#include "GraphicsTestSupport.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RuntimeGraphics.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator statistics (its runtime defines it; the
// compiler's copy of the header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

namespace {

size_t LiveBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// The growth of the live bytes over the repetitions, after a few to warm
// the caches up.
long Growth(int repetitions, const std::function<void(int)>& once) {
  for (int i = 0; i < 1000; ++i) once(i);
  size_t before = LiveBytes();
  for (int i = 0; i < repetitions; ++i) once(i);
  return (long)LiveBytes() - (long)before;
}

TEST(GraphicsMemory, PixelReadsAndScaledDrawsKeepNoMemory) {
  REQUIRE_DISPLAY();
  RuntimeObject* target = newPicture(100, 50, 32);
  RuntimeObject* g = pictureGraphicsGetter(target, 0);
  RuntimeObject* small = newPicture(50, 50, 32);
  RuntimeObject* sg = pictureGraphicsGetter(small, 0);
  graphicsForeColorSetter(sg, 0, 0xFF0000);
  RuntimeGraphicsFillRect(sg, 0, 0, 50, 50);

  int32_t sum = 0;
  EXPECT_LT(Growth(100000, [&](int i) { sum += graphicsPixelGetter(g, i % 100, i % 50) & 1; }),
            64 * 1024)
      << "Graphics.Pixel reads";
  EXPECT_LT(Growth(100000,
                   [&](int i) {
                     RuntimeGraphicsDrawPicture(g, small, i % 80, 0, 20, 20, 0, 0, 10, 10);
                   }),
            64 * 1024)
      << "scaled DrawPicture calls";
  RuntimeUnlockObject(sg);
  RuntimeUnlockObject(small);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(target);
}

}  // namespace
