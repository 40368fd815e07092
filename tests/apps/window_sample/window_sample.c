/* The sample application: a window with a title and a picture (the
 * image's 'BMP ' resource 128, window_sample.bmp, as the window's
 * Backdrop) on a coloured background. It prints "window shown" once the
 * window is on the screen, closes it after a few seconds, and ends when no
 * window is left. scripts/sample.sh runs it. */
#include "QNWindows.h"

void windowBackdropSetter(void* window, int32_t parameter, void* picture);
void* RuntimeGetBitmapFromResourceManager(uint16_t id);

static void* gWindow;

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("apprunner sample"));
  QNSizeWindow(self, 360, 240);
  QNSetIntProperty(self, "Placement", 2); /* centred on the main screen */
  QNSetIntProperty(self, "Resizeable", 1);
  QNSetIntProperty(self, "HasBackColor", 1);
  QNSetIntProperty(self, "BackColor", 0xF0E6C8);
  void* picture = RuntimeGetBitmapFromResourceManager(128);
  windowBackdropSetter(self, 0, picture);
  if (picture) RuntimeUnlockObject(picture);
  QNSetIntProperty(self, "Visible", 1);
}

static void Close(void* timer) {
  RuntimeUnlockObject(timer);
  RuntimeCloseWindow(gWindow);
}

static void Shown(void* timer) {
  RuntimeUnlockObject(timer);
  QNSay("window shown");
  QNStartTimer(QN_STRING("CloseTimer"), Close, 4000, 1);
}

static void Open(void* self) { QNStartTimer(QN_STRING("ShownTimer"), Shown, 1000, 1); }

void AppMain(void) {
  QNStartApp();
  QNOpenWindow(QNWindowClass(QN_STRING("SampleWindow"), (void*)Layout, 0, (void*)Open), &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gWindow);
  RuntimeExit();
}
