/* Pictures from the image's 'BMP ' resources: for each id from 128 to 135
 * the application prints the picture's Width and Height, or nil when the
 * runtime made no picture (no resource, or data that is not a readable
 * BMP). The end-to-end test links it with good and damaged bitmaps. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));

void* RuntimeGetBitmapFromResourceManager(uint16_t id);

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  for (uint16_t id = 128; id < 136; ++id) {
    void* picture = RuntimeGetBitmapFromResourceManager(id);
    if (!picture) {
      lib_printf("BMP %d: nil\n", id);
      continue;
    }
    lib_printf("BMP %d: %dx%d\n", id, QNGetIntProperty(picture, "Width"),
               QNGetIntProperty(picture, "Height"));
    RuntimeUnlockObject(picture);
  }
  RuntimeExit();
}
