/* Soft declares: functions of shared libraries bound by name at run time.
 * The application loads cos from libm and calls it, asks whether functions
 * and libraries are there, and calls qn_fixture_answer from two fixture
 * libraries that the end-to-end test puts in the working directory behind a
 * linker script and behind symbolic links (the same function name in two
 * libraries must give two functions). Missing things answer 0 and the
 * program goes on. */
#include "QNApp.h"

QN_LIBC(int, printf, (const char*, ...));

void* LoadFunctionPointerFromLibrary(const QNString* function, const QNString* library);
int32_t IsFunctionAvailable(int32_t ignored, const QNString* function, const QNString* library);

static int Available(const QNString* function, const QNString* library) {
  return IsFunctionAvailable(0, function, library) & 0xFF;
}

static void Answer(const char* label, const QNString* library) {
  int (*answer)(void) =
      (int (*)(void))LoadFunctionPointerFromLibrary(QN_STRING("qn_fixture_answer"), library);
  if (answer) lib_printf("%s: %d\n", label, answer());
  else lib_printf("%s: not found\n", label);
}

void AppMain(void) {
  RuntimeInit();
  double (*cosine)(double) =
      (double (*)(double))LoadFunctionPointerFromLibrary(QN_STRING("cos"), QN_STRING("libm.so.6"));
  if (cosine) lib_printf("cos(0) = %g\n", cosine(0.0));
  else lib_printf("cos not found\n");
  lib_printf("cos available: %d\n", Available(QN_STRING("cos"), QN_STRING("libm.so.6")));
  lib_printf("missing function: %d\n",
             Available(QN_STRING("qn_no_such_function"), QN_STRING("libm.so.6")));
  lib_printf("missing function again: %d\n",
             Available(QN_STRING("qn_no_such_function"), QN_STRING("libm.so.6")));
  lib_printf("missing library: %d\n", Available(QN_STRING("cos"), QN_STRING("libqn_no_such_lib")));
  lib_printf("missing library again: %d\n",
             Available(QN_STRING("sin"), QN_STRING("libqn_no_such_lib")));
  Answer("linker script", QN_STRING("libqnsoftgroup"));
  Answer("symbolic link", QN_STRING("libqnsoftlink"));
  Answer("chain of links", QN_STRING("libqnsoftchain"));
  Answer("link cycle", QN_STRING("libqnsoftloop"));
  Answer("script without )", QN_STRING("libqnsoftbroken"));
  lib_printf("done\n");
  RuntimeExit();
}
