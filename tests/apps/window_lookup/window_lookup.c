/* The open windows and a window's controls as compiled code reaches them:
 * a window is opened, counted and found by position; its controls are
 * found by name and as an element of a control array ("Name$index"); its
 * native handle and SetFocus; then it is closed: inside its own Close
 * event it is no longer counted, nor afterwards. One line per check. */
#include "QNWindows.h"
#include "QNGtk.h"

QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_window_get_focus, (void*));

int32_t getWindowCount(void);
void* getWindow(int32_t index);
void* RuntimeControlFetch(void* window, const QNString* name);
void* RuntimeControlReference(void* window, const QNString* name);
void* RuntimeControlArrayItemReference(void* window, const QNString* name, int32_t index);
void* WindowToWindowPtr(void* window);
void formSetFocus(void* window);

static RuntimeClass* gControl;
static void *gButton, *gItem;

static void Layout(void* self) {
  QNSizeWindow(self, 160, 90);
  QNSetIntProperty(self, "Visible", 1);
}

static void CreateControls(void* self) {
  gButton = RuntimeNewObject(gControl);
  WindowAddControl(self, QN_STRING("Button1"), gButton);
  gItem = RuntimeNewObject(gControl);
  QNSetIntProperty(gItem, "Index", 3);
  WindowAddControl(self, QN_STRING("Item"), gItem);
}

static void Close(void* self) {
  lib_printf("in Close: WindowCount %d, Window(0) nil %d\n", getWindowCount(),
             getWindow(0) == 0);
  lib_fflush(0);
}

/* Whether a lookup answered the expected object; the reference of a
 * locked answer is let go. */
static int Is(void* found, void* expected, int locked) {
  int same = found == expected;
  if (found && locked) RuntimeUnlockObject(found);
  return same;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* window = RuntimeLookupClass(QN_STRING("Window"));
  gControl = RuntimeLookupClass(QN_STRING("Control"));
  if (!window || !gControl) {
    lib_printf("a class is missing\n");
    return;
  }
  RuntimeRegisterAppObject(0);
  lib_printf("before: WindowCount %d, Window(0) nil %d\n", getWindowCount(), getWindow(0) == 0);

  RuntimeClass* c = QNSubclass(window, QN_STRING("LookupWindow"));
  QNSetEventHandler(c, "Layout", (void*)Layout);
  QNSetEventHandler(c, "CreateControls", (void*)CreateControls);
  QNSetEventHandler(c, "Close", (void*)Close);
  void* w = RuntimeNewObject(c);
  WindowDefaultConstructor(w);

  void* first = getWindow(0);
  lib_printf("open: WindowCount %d, Window(0) is it %d, Window(1) nil %d, Window(-1) nil %d\n",
             getWindowCount(), Is(first, w, 1), getWindow(1) == 0, getWindow(-1) == 0);

  lib_printf("fetch Button1 %d, reference Button1 %d, fetch Item$3 by name %d\n",
             Is(RuntimeControlFetch(w, QN_STRING("Button1")), gButton, 0),
             Is(RuntimeControlReference(w, QN_STRING("Button1")), gButton, 1),
             Is(RuntimeControlFetch(w, QN_STRING("Item$3")), gItem, 0));
  lib_printf("Item(3) %d, Item(2) nil %d, Item(-1) nil %d, missing nil %d, nil window %d\n",
             Is(RuntimeControlArrayItemReference(w, QN_STRING("Item"), 3), gItem, 1),
             RuntimeControlArrayItemReference(w, QN_STRING("Item"), 2) == 0,
             RuntimeControlArrayItemReference(w, QN_STRING("Item"), -1) == 0,
             RuntimeControlReference(w, QN_STRING("Nothing")) == 0,
             RuntimeControlFetch(0, QN_STRING("Button1")) == 0);

  void* native = WindowToWindowPtr(w);
  lib_printf("native window %d, equals Handle %d, nil window %d\n", native != 0,
             (int32_t)native == QNGetIntProperty(w, "Handle"), WindowToWindowPtr(0) == 0);
  formSetFocus(gButton); /* a control: left to the control base */
  formSetFocus(w);
  lib_printf("after SetFocus: no focus widget %d\n", lib_gtk_window_get_focus(native) == 0);
  lib_fflush(0);

  RuntimeCloseWindow(w);
  lib_printf("closed: WindowCount %d, Window(0) nil %d\n", getWindowCount(), getWindow(0) == 0);
  RuntimeUnlockObject(gButton);
  RuntimeUnlockObject(gItem);
  RuntimeUnlockObject(w);
  lib_printf("done\n");
  RuntimeExit();
}
