/* A raise that no protected region handles: the runtime reports the
 * exception through its unhandled-exception path (standard error, with no
 * display), the raising code goes on, and the application ends with a
 * failure status. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));

void RuntimeNilObject(void);

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeNilObject();
  /* Reached only when the raising code goes on after the report. */
  lib_printf("after the unhandled exception (went on 1)\n");
  RuntimeExit();
}
