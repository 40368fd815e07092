/* The pointer over a control: a window with one control of its own class
 * (a MoviePlayer subclass) prints the control's MouseEnter, MouseMove
 * (relative to the control) and MouseExit; the exit closes the window and
 * the application ends. control_mouse.actions moves the pointer. */
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

static RuntimeClass* gControlClass;
static void *gWindow, *gControl;

static void Enter(void* self) { QNSay("enter"); }
static void Move(void* self, int32_t x, int32_t y) {
  lib_printf("move %d,%d\n", x, y);
  lib_fflush(0);
}
static void Exit(void* self) {
  QNSay("exit");
  RuntimeCloseWindow(gWindow);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Control Mouse"), 100, 100, 200, 150);
  QNSetIntProperty(self, "Visible", 1);
}

static void CreateControls(void* self) {
  gControl = QNNewControl(gControlClass, 20, 20, 100, 60, 1);
  WindowAddControl(self, QN_STRING("Target"), gControl);
}

static void Open(void* self) { QNSay("ready"); }

void AppMain(void) {
  QNStartApp();
  gControlClass = QNSubclass(RuntimeLookupClass(QN_STRING("MoviePlayer")),
                             QN_STRING("PointerControl"));
  QNSetEventHandler(gControlClass, "MouseEnter", (void*)Enter);
  QNSetEventHandler(gControlClass, "MouseMove", (void*)Move);
  QNSetEventHandler(gControlClass, "MouseExit", (void*)Exit);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("MouseWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gControl);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
