/* List boxes ended from their drawing: the handlers of CellBackgroundPaint
 * and CellTextPaint run while the list draws its rows, and the drawing must
 * stop with the list (or its window) they close, raising nothing more.
 *
 *   Closer  at 10,10: its first CellBackgroundPaint closes the list
 *   Ender   at 10,130, hidden until Closer is closed (a timer shows it):
 *           its first CellTextPaint closes the window
 *
 * Every paint event prints its list, event, row and column. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void ControlClose(void* control);

static void *gWindow, *gCloser, *gEnder, *gTimer;
static int gCloserClosed;

static const char* NameOf(void* list) { return list == gCloser ? "Closer" : "Ender"; }

static void Print(void* list, const char* event, int32_t row, int32_t column) {
  lib_printf("%s %s %d %d\n", NameOf(list), event, row, column);
  lib_fflush(0);
}

static int32_t Background(void* self, void* g, int32_t row, int32_t column) {
  Print(self, "background", row, column);
  if (self == gCloser && !gCloserClosed) {
    gCloserClosed = 1;
    ControlClose(self);
    QNSay("Closer closed");
  }
  return 0;
}

static int32_t Text(void* self, void* g, int32_t row, int32_t column, int32_t x, int32_t y) {
  Print(self, "text", row, column);
  if (self == gEnder) {
    RuntimeCloseWindow(gWindow);
    QNSay("window closed");
  }
  return 0;
}

/* From the loop, once the Closer is gone: the Ender is shown. */
static void ShowEnder(void* timer) {
  if (!gCloserClosed) return;
  QNSetIntProperty(timer, "Mode", 0);
  QNSetIntProperty(gEnder, "Visible", 1);
}

static void* List(void* window, RuntimeClass* c, const QNString* name, int32_t top, int shown) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, 10, top, 150, 100);
  QNPropertyInt(&p, "ColumnCount", 2);
  QNPropertyString(&p, "InitialValue", "a\tb\nc\td\ne\tf");
  QNPropertyInt(&p, "DefaultRowHeight", 20);
  QNPropertyBool(&p, "Visible", shown);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(QN_STRING("Listbox")), QN_STRING("PaintList"));
  QNSetEventHandler(c, "CellBackgroundPaint", (void*)Background);
  QNSetEventHandler(c, "CellTextPaint", (void*)Text);
  gCloser = List(self, c, QN_STRING("Closer"), 10, 1);
  gEnder = List(self, c, QN_STRING("Ender"), 130, 0);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Paint Ends"), 100, 100, 200, 250);
  QNSetIntProperty(self, "Visible", 1);
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* timer = QNSubclass(RuntimeLookupClass(QN_STRING("Timer")), QN_STRING("ShowTimer"));
  QNSetEventHandler(timer, "Action", (void*)ShowEnder);
  gTimer = RuntimeNewObject(timer);
  QNSetIntProperty(gTimer, "Period", 20);
  QNSetIntProperty(gTimer, "Mode", 2);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("PaintWindow"), (void*)Layout, (void*)CreateControls, 0);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  QNSetIntProperty(gTimer, "Mode", 0);
  RuntimeUnlockObject(gTimer);
  RuntimeUnlockObject(gCloser);
  RuntimeUnlockObject(gEnder);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
