/* Timers as an application uses them: the compiled code subclasses the
 * runtime's Timer class, gives each subclass an Action handler, sets Period
 * and Mode through the class's property table and runs the main loop.
 *   - Ticker: Mode 2, Period 50; prints "tick" and quits on the third call.
 *   - OneShot: Mode 1; must fire exactly once and read Mode 0 inside.
 *   - Unarmed: Period 0 and no Mode; must read Period 1 and never fire.
 *   - Dropper: its handler releases the only reference to its Timer and
 *     then reads the Timer's Period. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(unsigned, strlen, (const char*));

void RuntimeRegisterAppObject(void* app);
void* getAppObject(void);
void QN_ApplicationQuit(void* app);

static void* gApp;
static int gTicks, gOneShots, gUnarmed;

/* A subclass of the Timer whose Action event runs the handler. */
static RuntimeClass* Subclass(RuntimeClass* timer, const QNString* name, void (*action)(void*)) {
  RuntimeClass* c = QNSubclass(timer, name);
  QNSetEventHandler(c, "Action", (void*)action);
  return c;
}

static void TickerAction(void* self) {
  lib_printf("tick\n");
  lib_fflush(0);
  if (++gTicks == 3) QN_ApplicationQuit(gApp);
}

static void OneShotAction(void* self) {
  lib_printf("one-shot fired, mode %d\n", QNGetIntProperty(self, "Mode"));
  ++gOneShots;
}

static void UnarmedAction(void* self) { ++gUnarmed; }

static void DropperAction(void* self) {
  RuntimeUnlockObject(self); /* the application's only reference */
  lib_printf("dropper: period %d after its release\n", QNGetIntProperty(self, "Period"));
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* timer = RuntimeLookupClass(QN_STRING("Timer"));
  if (!timer) {
    lib_printf("no Timer class\n");
    return;
  }
  RuntimeRegisterAppObject(0);
  gApp = getAppObject();
  QNSetIntProperty(gApp, "AutoQuit", 0); /* no window will open */

  void* unarmed = RuntimeNewObject(Subclass(timer, QN_STRING("Unarmed"), UnarmedAction));
  QNSetIntProperty(unarmed, "Period", 0);
  lib_printf("new timer: mode %d, period %d after setting 0\n", QNGetIntProperty(unarmed, "Mode"),
             QNGetIntProperty(unarmed, "Period"));

  void* once = RuntimeNewObject(Subclass(timer, QN_STRING("OneShot"), OneShotAction));
  QNSetIntProperty(once, "Period", 10);
  QNSetIntProperty(once, "Mode", 1);
  void* dropper = RuntimeNewObject(Subclass(timer, QN_STRING("Dropper"), DropperAction));
  QNSetIntProperty(dropper, "Period", 20);
  QNSetIntProperty(dropper, "Mode", 2);
  void* ticker = RuntimeNewObject(Subclass(timer, QN_STRING("Ticker"), TickerAction));
  QNSetIntProperty(ticker, "Period", 50);
  QNSetIntProperty(ticker, "Mode", 2);

  RuntimeRun();
  lib_printf("loop ended: %d ticks, one-shot fired %d times, unarmed fired %d times\n", gTicks,
             gOneShots, gUnarmed);
  lib_fflush(0);
  RuntimeUnlockObject(ticker);
  RuntimeUnlockObject(once);
  RuntimeUnlockObject(unarmed);
  RuntimeUnlockObject(gApp);
  RuntimeExit();
}
