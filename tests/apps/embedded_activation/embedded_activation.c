/* An embedded window follows its host window: a host with a ContainerControl
 * embedded at 20,20 (150 by 100, locked to the host's right and bottom
 * edges) and a second window beside it. The embedded window hears Activate
 * and Deactivate when its host does (the user clicks the other window and
 * back), Resizing while the user resizes the host (its pane grows with
 * the host) and Resized once the host has its new size; each window prints
 * whether the embedded window is active when a key reaches it. Its control takes
 * no keyboard, so keys typed into the host reach the embedded window's
 * KeyDown through the host's own delivery, before the host's: "p" is taken
 * by the embedded window, "q" by the host, which closes both windows.
 * embedded_activation.actions plays the user. */
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void EmbedWithin(void* window, void* host, int32_t left, int32_t top, int32_t width,
                 int32_t height);

#define SAY(...) (lib_printf(__VA_ARGS__), lib_fflush(0))

static void *gHost, *gOther, *gPanel;

static void Size(const char* who, const char* what, void* window) {
  SAY("%s %s %dx%d\n", who, what, (int)QNGetIntProperty(window, "Width"),
      (int)QNGetIntProperty(window, "Height"));
}

/* How often the window manager moves the focus while the windows appear
 * varies: the embedded window's state is printed where the user looks. */
static int gPanelActive;
static void PanelActivate(void* self) { gPanelActive = 1; }
static void PanelDeactivate(void* self) { gPanelActive = 0; }
static void PanelResizing(void* self) { Size("panel", "Resizing", self); }
static void PanelResized(void* self) { Size("panel", "Resized", self); }
static uint8_t PanelKeyDown(void* self, const QNString* key) {
  SAY("panel KeyDown %s\n", QN_TEXT(key));
  return QN_TEXT(key)[0] == 'p';
}

static void HostResized(void* self) { Size("host", "Resized", self); }
static uint8_t HostKeyDown(void* self, const QNString* key) {
  SAY("host KeyDown %s: panel active %d\n", QN_TEXT(key), gPanelActive);
  if (QN_TEXT(key)[0] != 'q') return 0;
  RuntimeCloseWindow(gOther);
  RuntimeCloseWindow(gHost);
  return 1;
}

static uint8_t OtherKeyDown(void* self, const QNString* key) {
  SAY("other KeyDown %s: panel active %d\n", QN_TEXT(key), gPanelActive);
  return 1;
}

static void HostLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Activation Host"), 60, 80, 300, 200);
  QNSetIntProperty(self, "Resizeable", 1);
  QNSetIntProperty(self, "Visible", 1);
}
static void HostOpen(void* self) {
  EmbedWithin(gPanel, self, 20, 20, -1, -1);
  Size("panel", "embedded", gPanel);
}

static void OtherLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Other"), 500, 80, 200, 120);
  QNSetIntProperty(self, "Visible", 1);
}

static void PanelLayout(void* self) {
  QNSetIntProperty(self, "Visible", 1);
  QNSizeWindow(self, 150, 100);
  QNSetIntProperty(self, "LockLeft", 1);
  QNSetIntProperty(self, "LockTop", 1);
  QNSetIntProperty(self, "LockRight", 1);
  QNSetIntProperty(self, "LockBottom", 1);
  /* Its background shows where it stands on the screen. */
  QNSetIntProperty(self, "BackColor", 0x3060C0);
  QNSetIntProperty(self, "HasBackColor", 1);
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* panel = QNSubclass(RuntimeLookupClass(QN_STRING("ContainerControl")),
                                   QN_STRING("FollowingPanel"));
  QNSetEventHandler(panel, "Layout", (void*)PanelLayout);
  QNSetEventHandler(panel, "Activate", (void*)PanelActivate);
  QNSetEventHandler(panel, "Deactivate", (void*)PanelDeactivate);
  QNSetEventHandler(panel, "Resizing", (void*)PanelResizing);
  QNSetEventHandler(panel, "Resized", (void*)PanelResized);
  QNSetEventHandler(panel, "KeyDown", (void*)PanelKeyDown);
  gPanel = RuntimeNewObject(panel);
  RuntimeClass* other = QNWindowClass(QN_STRING("Other"), (void*)OtherLayout, 0, 0);
  QNSetEventHandler(other, "KeyDown", (void*)OtherKeyDown);
  QNOpenWindow(other, &gOther);
  RuntimeClass* host = QNWindowClass(QN_STRING("Host"), (void*)HostLayout, 0, (void*)HostOpen);
  QNSetEventHandler(host, "Resized", (void*)HostResized);
  QNSetEventHandler(host, "KeyDown", (void*)HostKeyDown);
  QNOpenWindow(host, &gHost);
  RuntimeRun();
  RuntimeUnlockObject(gPanel);
  RuntimeUnlockObject(gHost);
  RuntimeUnlockObject(gOther);
  SAY("ended\n");
  RuntimeExit();
}
