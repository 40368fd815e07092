/* Every Application has its MDIWindow: compiled code reads it through the
 * MDIWindow property and finds an MDIWindow object with its initial
 * values; the Application lets it go when it is freed. One line per
 * check. */
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void* getAppObject(void);

void AppMain(void) {
  QNStartApp();
  void* app = getAppObject();
  void* mdi = QNGetObjectProperty(app, "MDIWindow");
  lib_printf("MDIWindow nil %d\n", mdi == 0);
  if (mdi) {
    lib_printf("class %s\n", QN_TEXT(QNClassOf(mdi)->className));
    lib_printf("Visible %d, MinWidth %d, MaxHeight %d\n", QNGetIntProperty(mdi, "Visible"),
               QNGetIntProperty(mdi, "MinWidth"), QNGetIntProperty(mdi, "MaxHeight"));
    /* The Application's reference and the getter's. */
    lib_printf("references %d\n", ((RuntimeObject*)mdi)->refCount);
    void* again = QNGetObjectProperty(app, "MDIWindow");
    lib_printf("the same object %d\n", again == mdi);
    RuntimeUnlockObject(again);
    RuntimeUnlockObject(mdi);
  }
  RuntimeUnlockObject(app);
  lib_fflush(0);
  RuntimeExit();
}
