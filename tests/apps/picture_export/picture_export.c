/* A composed picture exported as compiled code does it: exportPicture asks
 * for a file with the save dialog and writes the picture there. QN_EXPORT
 * says what the application does; the driver
 * (tests/e2e/test_picture_export.py) answers the dialog with the keyboard:
 *   picture  exports a 40 x 30 picture whose every pixel differs from its
 *            neighbours (a gradient with a filled rectangle over it), prints
 *            the answer, and when a file was written, opens it as a picture
 *            and counts the pixels that differ from those exported;
 *   nil      exports nil. */
#include "QNRuntime.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));
QN_LIBC(int, strcmp, (const char*, const char*));

void* newPicture(int32_t width, int32_t height, int32_t depth);
void* pictureGraphicsGetter(void* picture, int32_t parameter);
void* pictureRGBSurfaceGetter(void* picture, int32_t parameter);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);
int32_t rgbSurfaceGetPixel(void* s, int32_t x, int32_t y);
void rgbSurfaceSetPixel(void* s, int32_t x, int32_t y, int32_t colour);
int32_t exportPicture(void* picture);
void* FolderItemFromPath(const char* path);
void* FolderItemOpenImage(void* item);
const QNString* stringGetter(void* o, int32_t offset);

enum { kWidth = 40, kHeight = 30 };

static void ExportNil(void* unused) { exportPicture(0); }

static void* Composed(void) {
  void* p = newPicture(kWidth, kHeight, 32);
  void* s = pictureRGBSurfaceGetter(p, 0);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x)
      rgbSurfaceSetPixel(s, x, y, (x * 6) << 16 | (y * 8) << 8 | (x + y) * 3);
  void* g = pictureGraphicsGetter(p, 0);
  graphicsForeColorSetter(g, 0, 0x123456);
  RuntimeGraphicsFillRect(g, 5, 5, 10, 4);
  RuntimeUnlockObject(g);
  RuntimeUnlockObject(s);
  return p;
}

/* Opens the file as a picture and compares it with the exported one. */
static void ReadBack(void* exported, const char* path) {
  void* item = FolderItemFromPath(path);
  void* back = item ? FolderItemOpenImage(item) : 0;
  if (!back) {
    lib_printf("read back: nothing\n");
  } else {
    void* a = pictureRGBSurfaceGetter(exported, 0);
    void* b = pictureRGBSurfaceGetter(back, 0);
    int32_t differing = 0;
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        differing += rgbSurfaceGetPixel(a, x, y) != rgbSurfaceGetPixel(b, x, y);
    lib_printf("read back %dx%d, differing pixels %d\n", QNGetIntProperty(back, "Width"),
               QNGetIntProperty(back, "Height"), differing);
    RuntimeUnlockObject(b);
    RuntimeUnlockObject(a);
    RuntimeUnlockObject(back);
  }
  RuntimeUnlockObject(item);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  const char* mode = lib_getenv("QN_EXPORT");
  if (mode && !lib_strcmp(mode, "nil")) {
    void* e = TryCall(ExportNil, 0);
    lib_printf("exporting nil: %s\n",
               e ? QN_TEXT(((RuntimeObject*)e)->runtimeClass->className) : "no exception");
    RuntimeUnlockObject(e);
  } else {
    void* p = Composed();
    int32_t written = exportPicture(p);
    lib_printf("exported %d\n", written);
    const char* path = lib_getenv("QN_EXPORT_PATH");
    if (written && path) ReadBack(p, path);
    RuntimeUnlockObject(p);
  }
  lib_fflush(0);
  RuntimeExit();
}
