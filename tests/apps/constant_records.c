/* A console application that prints a string constant through Print, as
 * compiled code does, and says so when the linker left the constant's site
 * alone (the site then still holds the record's data offset, a small
 * number). The end-to-end tests damage the record in the image and check
 * that the linker refuses it instead of handing it to Print. */
#include "QNApp.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void RuntimeConsolePrint(const QNString* text);
const QNString* RuntimeLockString(const QNString* text);

void AppMain(void) {
  RuntimeInit();
  const QNString* marker = QN_STRING("<constant record under test>");
  if ((unsigned long)marker < 0x10000) {
    lib_printf("the constant was not linked\n");
    lib_fflush(0);
  } else {
    /* Compiled code locks and unlocks the constants it passes around. */
    RuntimeLockString(marker);
    RuntimeConsolePrint(marker);
    RuntimeUnlockString(marker);
  }
  RuntimeConsolePrint(QN_STRING("done"));
  RuntimeExit();
}
