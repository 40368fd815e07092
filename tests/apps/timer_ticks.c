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



void RuntimeInitExternalClasses(void);
void* RuntimeNewObject(RuntimeClass* c);
void RuntimeUnlockObject(void* o);
void RuntimeRegisterAppObject(void* app);
void* getAppObject(void);
void RuntimeRun(void);
void QN_ApplicationQuit(void* app);

static void* gApp;
static int gTicks, gOneShots, gUnarmed;


static int32_t Get(void* object, const char* name) {
  PropertyEntry* p = QNFindProperty(object, name);
  return p ? ((int32_t(*)(void*, int32_t))p->getter)(object, p->parameter) : -99;
}

static void Set(void* object, const char* name, int32_t value) {
  PropertyEntry* p = QNFindProperty(object, name);
  if (p) ((void (*)(void*, int32_t, int32_t))p->setter)(object, p->parameter, value);
}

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
  lib_printf("one-shot fired, mode %d\n", Get(self, "Mode"));
  ++gOneShots;
}

static void UnarmedAction(void* self) { ++gUnarmed; }

static void DropperAction(void* self) {
  RuntimeUnlockObject(self); /* the application's only reference */
  lib_printf("dropper: period %d after its release\n", Get(self, "Period"));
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
  Set(gApp, "AutoQuit", 0); /* no window will open */

  void* unarmed = RuntimeNewObject(Subclass(timer, QN_STRING("Unarmed"), UnarmedAction));
  Set(unarmed, "Period", 0);
  lib_printf("new timer: mode %d, period %d after setting 0\n", Get(unarmed, "Mode"),
             Get(unarmed, "Period"));

  void* once = RuntimeNewObject(Subclass(timer, QN_STRING("OneShot"), OneShotAction));
  Set(once, "Period", 10);
  Set(once, "Mode", 1);
  void* dropper = RuntimeNewObject(Subclass(timer, QN_STRING("Dropper"), DropperAction));
  Set(dropper, "Period", 20);
  Set(dropper, "Mode", 2);
  void* ticker = RuntimeNewObject(Subclass(timer, QN_STRING("Ticker"), TickerAction));
  Set(ticker, "Period", 50);
  Set(ticker, "Mode", 2);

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
