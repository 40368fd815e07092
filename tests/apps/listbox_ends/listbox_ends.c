/* List boxes whose handlers end them, as a user drives them
 * (listbox_ends.actions): each handler says what it does, then closes its
 * own list (ControlClose), closes the list's window, or quits the
 * application, and returns false where the event has a result, so that
 * the list would go on with the event if it did not see that it was gone.
 *
 *   "Ends Self"   a list for each event, at its place in a grid of 160 x
 *                 110 cells, each closing itself:
 *                   0 CellClick     1 KeyDown       2 HeaderPressed 3 Change
 *                   4 DoubleClick   5 GotFocus      6 LostFocus     7 CellAction
 *                   8 ExpandRow     9 SortColumn   10 CellKeyDown
 *                 (CellAction: a check box column; ExpandRow: a folder;
 *                 CellKeyDown: the key e opens the editor of cell 0, 0,
 *                 whose CellGotFocus says it has the keyboard)
 *   "Close CellClick", "Close KeyDown", "Close HeaderPressed"
 *                 one list at 10,10 whose event closes its window
 *   "Quit"        one list at 10,10 quitting from KeyDown
 *
 * Every list is 150 x 100 with rows of 20 pixels; the heading, where there
 * is one, is 23 high. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void ControlClose(void* control);
void QN_ApplicationQuit(void* app);
void RuntimeRegisterAppObject(void* app);
void RuntimeListAddRow(void* list, const QNString* text);
void RuntimeListAddParent(void* list, const QNString* text);
void listColumnTypeSetter(void* list, int32_t column, int32_t type);
void listColumnSortDirectionSetter(void* list, int32_t column, int32_t direction);
void listEditCell(void* list, int32_t row, int32_t column);

enum { kSelf, kWindow, kQuit };

static void* gApp;
static RuntimeClass *gListClass, *gWindowClass;

/* The lists and the windows, as they were made. */
static struct {
  void* list;
  void* window;
  const char* name;
} gLists[16];
static int gListCount;
static struct {
  void* window;
  int ending;
  int event; /* of its one list, but for the first window */
} gWindows[5];
static int gWindowCount;

static int Find(void* list) {
  for (int i = 0; i < gListCount; ++i)
    if (gLists[i].list == list) return i;
  return 0;
}

static const char* NameOf(void* list) { return gLists[Find(list)].name; }

static int EndingOfWindow(void* window) {
  for (int i = 0; i < gWindowCount; ++i)
    if (gWindows[i].window == window) return gWindows[i].ending;
  return kSelf;
}

static int EndingOf(void* list) { return EndingOfWindow(gLists[Find(list)].window); }

static void End(void* list, const char* event) {
  int ending = EndingOf(list);
  lib_printf("%s %s: %s\n", NameOf(list), event,
             ending == kSelf ? "closing the list" : ending == kWindow ? "closing the window"
                                                                      : "quitting");
  lib_fflush(0);
  if (ending == kSelf)
    ControlClose(list);
  else if (ending == kWindow)
    RuntimeCloseWindow(gLists[Find(list)].window);
  else
    QN_ApplicationQuit(gApp);
  QNSay("  done");
}

/* Each list ends on the event its name gives; the other handlers do
 * nothing. */
static int Named(void* list, const char* name) { return QNTextEquals(NameOf(list), name); }

static int OnCellClick(void* self, int32_t row, int32_t column, int32_t x, int32_t y) {
  if (Named(self, "CellClick")) End(self, "CellClick");
  return 0;
}

static int OnKeyDown(void* self, const QNString* key) {
  if (Named(self, "CellKeyDown") && QN_TEXT(key)[0] == 'e') {
    listEditCell(self, 0, 0);
    return 1;
  }
  if (Named(self, "KeyDown")) End(self, "KeyDown");
  return 0;
}

static int OnHeaderPressed(void* self, int32_t column) {
  if (Named(self, "HeaderPressed")) End(self, "HeaderPressed");
  return 0;
}

static void OnChange(void* self) {
  if (Named(self, "Change")) End(self, "Change");
}

static void OnDoubleClick(void* self) {
  if (Named(self, "DoubleClick")) End(self, "DoubleClick");
}

static void OnGotFocus(void* self) {
  if (Named(self, "GotFocus")) End(self, "GotFocus");
}

static void OnLostFocus(void* self) {
  if (Named(self, "LostFocus")) End(self, "LostFocus");
}

static void OnCellAction(void* self, int32_t row, int32_t column) {
  if (Named(self, "CellAction")) End(self, "CellAction");
}

static void OnExpandRow(void* self, int32_t row) {
  if (Named(self, "ExpandRow")) End(self, "ExpandRow");
}

static int OnSortColumn(void* self, int32_t column) {
  if (Named(self, "SortColumn")) End(self, "SortColumn");
  return 0;
}

/* The editor opened by the key e has the keyboard: the next key is its. */
static void OnCellGotFocus(void* self, int32_t row, int32_t column) {
  if (Named(self, "CellKeyDown")) {
    lib_printf("%s CellGotFocus %d, %d\n", NameOf(self), (int)row, (int)column);
    lib_fflush(0);
  }
}

static int OnCellKeyDown(void* self, int32_t row, int32_t column, const QNString* key) {
  if (Named(self, "CellKeyDown")) End(self, "CellKeyDown");
  return 0;
}

/* Control names come from constant records. */
static const QNString* NameRecord(int i) {
  switch (i) {
    case 0: return QN_STRING("CellClick");
    case 1: return QN_STRING("KeyDown");
    case 2: return QN_STRING("HeaderPressed");
    case 3: return QN_STRING("Change");
    case 4: return QN_STRING("DoubleClick");
    case 5: return QN_STRING("GotFocus");
    case 6: return QN_STRING("LostFocus");
    case 7: return QN_STRING("CellAction");
    case 8: return QN_STRING("ExpandRow");
    case 9: return QN_STRING("SortColumn");
    default: return QN_STRING("CellKeyDown");
  }
}

static const char* const kSelfEvents[] = {"CellClick",   "KeyDown",   "HeaderPressed", "Change",
                                          "DoubleClick", "GotFocus",  "LostFocus",     "CellAction",
                                          "ExpandRow",   "SortColumn", "CellKeyDown"};
enum { kSelfCount = sizeof kSelfEvents / sizeof kSelfEvents[0] };

static void* List(void* window, int i, int32_t left, int32_t top, int heading, int hierarchical) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gListClass));
  QNPropertyBounds(&p, left, top, 150, 100);
  QNPropertyInt(&p, "ColumnCount", 2);
  QNPropertyBool(&p, "HasHeading", heading);
  QNPropertyInt(&p, "HeadingIndex", -1);
  QNPropertyString(&p, "InitialValue",
                   heading ? "Name\tAge\nAnn\t31\nBob\t42" : "Ann\t31\nBob\t42");
  QNPropertyString(&p, "ColumnWidths", "75, 75");
  QNPropertyBool(&p, "Hierarchical", hierarchical);
  QNPropertyInt(&p, "DefaultRowHeight", 20);
  void* list = QNPropertiesAddTo(&p, window, NameRecord(i));
  gLists[gListCount].list = list;
  gLists[gListCount].window = window;
  gLists[gListCount].name = kSelfEvents[i];
  gListCount++;
  return list;
}

/* Called while the window object is made: it is the window NewWindow
 * announced last. */
static void CreateControls(void* self) {
  int w = gWindowCount++;
  gWindows[w].window = self;
  if (gWindows[w].ending != kSelf) {
    List(self, gWindows[w].event, 10, 10, 1, 0);
    return;
  }
  for (int i = 0; i < kSelfCount; ++i) {
    const char* name = kSelfEvents[i];
    int heading = QNTextEquals(name, "HeaderPressed") || QNTextEquals(name, "SortColumn");
    List(self, i, 10 + 160 * (i % 4), 10 + 110 * (i / 4), heading,
         QNTextEquals(name, "ExpandRow"));
  }
}

/* What needs the lists' panes. */
static void WindowOpen(void* self) {
  for (int i = 0; i < gListCount; ++i) {
    void* list = gLists[i].list;
    if (gLists[i].window != self) continue;
    if (Named(list, "CellAction")) listColumnTypeSetter(list, 0, 2);
    if (Named(list, "SortColumn")) listColumnSortDirectionSetter(list, 0, 1);
    if (Named(list, "ExpandRow")) RuntimeListAddParent(list, QN_STRING("folder"));
  }
}

static void NewWindow(const QNString* title, int ending, int event) {
  gWindows[gWindowCount].ending = ending;
  gWindows[gWindowCount].event = event;
  void* window = RuntimeNewObject(gWindowClass);
  WindowDefaultConstructor(window);
  windowTitleSetter(window, 0, title);
  QNSizeWindow(window, ending == kSelf ? 650 : 300, ending == kSelf ? 340 : 130);
  QNSetIntProperty(window, "Visible", 1);
}

static void AppOpen(void* app) {
  NewWindow(QN_STRING("Ends Self"), kSelf, -1);
  NewWindow(QN_STRING("Close CellClick"), kWindow, 0);
  NewWindow(QN_STRING("Close KeyDown"), kWindow, 1);
  NewWindow(QN_STRING("Close HeaderPressed"), kWindow, 2);
  NewWindow(QN_STRING("Quit"), kQuit, 1);
  QNSay("ready");
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gListClass = QNSubclass(RuntimeLookupClass(QN_STRING("Listbox")), QN_STRING("EndingList"));
  QNSetEventHandler(gListClass, "CellClick", (void*)OnCellClick);
  QNSetEventHandler(gListClass, "KeyDown", (void*)OnKeyDown);
  QNSetEventHandler(gListClass, "HeaderPressed", (void*)OnHeaderPressed);
  QNSetEventHandler(gListClass, "Change", (void*)OnChange);
  QNSetEventHandler(gListClass, "DoubleClick", (void*)OnDoubleClick);
  QNSetEventHandler(gListClass, "GotFocus", (void*)OnGotFocus);
  QNSetEventHandler(gListClass, "LostFocus", (void*)OnLostFocus);
  QNSetEventHandler(gListClass, "CellAction", (void*)OnCellAction);
  QNSetEventHandler(gListClass, "ExpandRow", (void*)OnExpandRow);
  QNSetEventHandler(gListClass, "SortColumn", (void*)OnSortColumn);
  QNSetEventHandler(gListClass, "CellGotFocus", (void*)OnCellGotFocus);
  QNSetEventHandler(gListClass, "CellKeyDown", (void*)OnCellKeyDown);
  gWindowClass = QNSubclass(RuntimeLookupClass(QN_STRING("Window")), QN_STRING("EndsWindow"));
  QNSetEventHandler(gWindowClass, "CreateControls", (void*)CreateControls);
  QNSetEventHandler(gWindowClass, "Open", (void*)WindowOpen);
  RuntimeClass* app =
      QNSubclass(RuntimeLookupClass(QN_STRING("Application")), QN_STRING("EndsApp"));
  QNSetEventHandler(app, "Open", (void*)AppOpen);
  gApp = RuntimeNewObject(app);
  RuntimeRegisterAppObject(gApp);
  RuntimeRun();
  for (int i = 0; i < gListCount; ++i) RuntimeUnlockObject(gLists[i].list);
  for (int i = 0; i < gWindowCount; ++i) RuntimeUnlockObject(gWindows[i].window);
  RuntimeUnlockObject(gApp);
  QNSay("ended");
  RuntimeExit();
}
