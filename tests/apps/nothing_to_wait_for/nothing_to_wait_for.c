/* An application that hands control to the main loop without registering
 * an application object and without anything else that could deliver an
 * event (a damaged image may lose the registration): instead of waiting for
 * ever, RuntimeRun reports it and returns, and the program ends. */
#include "QNApp.h"

QN_LIBC(int, printf, (const char*, ...));

void RuntimeInitExternalClasses(void);
void RuntimeRun(void);

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeRun();
  lib_printf("RuntimeRun returned\n");
  RuntimeExit();
}
