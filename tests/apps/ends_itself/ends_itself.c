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

QN_LIBC(int, fflush, (void*));
QN_LIBC(char*, getenv, (const char*));

#define QN_QUOTED_LIBRARY_FUNCTION(library, result, name, params) \
  extern result lib_##name params __asm__("\"" library "$" #name "\"")
#define GTK "libgtk-x11-2.0.so.0"
#define GDK "libgdk-x11-2.0.so.0"
#define GLIB "libglib-2.0.so.0"

typedef struct QNList {
  void* data;
  struct QNList* next;
  struct QNList* prev;
} QNList;
typedef struct {
  int32_t x, y, width, height;
} QNAllocation;

QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_bin_get_child, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, QNList*, gtk_container_get_children, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_menu_item_get_submenu, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_get_mapped, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_get_visible, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_widget_get_window, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void, gtk_widget_get_allocation, (void*, QNAllocation*));
QN_QUOTED_LIBRARY_FUNCTION(GDK, void, gdk_window_get_origin, (void*, int32_t*, int32_t*));
QN_QUOTED_LIBRARY_FUNCTION(GDK, int, gdk_window_is_viewable, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GLIB, void, g_list_free, (QNList*));

void* getAppObject(void);
void QN_ApplicationQuit(void* app);
void ControlClose(void* control);
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void WindowMenuBarSetter(void* window, int32_t parameter, void* menuBar);
int32_t WindowHandleGetter(void* window, int32_t parameter);
void RuntimeMenuItemTextSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemNameSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemAppend(void* menu, void* item);
void RuntimeInstallInstanceEventHandler(void* target, const QNString* eventName, void* handler);
void RuntimeListInsertParent(void* list, int32_t row, const QNString* text, int32_t indent);

static const char *gClass, *gEvent, *gAction;
static void *gWindow, *gTarget, *gOther, *gApp;
static void *gReady, *gWatch, *gAfter;
static RuntimeClass* gTimerClass;
static int gOpen, gMenuShown;

static void Say(const char* text) {
  lib_printf("%s\n", text);
  lib_fflush(0);
}

static int Same(const char* a, const char* b) { return QNTextEquals(a, b); }

static void* StartTimer(const QNString* name, void (*action)(void*), int32_t period, int mode) {
  RuntimeClass* c = QNSubclass(gTimerClass, name);
  QNSetEventHandler(c, "Action", (void*)action);
  void* timer = RuntimeNewObject(c);
  QNSetIntProperty(timer, "Period", period);
  QNSetIntProperty(timer, "Mode", mode);
  return timer;
}

static void StopTimer(void** timer) {
  if (!*timer) return;
  QNSetIntProperty(*timer, "Mode", 0);
  RuntimeUnlockObject(*timer);
  *timer = 0;
}

/* From the loop, once the event that closed the control has returned. */
static void AfterClose(void* timer) {
  QNSetIntProperty(timer, "Mode", 0);
  Say("control closed");
}

/* The handler of the event under test, whatever its parameters (the
 * caller removes them): it ends what END_ACTION names and answers False. */
static int32_t End(void* self) {
  lib_printf("ending %s\n", gEvent);
  lib_fflush(0);
  if (Same(gAction, "control")) {
    ControlClose(self);
    if (!gAfter) gAfter = StartTimer(QN_STRING("AfterTimer"), AfterClose, 20, 1);
  } else if (Same(gAction, "window")) {
    RuntimeCloseWindow(gWindow);
  } else if (Same(gAction, "quit")) {
    QN_ApplicationQuit(gApp);
  }
  return 0;
}

static int32_t Claim(void* self) { return 1; }
static void GotFocus(void* self) { Say("got focus"); }
/* For MouseExit: the pointer is moved out only once the entry was seen. */
static void Entered(void* self) { Say("entered"); }
static int WatchesEntry(void) { return Same(gEvent, "MouseExit"); }

/* --- the window's menu bar and where its parts are */

static void* MenuBarOf(void) {
  void* box = lib_gtk_bin_get_child((void*)(intptr_t)WindowHandleGetter(gWindow, 0));
  QNList* children = box ? lib_gtk_container_get_children(box) : 0;
  void* bar = children ? children->data : 0;
  lib_g_list_free(children);
  return bar;
}

/* The widget's allocation, relative to the window's top-left corner. */
static QNAllocation Place(void* widget) {
  QNAllocation a;
  int32_t x, y, left, top;
  lib_gtk_widget_get_allocation(widget, &a);
  lib_gdk_window_get_origin(lib_gtk_widget_get_window(widget), &x, &y);
  lib_gdk_window_get_origin(
      lib_gtk_widget_get_window((void*)(intptr_t)WindowHandleGetter(gWindow, 0)), &left, &top);
  a.x += x - left;
  a.y += y - top;
  return a;
}

static void* FileTitle(void) {
  void* bar = MenuBarOf();
  QNList* titles = bar ? lib_gtk_container_get_children(bar) : 0;
  void* title = titles ? titles->data : 0;
  lib_g_list_free(titles);
  return title;
}

static void WatchMenu(void* timer) {
  if (!gOpen) return;
  void* title = FileTitle();
  void* menu = title ? lib_gtk_menu_item_get_submenu(title) : 0;
  QNList* items = menu ? lib_gtk_container_get_children(menu) : 0;
  int shown = menu && lib_gtk_widget_get_visible(menu) && items &&
              lib_gtk_widget_get_mapped(items->data);
  if (shown && !gMenuShown) {
    QNAllocation a = Place(items->data);
    lib_printf("menu open %d %d\n", a.x + a.width / 2, a.y + a.height / 2);
    lib_fflush(0);
  }
  gMenuShown = shown;
  lib_g_list_free(items);
}

/* Polled until the window is on the screen with its bar laid out, and the
 * File title has stood still for two polls (the window manager may still
 * be placing the window). */
static void Ready(void* timer) {
  static int32_t lastX = -1, lastY = -1;
  void* top = (void*)(intptr_t)WindowHandleGetter(gWindow, 0);
  void* gdk = top ? lib_gtk_widget_get_window(top) : 0;
  void* title = gdk && lib_gdk_window_is_viewable(gdk) ? FileTitle() : 0;
  if (!title) return;
  QNAllocation t = Place(title), bar = Place(MenuBarOf());
  if (t.width <= 1) return;
  int settled = t.x == lastX && t.y == lastY;
  lastX = t.x;
  lastY = t.y;
  if (!settled) return;
  QNSetIntProperty(timer, "Mode", 0);
  gWatch = StartTimer(QN_STRING("WatchTimer"), WatchMenu, 50, 2);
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
  windowTitleSetter(self, 0, QN_STRING("Ends Itself"));
  QNSetIntProperty(self, "Left", 100);
  QNSetIntProperty(self, "Top", 100);
  QNSetIntProperty(self, "Width", 400);
  QNSetIntProperty(self, "Height", 320);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  QNSetIntProperty(self, "Visible", 1);
}

static void WindowOpen(void* self) {
  gOpen = 1;
  /* A closed folder as the first row, its triangle where the driver clicks. */
  if (gTarget && (Same(gEvent, "ExpandRow") || Same(gEvent, "CollapseRow"))) {
    RuntimeListInsertParent(gTarget, 0, QN_STRING("folder"), 0);
  }
  gReady = StartTimer(QN_STRING("ReadyTimer"), Ready, 50, 2);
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
  gTimerClass = RuntimeLookupClass(QN_STRING("Timer"));
  RuntimeRegisterAppObject(0);
  gApp = getAppObject();
  QNSetIntProperty(gApp, "AutoQuit", 1);

  RuntimeClass* menuItem = RuntimeLookupClass(QN_STRING("MenuItem"));
  void* bar = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MenuBar")));
  void* file = RuntimeNewObject(menuItem);
  RuntimeMenuItemTextSetter(file, 0, QN_STRING("&File"));
  RuntimeMenuItemNameSetter(file, 0, QN_STRING("FileMenu"));
  void* quit = RuntimeNewObject(RuntimeLookupClass(QN_STRING("QuitMenuItem")));
  RuntimeMenuItemTextSetter(quit, 0, QN_STRING("&Quit"));
  RuntimeMenuItemNameSetter(quit, 0, QN_STRING("FileQuit"));
  RuntimeMenuItemAppend(file, quit);
  RuntimeMenuItemAppend(bar, file);

  RuntimeClass* c = QNSubclass(RuntimeLookupClass(QN_STRING("Window")), QN_STRING("EndWindow"));
  QNSetEventHandler(c, "Layout", (void*)WindowLayout);
  QNSetEventHandler(c, "CreateControls", (void*)CreateControls);
  QNSetEventHandler(c, "Open", (void*)WindowOpen);
  QNSetEventHandler(c, "Close", (void*)WindowClose);
  gWindow = RuntimeNewObject(c);
  WindowDefaultConstructor(gWindow);
  WindowMenuBarSetter(gWindow, 0, bar);
  RuntimeUnlockObject(quit);
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(bar);
  RuntimeRun();
  StopTimer(&gAfter);
  if (gTarget) RuntimeUnlockObject(gTarget);
  if (gOther) RuntimeUnlockObject(gOther);
  RuntimeUnlockObject(gWindow);
  Say("ended");
  RuntimeExit();
}
