/* A console application whose Run handler prints the command-line
 * arguments it receives in its args() array and returns their count, which
 * becomes the exit status. */
#include "QNRuntime.h"
#include "objects/core/RuntimeArray.h"

QN_LIBC(int, printf, (const char*, ...));

typedef const QNString* (*GetString1)(RuntimeArray*, int32_t);

static int32_t OnRun(void* app, RuntimeArray* args) {
  int32_t count = RuntimeUBound(args) + 1;
  GetString1 get = (GetString1)args->descriptor->slot[0];
  for (int32_t i = 0; i < count; ++i) {
    const QNString* s = get(args, i);
    lib_printf("args(%d) = [%s]\n", (int)i, s ? QN_TEXT(s) : "");
    RuntimeUnlockString(s);
  }
  return count;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("ArgsApp"), (void*)OnRun); }
