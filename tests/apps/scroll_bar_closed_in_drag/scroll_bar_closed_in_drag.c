/* A scroll bar closed while the user drags its thumb raises nothing after
 * its Close. scroll_bar_closed_in_drag.actions plays it.
 *
 * "Bar Drag" (400 x 100) holds Bar, a ScrollBar at 20,40, 200 x 16, 0..100,
 * not live: the value it is dragged to is reported when the drag ends. Its
 * MouseDown (which leaves the press to GTK) says "bar pressed"; the first
 * motion of the window after it says "dragged" and starts a Timer that
 * closes the bar (ControlClose) with the thumb still held. Closing the
 * control hides its range, which ends the drag: the value it was dragged
 * to must not come as a ValueChanged after the bar's Close. The button
 * is let go, the window closed, and the program ends. */
#include "QNControls.h"
#include "QNGtk.h"

static void *gWindow, *gBar, *gReady, *gCloser;
static int gPressed, gArmed;

static void BarChanged(void* self) {
  lib_printf("Bar ValueChanged %d\n", QNGetIntProperty(self, "Value"));
  lib_fflush(0);
}

static int32_t BarDown(void* self, int32_t x, int32_t y) {
  gPressed = 1;
  QNSay("bar pressed");
  return 0;
}

static void BarClose(void* self) { QNSay("Bar Close"); }
static void WindowClose(void* self) { QNSay("window Close"); }

static void CloseBar(void* timer) {
  ControlClose(gBar);
  QNSay("bar closed");
}

static void WindowMove(void* self, int32_t x, int32_t y) {
  if (!gPressed || gArmed) return;
  gArmed = 1;
  QNSay("dragged");
  gCloser = QNStartTimer(QN_STRING("CloserTimer"), CloseBar, 10, 1);
}

static void CreateControls(void* self) {
  RuntimeClass* bar = QNSubclass(RuntimeLookupClass(QN_STRING("ScrollBar")), QN_STRING("Bar"));
  QNSetEventHandler(bar, "ValueChanged", (void*)BarChanged);
  QNSetEventHandler(bar, "MouseDown", (void*)BarDown);
  QNSetEventHandler(bar, "Close", (void*)BarClose);
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(bar));
  QNPropertyBounds(&p, 20, 40, 200, 16);
  QNPropertyInt(&p, "Minimum", 0);
  QNPropertyInt(&p, "Maximum", 100);
  gBar = QNPropertiesAddTo(&p, self, QN_STRING("Bar"));
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Bar Drag"), 100, 100, 400, 100);
  QNSetIntProperty(self, "Visible", 1);
}

static void Ready(void* timer) {
  if (!QNWindowViewable(gWindow)) return;
  QNSetIntProperty(timer, "Mode", 0);
  QNSay("ready");
}

static void Open(void* self) { gReady = QNStartTimer(QN_STRING("ReadyTimer"), Ready, 50, 2); }

void AppMain(void) {
  QNStartApp();
  RuntimeClass* c =
      QNWindowClass(QN_STRING("DragWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "MouseMove", (void*)WindowMove);
  QNSetEventHandler(c, "Close", (void*)WindowClose);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  void* held[] = {gBar, gReady, gCloser, gWindow};
  for (unsigned i = 0; i < sizeof held / sizeof held[0]; ++i)
    if (held[i]) RuntimeUnlockObject(held[i]);
  QNSay("ended");
  RuntimeExit();
}
