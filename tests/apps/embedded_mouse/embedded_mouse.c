/* The pointer over an embedded window: a window with a ContainerControl
 * embedded at 50,40 prints the embedded window's MouseMove, MouseDown and
 * MouseUp, each in the embedded window's own coordinates; its MouseDown
 * takes the click, and the MouseUp closes the host window, which ends the
 * application. embedded_mouse.actions moves the pointer and clicks. */
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void EmbedWithin(void* window, void* host, int32_t left, int32_t top, int32_t width,
                 int32_t height);

static RuntimeClass* gControlClass;
static void *gHost, *gPanel, *gControl;

static void Report(const char* what, int32_t x, int32_t y) {
  lib_printf("%s %d,%d\n", what, x, y);
  lib_fflush(0);
}
static void Move(void* self, int32_t x, int32_t y) { Report("move", x, y); }
static uint8_t Down(void* self, int32_t x, int32_t y) {
  Report("down", x, y);
  return 1;
}
static void Up(void* self, int32_t x, int32_t y) {
  Report("up", x, y);
  RuntimeCloseWindow(gHost);
}

static void HostLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Embedded Mouse"), 100, 100, 300, 200);
  QNSetIntProperty(self, "Visible", 1);
}
static void HostOpen(void* self) {
  EmbedWithin(gPanel, self, 50, 40, -1, -1);
  QNSay("ready");
}

static void PanelLayout(void* self) {
  QNSetIntProperty(self, "Visible", 1);
  QNSizeWindow(self, 150, 100);
}
static void PanelControls(void* self) {
  gControl = QNNewControl(gControlClass, 10, 10, 30, 30, 1);
  WindowAddControl(self, QN_STRING("Target"), gControl);
}

void AppMain(void) {
  QNStartApp();
  gControlClass = QNSubclass(RuntimeLookupClass(QN_STRING("MoviePlayer")),
                             QN_STRING("PanelControl"));
  RuntimeClass* panel = QNSubclass(RuntimeLookupClass(QN_STRING("ContainerControl")),
                                   QN_STRING("MousePanel"));
  QNSetEventHandler(panel, "Layout", (void*)PanelLayout);
  QNSetEventHandler(panel, "CreateControls", (void*)PanelControls);
  QNSetEventHandler(panel, "MouseMove", (void*)Move);
  QNSetEventHandler(panel, "MouseDown", (void*)Down);
  QNSetEventHandler(panel, "MouseUp", (void*)Up);
  gPanel = RuntimeNewObject(panel);
  RuntimeClass* host = QNWindowClass(QN_STRING("Host"), (void*)HostLayout, 0, (void*)HostOpen);
  QNOpenWindow(host, &gHost);
  RuntimeRun();
  RuntimeUnlockObject(gControl);
  RuntimeUnlockObject(gPanel);
  RuntimeUnlockObject(gHost);
  QNSay("ended");
  RuntimeExit();
}
