/* A console application that prints a string constant through Print, as
 * compiled code does. The end-to-end tests damage the record in the image:
 * the linker refuses it and binds its site to the empty string, so Print
 * shows an empty line and the application goes on. */
#include "QNApp.h"

void RuntimeConsolePrint(const QNString* text);
const QNString* RuntimeLockString(const QNString* text);

void AppMain(void) {
  RuntimeInit();
  const QNString* marker = QN_STRING("<constant record under test>");
  /* Compiled code locks and unlocks the constants it passes around. */
  RuntimeLockString(marker);
  RuntimeConsolePrint(marker);
  RuntimeUnlockString(marker);
  RuntimeConsolePrint(QN_STRING("done"));
  RuntimeExit();
}
