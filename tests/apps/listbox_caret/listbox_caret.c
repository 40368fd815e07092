/* The caret of a list box (the row its focus ring marks) follows the
 * clicks and the keys (listbox_caret.actions): one list at 10,10, 150 x
 * 130, six rows of 20 pixels, which has the keyboard when the window
 * opens; Change prints ListIndex, the key q closes the window. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
int32_t listSelectionGetter(void* list, int32_t parameter);

static void* gWindow;
static void* gList;
static RuntimeClass* gListClass;

static void Change(void* self) {
  lib_printf("Change ListIndex %d\n", listSelectionGetter(self, 0));
  lib_fflush(0);
}

static int KeyDown(void* self, const QNString* key) {
  if (!key || QN_TEXT(key)[0] != 'q') return 0;
  RuntimeCloseWindow(gWindow);
  return 1;
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gListClass));
  QNPropertyBounds(&p, 10, 10, 150, 130);
  QNPropertyString(&p, "InitialValue", "r0\nr1\nr2\nr3\nr4\nr5");
  QNPropertyInt(&p, "DefaultRowHeight", 20);
  gList = QNPropertiesAddTo(&p, self, QN_STRING("Rows"));
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("List Caret"));
  QNSizeWindow(self, 200, 160);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  gListClass = QNSubclass(RuntimeLookupClass(QN_STRING("Listbox")), QN_STRING("CaretList"));
  QNSetEventHandler(gListClass, "Change", (void*)Change);
  QNSetEventHandler(gListClass, "KeyDown", (void*)KeyDown);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("CaretWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gList);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
