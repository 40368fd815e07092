/* A window of the class library and its first painting, for the start-up
 * benchmark (bench/startup.py): a Window subclass of 240 x 100 with a push
 * button ("OK" at 20,20, 80 x 26) and a static text ("Hello" at 120,24,
 * 100 x 20). Its Paint handler, called as the window handles its first
 * expose, prints "first paint" and closes the window; the main loop then
 * quits, as no window of the application is open. The bare GTK 2 program
 * it is measured against (bench/StartupGtkWindow.c) has the same widgets. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

static void *gWindow, *gButton, *gText;
static int gPainted;

static void Paint(void* self, void* g) {
  if (gPainted++) return;
  lib_printf("first paint\n");
  lib_fflush(0);
  RuntimeCloseWindow(self);
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("PushButton"))));
  QNPropertyBounds(&p, 20, 20, 80, 26);
  QNPropertyString(&p, "Caption", "OK");
  gButton = QNPropertiesAddTo(&p, self, QN_STRING("OK"));
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("StaticText"))));
  QNPropertyBounds(&p, 120, 24, 100, 20);
  QNPropertyString(&p, "Text", "Hello");
  gText = QNPropertiesAddTo(&p, self, QN_STRING("Hello"));
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("First Paint"));
  QNSetIntProperty(self, "Width", 240);
  QNSetIntProperty(self, "Height", 100);
  QNSetIntProperty(self, "Visible", 1);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeRegisterAppObject(0);
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(QN_STRING("Window")), QN_STRING("PaintWindow"));
  QNSetEventHandler(c, "Layout", (void*)Layout);
  QNSetEventHandler(c, "CreateControls", (void*)CreateControls);
  QNSetEventHandler(c, "Paint", (void*)Paint);
  gWindow = RuntimeNewObject(c);
  WindowDefaultConstructor(gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gButton);
  RuntimeUnlockObject(gText);
  RuntimeUnlockObject(gWindow);
  RuntimeExit();
}
