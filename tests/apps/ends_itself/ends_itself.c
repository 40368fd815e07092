/* A control that ends itself from one of its own events: one window with a
 * menu bar (File > Quit, a QuitMenuItem without a handler), an edit field
 * "Other" at 20,20 that holds the focus first, and the control under test,
 * "Target", at 20,60. Which control, which event and what its handler does
 * come from the environment (tests/e2e/test_ends_itself.py runs the table):
 *
 *   END_CLASS   the class: PushButton, CheckBox, RadioButton, EditField,
 *               TextArea (a multi-line EditField), PopupMenu, ComboBox,
 *               Listbox, ScrollBar, Slider, Canvas, TabPanel, PagePanel, or a
 *               control of libQNControlKit (BevelButton, DisclosureTriangle,
 *               LittleArrows, ImageWell, Placard: the image carries the
 *               plug-in)
 *   END_EVENT   the event whose handler acts (none: no handler acts, for
 *               File > Quit)
 *   END_ACTION  control: the handler closes its control (ControlClose(Me));
 *               window: it closes its window; quit: it quits the application
 *
 * The handler prints "ending EVENT" first and answers False (the default of
 * a handler that says nothing). A MouseDown before the MouseUp or MouseDrag
 * under test claims the click; GotFocus prints "got focus". After a closed
 * control a timer prints "control closed" from the loop: the driver then
 * closes the window through the window manager. Once the window is shown
 * and laid out the program prints
 *
 *   ready DY TX TY      the content area's top in the window (below the bar)
 *                       and the File title's middle
 *   menu open X Y       each time the File menu opens: the Quit item's middle
 *
 * all relative to the window's top-left corner. */
#include "QNControls.h"
#include "QNGtk.h"

QN_LIBC(char*, getenv, (const char*));

void RuntimeListInsertParent(void* list, int32_t row, const QNString* text, int32_t indent);

static const char *gClass, *gEvent, *gAction;
static void *gWindow, *gTarget, *gOther, *gApp;
static void *gReady, *gWatch, *gAfter;
static int gOpen, gMenuShown;

static int Same(const char* a, const char* b) { return QNTextEquals(a, b); }

static void StopTimer(void** timer) {
  if (!*timer) return;
  QNSetIntProperty(*timer, "Mode", 0);
  RuntimeUnlockObject(*timer);
  *timer = 0;
}

/* From the loop, once the event that closed the control has returned. */
static void AfterClose(void* timer) {
  QNSetIntProperty(timer, "Mode", 0);
  QNSay("control closed");
}

/* The handler of the event under test, whatever its parameters (the
 * caller removes them): it ends what END_ACTION names and answers False. */
static int32_t End(void* self) {
  lib_printf("ending %s\n", gEvent);
  lib_fflush(0);
  if (Same(gAction, "control")) {
    ControlClose(self);
    if (!gAfter) gAfter = QNStartTimer(QN_STRING("AfterTimer"), AfterClose, 20, 1);
  } else if (Same(gAction, "window")) {
    RuntimeCloseWindow(gWindow);
  } else if (Same(gAction, "quit")) {
    QN_ApplicationQuit(gApp);
  }
  return 0;
}

static int32_t Claim(void* self) { return 1; }
static void GotFocus(void* self) { QNSay("got focus"); }
/* For MouseExit: the pointer is moved out only once the entry was seen. */
static void Entered(void* self) { QNSay("entered"); }
static int WatchesEntry(void) { return Same(gEvent, "MouseExit"); }

/* --- the window's menu bar and where its parts are */

static void* FileTitle(void) { return QNFirstChild(QNMenuBarOf(gWindow)); }

static void WatchMenu(void* timer) {
  if (!gOpen) return;
  void* title = FileTitle();
  int shown = QNMenuOpen(title);
  if (shown && !gMenuShown) {
    QNAllocation a = QNPlaceIn(QNFirstChild(lib_gtk_menu_item_get_submenu(title)), gWindow);
    lib_printf("menu open %d %d\n", a.x + a.width / 2, a.y + a.height / 2);
    lib_fflush(0);
  }
  gMenuShown = shown;
}

/* Polled until the window is on the screen with its bar laid out, and the
 * File title has stood still for two polls (the window manager may still
 * be placing the window). */
static void Ready(void* timer) {
  static int32_t lastX = -1, lastY = -1;
  void* title = QNWindowViewable(gWindow) ? FileTitle() : 0;
  if (!title) return;
  QNAllocation t = QNPlaceIn(title, gWindow), bar = QNPlaceIn(QNMenuBarOf(gWindow), gWindow);
  if (t.width <= 1) return;
  int settled = t.x == lastX && t.y == lastY;
  lastX = t.x;
  lastY = t.y;
  if (!settled) return;
  QNSetIntProperty(timer, "Mode", 0);
  gWatch = QNStartTimer(QN_STRING("WatchTimer"), WatchMenu, 50, 2);
  lib_printf("ready %d %d %d\n", bar.y + bar.height, t.x + t.width / 2, t.y + t.height / 2);
  lib_fflush(0);
}

/* --- the controls */

static int IsKitClass(void) {
  static const char* const kKit[] = {"BevelButton", "DisclosureTriangle", "LittleArrows",
                                     "ImageWell", "Placard"};
  for (unsigned i = 0; i < sizeof kKit / sizeof kKit[0]; ++i)
    if (Same(gClass, kKit[i])) return 1;
  return 0;
}

/* The record of a class's name (class names are looked up as records). */
static const QNString* ClassName(const char* name) {
#define QN_CLASS_NAME(n) \
  if (Same(name, #n)) return QN_STRING(#n);
  QN_CLASS_NAME(PushButton)
  QN_CLASS_NAME(CheckBox)
  QN_CLASS_NAME(RadioButton)
  QN_CLASS_NAME(EditField)
  QN_CLASS_NAME(PopupMenu)
  QN_CLASS_NAME(ComboBox)
  QN_CLASS_NAME(Listbox)
  QN_CLASS_NAME(ScrollBar)
  QN_CLASS_NAME(Slider)
  QN_CLASS_NAME(Canvas)
  QN_CLASS_NAME(TabPanel)
  QN_CLASS_NAME(PagePanel)
  QN_CLASS_NAME(BevelButton)
  QN_CLASS_NAME(DisclosureTriangle)
  QN_CLASS_NAME(LittleArrows)
  QN_CLASS_NAME(ImageWell)
  QN_CLASS_NAME(Placard)
#undef QN_CLASS_NAME
  return 0;
}

/* The record of an event's name, for a handler of one instance. */
static const QNString* EventName(const char* event) {
#define QN_EVENT_NAME(n) \
  if (Same(event, #n)) return QN_STRING(#n);
  QN_EVENT_NAME(Action)
  QN_EVENT_NAME(MouseDown)
  QN_EVENT_NAME(MouseUp)
  QN_EVENT_NAME(MouseDrag)
  QN_EVENT_NAME(MouseEnter)
  QN_EVENT_NAME(MouseExit)
  QN_EVENT_NAME(MouseMove)
  QN_EVENT_NAME(ConstructContextualMenu)
  QN_EVENT_NAME(Up)
  QN_EVENT_NAME(Down)
#undef QN_EVENT_NAME
  return 0;
}

static int Claims(void) { return Same(gEvent, "MouseUp") || Same(gEvent, "MouseDrag"); }

/* A control of libQNControlKit, with handlers of its own (AddHandler). */
static void* MakeKitControl(void* window, RuntimeClass* c) {
  int arrows = Same(gClass, "LittleArrows"), triangle = Same(gClass, "DisclosureTriangle");
  void* control = QNNewControl(c, 20, 60, triangle ? 16 : arrows ? 13 : 80, triangle ? 16 : arrows ? 23 : 40, 1);
  const QNString* event = EventName(gEvent);
  if (event) RuntimeInstallInstanceEventHandler(control, event, (void*)End);
  if (Claims()) RuntimeInstallInstanceEventHandler(control, QN_STRING("MouseDown"), (void*)Claim);
  if (WatchesEntry())
    RuntimeInstallInstanceEventHandler(control, QN_STRING("MouseEnter"), (void*)Entered);
  WindowAddControl(window, QN_STRING("Target"), control);
  return control;
}

static void* MakeTarget(void* window) {
  int area = Same(gClass, "TextArea");
  const QNString* name = ClassName(area ? "EditField" : gClass);
  RuntimeClass* base = name ? RuntimeLookupClass(name) : 0;
  if (!base) {
    lib_printf("no class %s\n", gClass);
    lib_fflush(0);
    return 0;
  }
  if (IsKitClass()) return MakeKitControl(window, base);

  RuntimeClass* c = QNSubclass(base, QN_STRING("TargetClass"));
  if (*gEvent && !Same(gEvent, "none")) QNSetEventHandler(c, gEvent, (void*)End);
  if (Claims()) QNSetEventHandler(c, "MouseDown", (void*)Claim);
  if (WatchesEntry()) QNSetEventHandler(c, "MouseEnter", (void*)Entered);
  if (!Same(gEvent, "GotFocus")) QNSetEventHandler(c, "GotFocus", (void*)GotFocus);

  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  if (Same(gClass, "PushButton") || Same(gClass, "CheckBox") || Same(gClass, "RadioButton")) {
    QNPropertyBounds(&p, 20, 60, 150, 30);
    QNPropertyString(&p, "Caption", "Target");
  } else if (Same(gClass, "EditField") || area) {
    QNPropertyBounds(&p, 20, 60, 200, area ? 80 : 26);
    QNPropertyString(&p, "Text", "abc");
    if (area) QNPropertyBool(&p, "MultiLine", 1);
    if (Same(gEvent, "ValidationError")) QNPropertyString(&p, "Mask", "###");
  } else if (Same(gClass, "PopupMenu") || Same(gClass, "ComboBox")) {
    QNPropertyBounds(&p, 20, 60, 150, 28);
    QNPropertyString(&p, "InitialValue", "a\r\nb\r\nc\r\n");
  } else if (Same(gClass, "Listbox")) {
    QNPropertyBounds(&p, 20, 60, 200, 120);
    QNPropertyInt(&p, "ColumnCount", 2);
    QNPropertyBool(&p, "HasHeading", 1);
    QNPropertyInt(&p, "HeadingIndex", -1);
    QNPropertyString(&p, "InitialValue", "Name\tAge\nAnn\t31\nBob\t42\nCy\t7");
    QNPropertyString(&p, "ColumnWidths", "100, 100");
    QNPropertyInt(&p, "DefaultRowHeight", 20);
    QNPropertyBool(&p, "Hierarchical",
                   Same(gEvent, "ExpandRow") || Same(gEvent, "CollapseRow"));
  } else if (Same(gClass, "ScrollBar") || Same(gClass, "Slider")) {
    QNPropertyBounds(&p, 20, 60, 200, Same(gClass, "Slider") ? 30 : 16);
    QNPropertyInt(&p, "Minimum", 0);
    QNPropertyInt(&p, "Maximum", 100);
    QNPropertyInt(&p, "LineStep", 1);
    QNPropertyInt(&p, "PageStep", 10);
  } else if (Same(gClass, "Canvas")) {
    QNPropertyBounds(&p, 20, 60, 200, 100);
    QNPropertyBool(&p, "AcceptFocus", 1);
  } else if (Same(gClass, "TabPanel")) {
    QNPropertyBounds(&p, 20, 60, 300, 150);
    QNPropertyString(&p, "TabDefinition", "One\rTwo\r");
  } else if (Same(gClass, "PagePanel")) {
    QNPropertyBounds(&p, 20, 60, 300, 150);
    QNPropertyInt(&p, "PanelCount", 2);
  } else {
    QNPropertyBounds(&p, 20, 60, 200, 100);
  }
  void* control = QNPropertiesAddTo(&p, window, QN_STRING("Target"));
  if (Same(gClass, "RadioButton")) {
    /* A second button of the group, on: the target starts off, so that a
       click turns it on. */
    QNPropertiesBegin(&p, QNNewObjectOf(base));
    QNPropertyBounds(&p, 20, 100, 150, 30);
    QNPropertyString(&p, "Caption", "Sibling");
    QNPropertyBool(&p, "Value", 1);
    RuntimeUnlockObject(QNPropertiesAddTo(&p, window, QN_STRING("Sibling")));
  }
  return control;
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("EditField"))));
  QNPropertyBounds(&p, 20, 20, 200, 26);
  QNPropertyString(&p, "Text", "other");
  gOther = QNPropertiesAddTo(&p, self, QN_STRING("Other"));
  gTarget = MakeTarget(self);
}

static void WindowLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Ends Itself"), 100, 100, 400, 320);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  QNSetIntProperty(self, "Visible", 1);
}

static void WindowOpen(void* self) {
  gOpen = 1;
  /* A closed folder as the first row, its triangle where the driver clicks. */
  if (gTarget && (Same(gEvent, "ExpandRow") || Same(gEvent, "CollapseRow"))) {
    RuntimeListInsertParent(gTarget, 0, QN_STRING("folder"), 0);
  }
  gReady = QNStartTimer(QN_STRING("ReadyTimer"), Ready, 50, 2);
}

static void WindowClose(void* self) {
  gOpen = 0;
  StopTimer(&gReady);
  StopTimer(&gWatch);
}

static const char* Env(const char* name) {
  const char* value = lib_getenv(name);
  return value ? value : "";
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gClass = Env("END_CLASS");
  gEvent = Env("END_EVENT");
  gAction = Env("END_ACTION");
  RuntimeRegisterAppObject(0);
  gApp = getAppObject();
  QNSetIntProperty(gApp, "AutoQuit", 1);

  RuntimeClass* menuItem = RuntimeLookupClass(QN_STRING("MenuItem"));
  void* bar = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MenuBar")));
  void* file = QNMenuItem(menuItem, QN_STRING("&File"), QN_STRING("FileMenu"));
  void* quit = QNMenuItem(RuntimeLookupClass(QN_STRING("QuitMenuItem")), QN_STRING("&Quit"),
                          QN_STRING("FileQuit"));
  RuntimeMenuItemAppend(file, quit);
  RuntimeMenuItemAppend(bar, file);

  RuntimeClass* c = QNWindowClass(QN_STRING("EndWindow"), (void*)WindowLayout,
                                  (void*)CreateControls, (void*)WindowOpen);
  QNSetEventHandler(c, "Close", (void*)WindowClose);
  QNOpenWindow(c, &gWindow);
  WindowMenuBarSetter(gWindow, 0, bar);
  RuntimeUnlockObject(quit);
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(bar);
  RuntimeRun();
  StopTimer(&gAfter);
  if (gTarget) RuntimeUnlockObject(gTarget);
  if (gOther) RuntimeUnlockObject(gOther);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
