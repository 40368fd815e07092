/* Link records that bind in unusual ways: an entry point named in another
 * case, an entry point that does not exist, a library that does not exist,
 * two functions of one library, an entry point taken by address (absolute
 * binding). The broken bindings are reported at load time; the code never
 * calls them. */
#include "QNApp.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(char*, getenv, (const char*));
QN_LIBRARY_FUNCTION("libm.so.6", double, sqrt, (double));
QN_LIBRARY_FUNCTION("libm.so.6", double, floor, (double));
QN_LIBRARY_FUNCTION("libqnmissing", int, qnNothing, (void));

int32_t runtimeexit(void);  /* RuntimeExit, spelled in another case */
void NoSuchEntryPoint(void);

void AppMain(void) {
  RuntimeInit();
  /* volatile keeps the address taken, so it binds absolute */
  int32_t (*volatile exitByAddress)(void) = RuntimeExit;
  lib_printf("case-blind %d, by address %d, sqrt %d, floor %d\n", (int)runtimeexit(),
             (int)exitByAddress(), (int)lib_sqrt(49.0), (int)lib_floor(2.5));
  if (lib_getenv("QN_NEVER_SET_THIS")) {
    NoSuchEntryPoint();
    lib_qnNothing();
  }
}
