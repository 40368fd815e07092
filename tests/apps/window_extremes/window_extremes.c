/* Positions and sizes far beyond what the display takes, given to an open
 * window and to a push button on it, as compiled code sets them: each is
 * pinned to what X accepts (16-bit sides, sizes up to 32767), reads back
 * as applied, and the application goes on running while the window
 * manager and GTK carry the change out. One line per case. */
#include "QNControls.h"
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
void RuntimeDoEvents(int32_t ignored, int32_t ms);
void RuntimeControlMove(void* control, int32_t left, int32_t top, int32_t width, int32_t height);
void WindowMove(void* window, int32_t left, int32_t top, int32_t width, int32_t height);

static void* gButton;

static void Layout(void* self) {
  QNSizeWindow(self, 200, 100);
  QNSetIntProperty(self, "Visible", 1);
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, RuntimeNewObject(RuntimeLookupClass(QN_STRING("PushButton"))));
  QNPropertyBounds(&p, 10, 10, 80, 30);
  QNPropertyString(&p, "Caption", "Probe");
  gButton = QNPropertiesAddTo(&p, self, QN_STRING("Probe"));
}

/* Lets GTK, X and the window manager carry out what was set. */
static void Settle(void) {
  for (int i = 0; i < 10; ++i) RuntimeDoEvents(0, 30);
}

static void Show(const char* what, const char* name, int32_t value, void* object) {
  lib_printf("%s %s = %d: Left %d Top %d Width %d Height %d\n", what, name, value,
             QNGetIntProperty(object, "Left"), QNGetIntProperty(object, "Top"),
             QNGetIntProperty(object, "Width"), QNGetIntProperty(object, "Height"));
  lib_fflush(0);
}

static const struct {
  const char* name;
  int32_t value;
} kCases[] = {
    {"Width", 32768},   {"Height", 32768},      {"Width", 65536},
    {"Width", 100000},  {"Height", 2147483647}, {"Left", 40000},
    {"Top", -40000},    {"Left", 2147483647},   {"Top", -2147483647 - 1},
    {"Width", -100000},
};

static void Set(void* object, int32_t left, int32_t top, int32_t width, int32_t height) {
  QNSetIntProperty(object, "Left", left);
  QNSetIntProperty(object, "Top", top);
  QNSetIntProperty(object, "Width", width);
  QNSetIntProperty(object, "Height", height);
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* c = QNWindowClass(QN_STRING("Extremes"), (void*)Layout, (void*)CreateControls, 0);
  void* w = QNOpenWindow(c, 0);
  Settle();
  for (unsigned i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    Set(w, 10, 50, 200, 100);
    QNSetIntProperty(w, kCases[i].name, kCases[i].value);
    Show("window", kCases[i].name, kCases[i].value, w);
    Settle();
  }
  Set(w, 10, 50, 200, 100);
  WindowMove(w, 100000, -100000, 100000, 100000);
  Show("window", "Move", 100000, w);
  Settle();
  Set(w, 10, 50, 300, 200);
  Settle();
  for (unsigned i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    Set(gButton, 10, 10, 80, 30);
    QNSetIntProperty(gButton, kCases[i].name, kCases[i].value);
    Show("button", kCases[i].name, kCases[i].value, gButton);
    Settle();
  }
  Set(gButton, 10, 10, 80, 30);
  RuntimeControlMove(gButton, 40000, -40000, 100000, 100000);
  Show("button", "Move", 40000, gButton);
  Settle();
  lib_printf("still running\n");
  RuntimeCloseWindow(w);
  RuntimeUnlockObject(gButton);
  RuntimeUnlockObject(w);
  RuntimeExit();
}
