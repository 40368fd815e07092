/* An application whose image names functions that cannot be bound: an entry
 * point the runtime does not have (called, and taken by address) and a
 * function of a library that is not there. The linker reports each and
 * binds its sites to a routine that raises FunctionNotFoundException, so
 * the calls land in the application's protected regions, which print what
 * they caught. With QN_MISSING_UNHANDLED set the entry point is called
 * outside any region: the unhandled-exception path reports it and the
 * program goes on to its end. */
#include "QNRuntime.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(char*, getenv, (const char*));
QN_LIBRARY_FUNCTION("libqnmissing", int, qnNothing, (int));

void RuntimeInitExternalClasses(void);
void RuntimeUnlockObject(void* o);
void RuntimeUnlockString(const QNString* s);
const QNString* stringGetter(void* o, int32_t offset);
int32_t NoSuchEntryPoint(int32_t value);

static int32_t gResult = -1;

static void CallEntryPoint(void* arg) { gResult = NoSuchEntryPoint(7); }
static void CallLibraryFunction(void* arg) { gResult = lib_qnNothing(7); }

static void Report(const char* what, void* e) {
  const char* name = e ? QN_TEXT(((RuntimeObject*)e)->runtimeClass->className) : "nothing";
  const QNString* message = e ? stringGetter(e, 28) : 0;
  lib_printf("%s: %s '%s'\n", what, name, message ? QN_TEXT(message) : "");
  RuntimeUnlockString(message);
  if (e) RuntimeUnlockObject(e);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  if (lib_getenv("QN_MISSING_UNHANDLED")) {
    int32_t result = NoSuchEntryPoint(7);
    lib_printf("went on after the unhandled exception, result %d\n", (int)result);
    RuntimeExit();
    return;
  }
  Report("entry point", TryCall(CallEntryPoint, 0));
  Report("library function", TryCall(CallLibraryFunction, 0));
  /* Taken by address, the site is bound absolute. */
  Report("entry point by address", TryCall((void (*)(void*))NoSuchEntryPoint, 0));
  lib_printf("result seen: %d\n", (int)gResult);
  RuntimeExit();
}
