/* The sample application: a window with a title and a picture (the
 * image's 'BMP ' resource 128, window_sample.bmp, as the window's
 * Backdrop) on a coloured background. It prints "window shown" once the
 * window is on the screen, closes it after a few seconds, and ends when no
 * window is left. scripts/sample.sh runs it. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void RuntimeRegisterAppObject(void* app);
void* getAppObject(void);
void WindowDefaultConstructor(void* window);
void RuntimeCloseWindow(void* window);
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void windowBackdropSetter(void* window, int32_t parameter, void* picture);
void* RuntimeGetBitmapFromResourceManager(uint16_t id);

static RuntimeClass* gTimer;
static void* gWindow;

static void* StartTimer(const QNString* name, void (*action)(void*), int32_t period) {
  RuntimeClass* c = QNSubclass(gTimer, name);
  QNSetEventHandler(c, "Action", (void*)action);
  void* timer = RuntimeNewObject(c);
  QNSetIntProperty(timer, "Period", period);
  QNSetIntProperty(timer, "Mode", 1);
  return timer;
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("apprunner sample"));
  QNSetIntProperty(self, "Width", 360);
  QNSetIntProperty(self, "Height", 240);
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
  lib_printf("window shown\n");
  lib_fflush(0);
  StartTimer(QN_STRING("CloseTimer"), Close, 4000);
}

static void Open(void* self) { StartTimer(QN_STRING("ShownTimer"), Shown, 1000); }

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gTimer = RuntimeLookupClass(QN_STRING("Timer"));
  RuntimeRegisterAppObject(0);
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(QN_STRING("Window")), QN_STRING("SampleWindow"));
  QNSetEventHandler(c, "Layout", (void*)Layout);
  QNSetEventHandler(c, "Open", (void*)Open);
  gWindow = RuntimeNewObject(c);
  WindowDefaultConstructor(gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gWindow);
  RuntimeExit();
}
