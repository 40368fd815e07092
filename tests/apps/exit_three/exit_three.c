/* Ends through libc's _exit with status 3, after saying so. */
#include "QNApp.h"

QN_LIBC(long, write, (int, const void*, unsigned long));
QN_LIBC(void, _exit, (int));

void AppMain(void) {
  RuntimeInit();
  static const char kText[] = "exit_three: leaving with 3\n";
  lib_write(1, kText, sizeof kText - 1);
  RuntimeExit();
  lib__exit(3);
}
