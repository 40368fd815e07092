/* Scroll bars and sliders under the real pointer (scroll_bars.actions):
 *
 *   H  ScrollBar at 20,20, 200 x 16: horizontal; 0..100, PageStep 10 set
 *      before it is made; a click in the trough moves it by 10. Its
 *      ValueChanged sets Value 50 the first time (no second event for it);
 *      a wheel notch moves it by 3 LineSteps
 *   V  ScrollBar at 240,20, 16 x 60: vertical; its MouseWheel takes the
 *      notches up (the range stays) and lets the ones down move it; its
 *      MouseDown claims the click, and its MouseUp closes the window
 *   E  ScrollBar at 280,20, 60 x 16, Minimum = Maximum = 5: insensitive
 *      until Maximum becomes 50
 *   L  ScrollBar at 20,50, 200 x 16, LiveScroll on: reports while dragged
 *   M  ScrollBar at 20,75, 200 x 16, LiveScroll off: reports at the release
 *   S  Slider at 20,100, 200 x 30, LiveScroll on: reports while dragged
 *   T  Slider at 20,160, 200 x 30, LiveScroll off: reports at the release
 *
 * Each ValueChanged line says whether mouse button 1 was down then. */
#include "QNControls.h"
#include "QNGtk.h"

QN_QUOTED_LIBRARY_FUNCTION(GDK, void*, gdk_display_get_default, (void));
QN_QUOTED_LIBRARY_FUNCTION(GDK, void, gdk_display_get_pointer,
                           (void*, void**, int*, int*, unsigned*));

static RuntimeClass *gHClass, *gVClass, *gPlainClass, *gSClass, *gTClass, *gLClass, *gMClass;
static void *gWindow, *gH, *gV, *gE, *gS, *gT, *gL, *gM;
static int gHChanges, gSChanges, gLChanges;

static int ButtonDown(void) {
  int x, y;
  unsigned mask = 0;
  lib_gdk_display_get_pointer(lib_gdk_display_get_default(), 0, &x, &y, &mask);
  return (mask & (1u << 8)) != 0; /* GDK_BUTTON1_MASK */
}

static void HChanged(void* self) {
  int value = QNGetIntProperty(self, "Value");
  lib_printf("H ValueChanged %d\n", value);
  if (++gHChanges == 1) {
    QNSetIntProperty(self, "Value", 50);
    lib_printf("H set to %d inside its handler\n", QNGetIntProperty(self, "Value"));
  }
  lib_fflush(0);
}

static void SChanged(void* self) {
  /* Many come while dragging: the first tells. */
  if (++gSChanges > 1) return;
  lib_printf("S ValueChanged, button %s\n", ButtonDown() ? "down" : "up");
  lib_fflush(0);
}

static void LChanged(void* self) {
  if (++gLChanges > 1) return;
  lib_printf("L ValueChanged, button %s\n", ButtonDown() ? "down" : "up");
  lib_fflush(0);
}

static void MChanged(void* self) {
  lib_printf("M ValueChanged, button %s, value above 0: %d\n", ButtonDown() ? "down" : "up",
             QNGetIntProperty(self, "Value") > 0);
  lib_fflush(0);
}

static void TChanged(void* self) {
  lib_printf("T ValueChanged, button %s, value above 0: %d\n", ButtonDown() ? "down" : "up",
             QNGetIntProperty(self, "Value") > 0);
  lib_fflush(0);
}

static void VChanged(void* self) {
  lib_printf("V ValueChanged %d\n", QNGetIntProperty(self, "Value"));
  lib_fflush(0);
}

static int VMouseWheel(void* self, int32_t x, int32_t y, int32_t delta) {
  lib_printf("V MouseWheel %d,%d,%d %s\n", x, y, delta, delta < 0 ? "taken" : "let go");
  lib_fflush(0);
  return delta < 0;
}

static int VMouseDown(void* self, int32_t x, int32_t y) {
  lib_printf("V MouseDown %d,%d claimed\n", x, y);
  lib_fflush(0);
  return 1;
}

static void VMouseUp(void* self, int32_t x, int32_t y) {
  lib_printf("V MouseUp %d,%d, Value %d\n", x, y, QNGetIntProperty(self, "Value"));
  /* A Maximum below H's value moves it there, and says so; setting the
   * value it has says nothing. */
  lib_printf("H Value %d; Maximum 30\n", QNGetIntProperty(gH, "Value"));
  lib_fflush(0);
  QNSetIntProperty(gH, "Maximum", 30);
  QNSetIntProperty(gH, "Value", 30);
  lib_printf("H Value %d, Maximum %d\n", QNGetIntProperty(gH, "Value"),
             QNGetIntProperty(gH, "Maximum"));
  lib_fflush(0);
  RuntimeCloseWindow(gWindow);
}

static void* Scroller(void* window, RuntimeClass* c, const QNString* name, int32_t left, int32_t top,
                      int32_t width, int32_t height, int32_t minimum, int32_t maximum, int live) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, width, height);
  QNPropertyInt(&p, "Minimum", minimum);
  QNPropertyInt(&p, "Maximum", maximum);
  QNPropertyInt(&p, "LineStep", 1);
  QNPropertyInt(&p, "PageStep", 10);
  QNPropertyBool(&p, "LiveScroll", live);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gH = Scroller(self, gHClass, QN_STRING("H"), 20, 20, 200, 16, 0, 100, 1);
  gV = Scroller(self, gVClass, QN_STRING("V"), 240, 20, 16, 60, 0, 100, 1);
  gE = Scroller(self, gPlainClass, QN_STRING("E"), 280, 20, 60, 16, 5, 5, 1);
  gL = Scroller(self, gLClass, QN_STRING("L"), 20, 50, 200, 16, 0, 100, 1);
  gM = Scroller(self, gMClass, QN_STRING("M"), 20, 75, 200, 16, 0, 100, 0);
  gS = Scroller(self, gSClass, QN_STRING("S"), 20, 100, 200, 30, 0, 100, 1);
  gT = Scroller(self, gTClass, QN_STRING("T"), 20, 160, 200, 30, 0, 100, 0);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Scroll Bars"), 100, 100, 360, 220);
  QNSetIntProperty(self, "Visible", 1);
}

static const char* TypeOf(void* control) {
  return lib_g_type_name_from_instance((void*)QNGetIntProperty(control, "Handle"));
}

static int Sensitive(void* control) {
  return lib_gtk_widget_is_sensitive((void*)QNGetIntProperty(control, "Handle"));
}

static void Open(void* self) {
  lib_printf("H is a %s, V is a %s, E is a %s, S is a %s, T is a %s\n", TypeOf(gH), TypeOf(gV),
             TypeOf(gE), TypeOf(gS), TypeOf(gT));
  lib_printf("E: sensitive %d, Minimum %d, Maximum %d\n", Sensitive(gE),
             QNGetIntProperty(gE, "Minimum"), QNGetIntProperty(gE, "Maximum"));
  QNSetIntProperty(gE, "Maximum", 50);
  lib_printf("E after Maximum 50: sensitive %d, Maximum %d\n", Sensitive(gE),
             QNGetIntProperty(gE, "Maximum"));
  lib_printf("H: Value %d, PageStep %d, LineStep %d\n", QNGetIntProperty(gH, "Value"),
             QNGetIntProperty(gH, "PageStep"), QNGetIntProperty(gH, "LineStep"));
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* bar = RuntimeLookupClass(QN_STRING("ScrollBar"));
  RuntimeClass* slider = RuntimeLookupClass(QN_STRING("Slider"));
  gHClass = QNSubclass(bar, QN_STRING("HBar"));
  QNSetEventHandler(gHClass, "ValueChanged", (void*)HChanged);
  gVClass = QNSubclass(bar, QN_STRING("VBar"));
  QNSetEventHandler(gVClass, "ValueChanged", (void*)VChanged);
  QNSetEventHandler(gVClass, "MouseWheel", (void*)VMouseWheel);
  QNSetEventHandler(gVClass, "MouseDown", (void*)VMouseDown);
  QNSetEventHandler(gVClass, "MouseUp", (void*)VMouseUp);
  gPlainClass = QNSubclass(bar, QN_STRING("PlainBar"));
  gLClass = QNSubclass(bar, QN_STRING("LiveBar"));
  QNSetEventHandler(gLClass, "ValueChanged", (void*)LChanged);
  gMClass = QNSubclass(bar, QN_STRING("SteadyBar"));
  QNSetEventHandler(gMClass, "ValueChanged", (void*)MChanged);
  gSClass = QNSubclass(slider, QN_STRING("LiveSlider"));
  QNSetEventHandler(gSClass, "ValueChanged", (void*)SChanged);
  gTClass = QNSubclass(slider, QN_STRING("SteadySlider"));
  QNSetEventHandler(gTClass, "ValueChanged", (void*)TChanged);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("BarWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  void* all[] = {gH, gV, gE, gL, gM, gS, gT, gWindow};
  for (int i = 0; i < 8; ++i) RuntimeUnlockObject(all[i]);
  lib_printf("ended\n");
  RuntimeExit();
}
