/* The first sample application: starts the runtime, prints through libc a
 * line built from its data, bss, read-only data, a code address and a
 * string constant, ends the runtime and returns (exit status 0). With
 * QN_APP_EXIT set it ends through libc's _exit with that status instead. */
#include "QNApp.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));
QN_LIBC(int, atoi, (const char*));
QN_LIBC(void, _exit, (int));

int gAnswer = 42;   /* data block */
static int gCalls;  /* bss, in the data block too */

static void Count(void) { ++gCalls; }
/* Read-only data holding a code address. */
static void (*const kCounter)(void) = Count;
static const char* const kGreeting = "Hello";

void AppMain(void) {
  RuntimeInit();
  kCounter();
  kCounter();
  const QNString* where = QN_STRING("from the application image");
  lib_printf("%s %s (calls %d, answer %d, length %d)\n", kGreeting, QN_TEXT(where), gCalls,
             gAnswer, where->mLength);
  int32_t status = RuntimeExit();
  const char* exitStatus = lib_getenv("QN_APP_EXIT");
  if (exitStatus) {
    lib_fflush(0);
    lib__exit(lib_atoi(exitStatus) + status);
  }
}
