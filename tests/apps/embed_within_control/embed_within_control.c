/* A ContainerControl embedded within a control that stands in a window
 * embedded in another: its place is given relative to that control, so it
 * stands at the control's place plus the offset, in the control's window
 * and (through that window's own place) in the top-level window. */
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void EmbedWithin(void* window, void* host, int32_t left, int32_t top, int32_t width,
                 int32_t height);
void EmbedWithinControl(void* window, void* control, int32_t left, int32_t top, int32_t width,
                        int32_t height);

static RuntimeClass* gTestControl;
static void* gA;

static void Report(const char* name, void* window, void* control) {
  ControlObject* f = (ControlObject*)control;
  lib_printf("%s: Left %d Top %d, its control's fields %d,%d\n", name,
             QNGetIntProperty(window, "Left"), QNGetIntProperty(window, "Top"), f->bounds.left,
             f->bounds.top);
}

static void HostLayout(void* self) {
  QNSizeWindow(self, 400, 300);
  QNSetIntProperty(self, "Visible", 1);
}
static void NoControls(void* self) {}

static void PanelLayout(void* self) {
  QNSizeWindow(self, 200, 150);
  QNSetIntProperty(self, "Visible", 1);
}
static void PanelControls(void* self) {
  gA = QNNewControl(gTestControl, 10, 20, 60, 60, 1);
  WindowAddControl(self, QN_STRING("A"), gA);
}

static void SmallLayout(void* self) {
  QNSizeWindow(self, 30, 20);
  QNSetIntProperty(self, "Visible", 1);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* window = RuntimeLookupClass(QN_STRING("Window"));
  RuntimeClass* container = RuntimeLookupClass(QN_STRING("ContainerControl"));
  RuntimeClass* player = RuntimeLookupClass(QN_STRING("MoviePlayer"));
  if (!window || !container || !player) {
    lib_printf("a class is missing\n");
    return;
  }
  RuntimeRegisterAppObject(0);
  gTestControl = QNSubclass(player, QN_STRING("TestControl"));

  void* host = RuntimeNewObject(
      QNWindowSubclass(window, QN_STRING("Host"), (void*)HostLayout, (void*)NoControls, 0));
  WindowDefaultConstructor(host);
  void* panel = RuntimeNewObject(QNWindowSubclass(container, QN_STRING("Panel"),
                                                  (void*)PanelLayout, (void*)PanelControls, 0));
  void* small = RuntimeNewObject(
      QNWindowSubclass(container, QN_STRING("Small"), (void*)SmallLayout, (void*)NoControls, 0));
  void* smallControl = QNGetObjectProperty(small, "_Control");

  EmbedWithin(panel, host, 100, 50, -1, -1);
  /* In the top-level window A stands at 110,70. */
  EmbedWithinControl(small, gA, 3, 4, -1, -1);
  Report("within A at 3,4", small, smallControl);
  lib_fflush(0);

  RuntimeUnlockObject(smallControl);
  RuntimeCloseWindow(host);
  RuntimeUnlockObject(small);
  RuntimeUnlockObject(panel);
  RuntimeUnlockObject(host);
  QNSay("done");
  RuntimeExit();
}
