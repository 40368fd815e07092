/* A list box whose handler closes its window in the middle of the user's
 * click, key or heading press goes no further with it: nothing of the list
 * reaches the application after the window's Close.
 * listbox_closes_window.actions plays it.
 *
 * Three windows, one after the other, "List Closes 1" to "List Closes 3"
 * (300 x 200), each with List, a Listbox at 20,20, 200 x 120, with a
 * heading (Name, Age) and three rows. In the first the list's MouseDown
 * closes the window (and leaves the click to the list); in the second its
 * KeyDown does (the key goes on to the list); in the third its
 * HeaderPressed does (the sort would follow). Each event of the list
 * prints a line, "after Close" once the window's Close was raised. A
 * window's Close opens the next window. */
#include "QNControls.h"
#include "QNGtk.h"

static void *gWindow, *gList, *gReady;
static void *gWindows[3], *gLists[3];
static int gPhase, gClosed;
static RuntimeClass* gWindowClass;

static void Say(const char* what) {
  lib_printf("%d: List %s%s\n", gPhase, what, gClosed ? " after Close" : "");
  lib_fflush(0);
}

static void CloseWindow(void) { RuntimeCloseWindow(gWindow); }

static int32_t ListMouseDown(void* self, int32_t x, int32_t y) {
  Say("MouseDown");
  if (gPhase == 1) CloseWindow();
  return 0;
}

static int32_t ListKeyDown(void* self, const QNString* key) {
  Say("KeyDown");
  if (gPhase == 2) CloseWindow();
  return 0;
}

static int32_t ListHeaderPressed(void* self, int32_t column) {
  Say("HeaderPressed");
  if (gPhase == 3) CloseWindow();
  return 0;
}

static void ListChange(void* self) { Say("Change"); }
static int32_t ListCellClick(void* self, int32_t row, int32_t column, int32_t x, int32_t y) {
  Say("CellClick");
  return 0;
}
static int32_t ListSortColumn(void* self, int32_t column) {
  Say("SortColumn");
  return 0;
}
static void ListDoubleClick(void* self) { Say("DoubleClick"); }

static void CreateControls(void* self) {
  RuntimeClass* list = QNSubclass(RuntimeLookupClass(QN_STRING("Listbox")), QN_STRING("List"));
  QNSetEventHandler(list, "MouseDown", (void*)ListMouseDown);
  QNSetEventHandler(list, "KeyDown", (void*)ListKeyDown);
  QNSetEventHandler(list, "HeaderPressed", (void*)ListHeaderPressed);
  QNSetEventHandler(list, "Change", (void*)ListChange);
  QNSetEventHandler(list, "CellClick", (void*)ListCellClick);
  QNSetEventHandler(list, "SortColumn", (void*)ListSortColumn);
  QNSetEventHandler(list, "DoubleClick", (void*)ListDoubleClick);
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(list));
  QNPropertyBounds(&p, 20, 20, 200, 120);
  QNPropertyInt(&p, "ColumnCount", 2);
  QNPropertyBool(&p, "HasHeading", 1);
  QNPropertyInt(&p, "HeadingIndex", -1);
  QNPropertyString(&p, "InitialValue", "Name\tAge\nAnn\t31\nBob\t42\nCy\t7");
  QNPropertyString(&p, "ColumnWidths", "100, 100");
  QNPropertyInt(&p, "DefaultRowHeight", 20);
  gList = gLists[gPhase - 1] = QNPropertiesAddTo(&p, self, QN_STRING("List"));
}

static void Layout(void* self) {
  const QNString* titles[] = {QN_STRING("List Closes 1"), QN_STRING("List Closes 2"),
                              QN_STRING("List Closes 3")};
  QNPlaceWindow(self, titles[gPhase - 1], 100, 100, 300, 200);
  QNSetIntProperty(self, "Visible", 1);
}

static void Ready(void* timer) {
  if (!QNWindowViewable(gWindow)) return;
  QNSetIntProperty(timer, "Mode", 0);
  lib_printf("%d: ready\n", gPhase);
  lib_fflush(0);
}

static void Open(void* self) {
  if (gReady) RuntimeUnlockObject(gReady);
  gReady = QNStartTimer(QN_STRING("ReadyTimer"), Ready, 50, 2);
}

static void OpenWindow(void) {
  gClosed = 0;
  gWindows[gPhase - 1] = QNOpenWindow(gWindowClass, &gWindow);
}

/* The next window opens from the Close, so that one is always open. */
static void WindowClose(void* self) {
  lib_printf("%d: window Close\n", gPhase);
  lib_fflush(0);
  gClosed = 1;
  if (gPhase == 3) return;
  ++gPhase;
  OpenWindow();
}

void AppMain(void) {
  QNStartApp();
  gWindowClass = QNWindowClass(QN_STRING("ListWindow"), (void*)Layout, (void*)CreateControls,
                               (void*)Open);
  QNSetEventHandler(gWindowClass, "Close", (void*)WindowClose);
  gPhase = 1;
  OpenWindow();
  RuntimeRun();
  for (int i = 0; i < 3; ++i) {
    if (gLists[i]) RuntimeUnlockObject(gLists[i]);
    if (gWindows[i]) RuntimeUnlockObject(gWindows[i]);
  }
  if (gReady) RuntimeUnlockObject(gReady);
  QNSay("ended");
  RuntimeExit();
}
