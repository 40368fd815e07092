/* The clicked controls of libQNControlKit in a white window: a disclosure
 * triangle at 20,20 (closed, facing right), a disabled one at 40,20, one
 * opened from code at 60,20, and little arrows at 20,50 in a control of
 * 20 x 30, larger than the 13 x 23 the arrows take; a progress wheel at
 * 100,20 turning, and a hidden chasing arrows at 100,50. Every Action prints
 * the triangle's Value; every Up and Down of the arrows prints a line, Up with its time. At
 * Open the open triangle's Value is set to what it already is. A click in
 * the window at x >= 120 closes it, and the application ends. */
#include "QNControlKit.h"

QN_LIBC(int, gettimeofday, (void*, void*));

static void* gOpenTriangle;

static const char* Name(void* control) { return QN_TEXT(((ControlObject*)control)->name); }

static void OnAction(void* control) {
  lib_printf("%s: Action value %d\n", Name(control), QNGetIntProperty(control, "Value"));
  lib_fflush(0);
}

/* The application's own clock beside each Up: the test measures the repeat
 * from these, not from when it happened to read the lines. */
static void OnUp(void* control) {
  struct { long sec, usec; } tv;
  lib_gettimeofday(&tv, 0);
  lib_printf("%s: Up\n%s: Up at %ld ms\n", Name(control), Name(control),
             (tv.sec % 100000) * 1000 + tv.usec / 1000);
  lib_fflush(0);
}

static void OnDown(void* control) {
  lib_printf("%s: Down\n", Name(control));
  lib_fflush(0);
}

static void KitLayout(void* self) {
  QNKitWindowLayout(self, QN_STRING("Control Kit Clicks"), 160, 100);
}

static void* Triangle(void* self, const QNString* name, int32_t left, int enabled) {
  void* t = QNKitControl(self, QN_STRING("DisclosureTriangle"), name, left, 20, 12, 12, enabled);
  RuntimeInstallInstanceEventHandler(t, QN_STRING("Action"), (void*)OnAction);
  return t;
}

static void KitCreateControls(void* self) {
  Triangle(self, QN_STRING("Triangle"), 20, 1);
  Triangle(self, QN_STRING("DisabledTriangle"), 40, 0);
  gOpenTriangle = Triangle(self, QN_STRING("OpenTriangle"), 60, 1);
  QNSetIntProperty(gOpenTriangle, "Value", 1);
  void* arrows =
      QNKitControl(self, QN_STRING("LittleArrows"), QN_STRING("Arrows"), 20, 50, 20, 30, 1);
  RuntimeInstallInstanceEventHandler(arrows, QN_STRING("Up"), (void*)OnUp);
  RuntimeInstallInstanceEventHandler(arrows, QN_STRING("Down"), (void*)OnDown);
  QNKitControl(self, QN_STRING("ProgressWheel"), QN_STRING("Wheel"), 100, 20, 16, 16, 1);
  void* hidden =
      QNKitControl(self, QN_STRING("ChasingArrows"), QN_STRING("Hidden"), 100, 50, 16, 16, 1);
  QNSetIntProperty(hidden, "Visible", 0);
}

static void KitOpen(void* self) {
  (void)self;
  QNSetIntProperty(gOpenTriangle, "Value", 1);
  QNSay("window: Open");
}

static int KitMouseDown(void* self, int32_t x, int32_t y) {
  QNKitSayMouseDown(x, y);
  if (x >= 120) RuntimeCloseWindow(self);
  return 1;
}

void AppMain(void) {
  const QNString* const needed[] = {QN_STRING("DisclosureTriangle"), QN_STRING("LittleArrows"), 0};
  QNRunKitWindow(needed, (void*)KitLayout, (void*)KitCreateControls, (void*)KitOpen,
                 (void*)KitMouseDown);
}
