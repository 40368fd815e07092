/* System.Log and ShowURL, for tests/e2e/test_system.py, which owns the log
 * socket and the browser: logs "level N" at the levels 1000 to 1008 and
 * 42, then "100% sure"; when the variable QN_URL is set, opens two texts
 * beginning with "-" (which the browser must never see), then that URL 50
 * times, then waits three seconds (the driver looks for zombie
 * children meanwhile) and prints "done". */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

typedef const QNString* S;
void RuntimeUnlockString(S s);
void* getSystemObject(void);
S SystemGetEnvVariable(void* system, S name);
void SystemLogger(void* system, int32_t level, S message);
void GlobalShowURL(S url);
void RuntimeDoEvents(int32_t ignored, int32_t milliseconds);

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* system = getSystemObject();
  SystemLogger(system, 1000, QN_STRING("level 1000"));
  SystemLogger(system, 1001, QN_STRING("level 1001"));
  SystemLogger(system, 1002, QN_STRING("level 1002"));
  SystemLogger(system, 1003, QN_STRING("level 1003"));
  SystemLogger(system, 1004, QN_STRING("level 1004"));
  SystemLogger(system, 1005, QN_STRING("level 1005"));
  SystemLogger(system, 1006, QN_STRING("level 1006"));
  SystemLogger(system, 1007, QN_STRING("level 1007"));
  SystemLogger(system, 1008, QN_STRING("level 1008"));
  SystemLogger(system, 42, QN_STRING("level 42"));
  SystemLogger(system, 1006, QN_STRING("100% sure"));
  SystemLogger(system, 1006, 0);

  S url = SystemGetEnvVariable(system, QN_STRING("QN_URL"));
  if (url) {
    /* A text the browser would read as an option is no URL to hand it. */
    GlobalShowURL(QN_STRING("--profile=/tmp/elsewhere"));
    GlobalShowURL(QN_STRING("-remote"));
    for (int i = 0; i < 50; ++i) GlobalShowURL(url);
    lib_printf("opened\n");
    lib_fflush(0);
    RuntimeDoEvents(0, 3000);
  }
  RuntimeUnlockString(url);
  RuntimeUnlockObject(system);
  lib_printf("done\n");
  RuntimeExit();
}
