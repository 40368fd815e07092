/* A GotFocus handler that closes its window: First closes the window the
 * second time it gets the focus (Shift+Tab from Second brings it back).
 * Once the close has begun, the closing window's fields hear no GotFocus
 * or LostFocus: each event prints one line, and the window's Close and
 * Deactivate print theirs. focus_closes_window.actions plays it. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

static void *gWindow, *gFirst, *gSecond;
static int gFirstFocus;

static const char* NameOf(void* field) { return field == gFirst ? "First" : "Second"; }

static void GotFocus(void* self) {
  lib_printf("%s GotFocus\n", NameOf(self));
  lib_fflush(0);
  if (self == gFirst && ++gFirstFocus == 2) {
    RuntimeCloseWindow(gWindow);
    QNSay("closed");
  }
}

static void LostFocus(void* self) {
  lib_printf("%s LostFocus\n", NameOf(self));
  lib_fflush(0);
}

static void FieldClose(void* self) {
  lib_printf("%s Close\n", NameOf(self));
  lib_fflush(0);
}

static void* Field(void* window, RuntimeClass* c, const QNString* name, int32_t top) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, 20, top, 200, 26);
  QNPropertyBool(&p, "Border", 1);
  return QNPropertiesAddTo(&p, window, name);
}

static RuntimeClass* gFieldClass;

static void CreateControls(void* self) {
  gFirst = Field(self, gFieldClass, QN_STRING("First"), 20);
  gSecond = Field(self, gFieldClass, QN_STRING("Second"), 60);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Focus Closes Window"), 100, 100, 240, 110);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }
static void WindowClose(void* self) { QNSay("window Close"); }
static void WindowDeactivate(void* self) { QNSay("window Deactivate"); }

void AppMain(void) {
  QNStartApp();
  gFieldClass = QNSubclass(RuntimeLookupClass(QN_STRING("EditField")), QN_STRING("WatchedField"));
  QNSetEventHandler(gFieldClass, "GotFocus", (void*)GotFocus);
  QNSetEventHandler(gFieldClass, "LostFocus", (void*)LostFocus);
  QNSetEventHandler(gFieldClass, "Close", (void*)FieldClose);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("FocusWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "Close", (void*)WindowClose);
  QNSetEventHandler(c, "Deactivate", (void*)WindowDeactivate);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gFirst);
  RuntimeUnlockObject(gSecond);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
