/* A window whose drawing is done by the test plug-in its image carries:
 * the window's Paint hands its Graphics object to the plug-in's global
 * method PluginPaint, which draws a band through the dialect's FillRect in
 * a colour it set through the plug-in style, and pictures it builds from
 * buffers of each pixel layout. The window holds the plug-in's control
 * PluginPad ("Pad"), which draws itself, counts clicks and reports the wheel
 * over it and the menu-enabling pass. Open asks the plug-in to report what
 * the runtime tells it of itself and of the pad. The wheel outside the pad
 * reaches the window. A click in the window outside the pad runs the
 * menu-enabling pass and closes the window, and the application ends.
 * The end-to-end test probes the screenshot. */
#include "QNWindows.h"

void* RuntimeLookupPluginEntrypoint(const QNString* name);
void enableMenuItems(void);

static void (*gPaint)(void*);
static void (*gQueries)(void);
static void (*gPadCheck)(void*, void*);
static void* gPad;

static void PadLayout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("Plug-in Pad"));
  QNSizeWindow(self, 220, 160);
  QNSetIntProperty(self, "HasBackColor", 1);
  QNSetIntProperty(self, "BackColor", 0xFFFFFF);
  QNSetIntProperty(self, "Visible", 1);
}

/* The pad at 20,100, 60 x 40. */
static void PadCreateControls(void* self) {
  gPad = QNNewControl(RuntimeLookupClass(QN_STRING("PluginPad")), 20, 100, 60, 40, 1);
  WindowAddControl(self, QN_STRING("Pad"), gPad);
}

static void PadOpen(void* self) {
  gQueries();
  gPadCheck(gPad, self);
  QNSay("window: Open");
}

static int gPaints;
static void PadPaint(void* self, void* g) {
  gPaint(g);
  if (!gPaints++) {
    QNSay("window: painted");
  }
}

static int PadMouseWheel(void* self, int32_t x, int32_t y, int32_t delta) {
  lib_printf("window: MouseWheel at %d,%d by %d\n", x, y, delta);
  lib_fflush(0);
  return 1;
}

static int PadMouseDown(void* self, int32_t x, int32_t y) {
  lib_printf("window: MouseDown at %d,%d\n", x, y);
  lib_fflush(0);
  enableMenuItems();
  RuntimeCloseWindow(self);
  return 1;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gPaint = (void (*)(void*))RuntimeLookupPluginEntrypoint(QN_STRING("PluginPaint(g As Graphics)"));
  gQueries = (void (*)(void))RuntimeLookupPluginEntrypoint(QN_STRING("PluginQueries()"));
  gPadCheck = (void (*)(void*, void*))RuntimeLookupPluginEntrypoint(
      QN_STRING("PluginPadCheck(pad As Object, w As Object)"));
  if (!gPaint || !gQueries || !gPadCheck || !RuntimeLookupClass(QN_STRING("Window")) ||
      !RuntimeLookupClass(QN_STRING("PluginPad"))) {
    lib_printf("the plug-in's methods or the Window class are missing\n");
    RuntimeExit();
    return;
  }
  const QNHandler handlers[] = {
      {"Layout", (void*)PadLayout},
      {"CreateControls", (void*)PadCreateControls},
      {"Open", (void*)PadOpen},
      {"Paint", (void*)PadPaint},
      {"MouseDown", (void*)PadMouseDown},
      {"MouseWheel", (void*)PadMouseWheel},
      {0, 0}};
  QNRunOneWindow(QN_STRING("PadWindow"), handlers);
}
