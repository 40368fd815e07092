/* A console application that asks for something graphical only after it
 * has run a while. It starts without the GUI libraries, waits for a line
 * on standard input, serves a Timer until it ticked three times, takes the
 * picture of its 'BMP ' resource 128 (the GUI libraries load then), waits
 * for another line and serves the Timer for three ticks more. Each step
 * prints a line, so that a test can look at the process in between; Run
 * returns 0. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void RuntimeInitExternalClasses(void);
void RuntimeRegisterConsoleAppObject(void* app, int32_t service);
void RuntimeRun(void);
void* RuntimeNewObject(RuntimeClass* c);
void RuntimeUnlockObject(void* o);
void RuntimeUnlockString(const QNString* s);
void* RuntimeGetStdIn(void);
const QNString* RuntimeStdInputReadLine(void* stream);
void RuntimeDoEvents(int32_t ignored, int32_t milliseconds);
void* RuntimeGetBitmapFromResourceManager(uint16_t id);

static int gTicks;

static void TickerAction(void* self) { ++gTicks; }

static void Say(const char* text) {
  lib_printf("%s\n", text);
  lib_fflush(0);
}

static void WaitForLine(void) {
  void* in = RuntimeGetStdIn();
  RuntimeUnlockString(RuntimeStdInputReadLine(in));
  RuntimeUnlockObject(in);
}

static void ServeTicks(int until) {
  while (gTicks < until) RuntimeDoEvents(0, 5);
}

static int32_t OnRun(void* app, void* args) {
  Say("waiting without the GUI");
  WaitForLine();
  RuntimeClass* timer = QNSubclass(RuntimeLookupClass(QN_STRING("Timer")), QN_STRING("Ticker"));
  QNSetEventHandler(timer, "Action", (void*)TickerAction);
  void* ticker = RuntimeNewObject(timer);
  QNSetIntProperty(ticker, "Period", 20);
  QNSetIntProperty(ticker, "Mode", 2);
  ServeTicks(3);
  Say("3 ticks");
  void* picture = RuntimeGetBitmapFromResourceManager(128);
  if (picture)
    lib_printf("picture %dx%d\n", QNGetIntProperty(picture, "Width"),
               QNGetIntProperty(picture, "Height"));
  else
    lib_printf("picture nil\n");
  Say("waiting after the picture");
  WaitForLine();
  ServeTicks(6);
  Say("6 ticks");
  RuntimeUnlockObject(picture);
  RuntimeUnlockObject(ticker);
  return 0;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* mine =
      QNSubclass(RuntimeLookupClass(QN_STRING("ConsoleApplication")), QN_STRING("LateApp"));
  QNSetEventHandler(mine, "Run", (void*)OnRun);
  void* app = RuntimeNewObject(mine);
  RuntimeRegisterConsoleAppObject(app, 0);
  RuntimeUnlockObject(app);
  RuntimeRun();
  RuntimeExit();
}
