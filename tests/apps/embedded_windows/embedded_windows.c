/* ContainerControl windows embedded in a window, one of them two levels
 * deep: where their controls stand (the control fields, Left and Top as
 * the dialect reads them, and the widgets on the window), what a hidden
 * embedded window keeps hidden, moving an embedded window, TabPanelIndex
 * through the embedding, the events its
 * control passes on, and closing the host: every control gets Close, and
 * afterwards only our own references are left. One line per check. */
#include "QNWindows.h"
#include "QNGtk.h"

/* Builds three nested windows, Host holding Panel holding Inner, each with one TestControl made by
   its controls handler and kept in a global (gPlain, gA, gB). AppMain then embeds them from the
   outside in, and changes visibility, position and tab index at the outer levels while the report
   helpers print what reached the inner ones. There is no event loop: each step is a direct call
   whose effect is read back at once. The last part closes the host and compares reference counts,
   so each lock and unlock before it affects the printed numbers. */
QN_QUOTED_LIBRARY_FUNCTION(GTK, void, gtk_container_child_get, (void*, void*, ...));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_widget_get_parent, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void, gtk_widget_get_size_request, (void*, int*, int*));

void EmbedWithin(void* window, void* host, int32_t left, int32_t top, int32_t width,
                 int32_t height);
void ControlClose(void* control);
void RuntimeLockObject(void* o);

static RuntimeClass* gTestControl;
static void *gPlain, *gA, *gB;
static int gCloses, gWindowCloses, gMouseMoves;

/* Reads the count straight from the object's header, so the caller must still hold a reference of
   its own; after the last unlock the memory may be gone. */
static int32_t Refs(void* o) { return ((RuntimeObject*)o)->refCount; }

/* Where the control's widget stands on its window's GtkFixed. */
static void WidgetPlace(void* control, int* x, int* y) {
  /* The widget pointer travels through an integer property, which works only where a pointer fits
     in that integer. */
  void* widget = (void*)QNGetIntProperty(control, "Handle");
  *x = *y = -1;
  /* x and y are child properties that GtkFixed keeps for each child, so they are asked of the
     parent. The list of names must end in a null pointer. A control without a widget keeps the
     -1,-1 set above. */
  if (widget) lib_gtk_container_child_get(lib_gtk_widget_get_parent(widget), widget, "x", x, "y", y, (void*)0);
}

/* GTK's visible flag is the widget's own and ignores its parents. A 0 for a control inside a
   hidden window therefore means that the runtime hid that control's widget too. */
static int Shown(void* control) {
  void* widget = (void*)QNGetIntProperty(control, "Handle");
  return widget && lib_gtk_widget_get_visible(widget);
}

static void ReportShown(const char* when, void* panelControl, void* innerControl) {
  lib_printf("%s: shown panel %d, A %d, inner %d, B %d\n", when, Shown(panelControl), Shown(gA),
             Shown(innerControl), Shown(gB));
}

/* Prints one place from three sources, so that a move which updates only some of them shows up. In
   the top-level window A belongs at 100+10, 50+20 = 110,70 and B at 100+40+5, 50+60+6 = 145,116. */
static void Report(const char* name, void* control) {
  ControlObject* f = (ControlObject*)control;
  int x, y;
  WidgetPlace(control, &x, &y);
  lib_printf("%s: Left %d Top %d, fields %d,%d, widget %d,%d\n", name,
             QNGetIntProperty(control, "Left"), QNGetIntProperty(control, "Top"), f->bounds.left,
             f->bounds.top, x, y);
}

/* Set on TestControl only, so it counts Plain, A and B but not the controls that embed the
   windows. */
static void ControlClosed(void* self) { ++gCloses; }
static void WindowClosed(void* self) { ++gWindowCloses; }
static void WindowMouseMove(void* self, int32_t x, int32_t y) {
  ++gMouseMoves;
  lib_printf("panel MouseMove %d,%d\n", x, y);
}

static void HostLayout(void* self) {
  QNSizeWindow(self, 400, 300);
  QNSetIntProperty(self, "Visible", 1);
}
static void HostControls(void* self) {
  gPlain = QNNewControl(gTestControl, 5, 5, 20, 20, 1);
  WindowAddControl(self, QN_STRING("Plain"), gPlain);
}

/* Starts hidden, unlike Inner, so that the first visibility report can tell Inner's own setting
   from what the panel imposes on it. */
static void PanelLayout(void* self) {
  QNSetIntProperty(self, "Visible", 0);
  QNSizeWindow(self, 200, 150);
}
/* The place is in the panel's own coordinates. gA keeps the reference from making the control,
   which AppMain drops at the end. */
static void PanelControls(void* self) {
  gA = QNNewControl(gTestControl, 10, 20, 30, 30, 1);
  WindowAddControl(self, QN_STRING("A"), gA);
}

static void InnerLayout(void* self) {
  QNSetIntProperty(self, "Visible", 1);
  QNSizeWindow(self, 80, 50);
}
static void InnerControls(void* self) {
  gB = QNNewControl(gTestControl, 5, 6, 10, 10, 1);
  WindowAddControl(self, QN_STRING("B"), gB);
}

static RuntimeClass* Window(RuntimeClass* base, const QNString* name, void* layout,
                            void* controls) {
  /* The Close handler goes on the class, before the caller makes an instance of it. All three
     windows come through here, so gWindowCloses covers each of them. */
  RuntimeClass* c = QNWindowSubclass(base, name, layout, controls, 0);
  QNSetEventHandler(c, "Close", (void*)WindowClosed);
  return c;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* window = RuntimeLookupClass(QN_STRING("Window"));
  RuntimeClass* container = RuntimeLookupClass(QN_STRING("ContainerControl"));
  RuntimeClass* player = RuntimeLookupClass(QN_STRING("MoviePlayer"));
  RuntimeClass* embedding = RuntimeLookupClass(QN_STRING("EmbeddedWindowControl"));
  if (!window || !container || !player || !embedding) {
    lib_printf("a class is missing\n");
    return;
  }
  RuntimeRegisterAppObject(0);
  gTestControl = QNSubclass(player, QN_STRING("TestControl"));
  QNSetEventHandler(gTestControl, "Close", (void*)ControlClosed);

  void* host = RuntimeNewObject(Window(window, QN_STRING("Host"), HostLayout, HostControls));
  /* Only the host is constructed as a window of its own; the other two get their place later from
     EmbedWithin. */
  WindowDefaultConstructor(host);
  RuntimeClass* panelClass = Window(container, QN_STRING("Panel"), PanelLayout, PanelControls);
  QNSetEventHandler(panelClass, "MouseMove", (void*)WindowMouseMove);
  void* panel = RuntimeNewObject(panelClass);
  void* inner = RuntimeNewObject(Window(container, QN_STRING("Inner"), InnerLayout, InnerControls));
  /* Each read of _Control hands over a reference, which is released before the host closes. */
  void* panelControl = QNGetObjectProperty(panel, "_Control");
  void* innerControl = QNGetObjectProperty(inner, "_Control");
  /* Two references on the panel are ours and its embedding control's. A exists already but has no
     pane, because its window is not embedded in anything yet. */
  lib_printf("made: embedding controls %d %d, window locked by its control %d, A has no pane %d\n",
             panelControl != 0, innerControl != 0, Refs(panel) == 2,
             ((ControlObject*)gA)->pane == 0);

  /* A width and height of -1 keep the size from the window's layout, here 200 by 150, which the
     size request below should show. */
  EmbedWithin(panel, host, 100, 50, -1, -1);
  EmbedWithin(inner, panel, 40, 60, -1, -1);
  int w = -1, h = -1;
  /* Asks for the requested size rather than the allocated one, since no loop runs here to lay the
     widgets out. */
  lib_gtk_widget_get_size_request((void*)QNGetIntProperty(panelControl, "Handle"), &w, &h);
  lib_printf("panel: Left %d Top %d, its pane %dx%d\n", QNGetIntProperty(panel, "Left"),
             QNGetIntProperty(panel, "Top"), w, h);
  lib_printf("inner: Left %d Top %d\n", QNGetIntProperty(inner, "Left"),
             QNGetIntProperty(inner, "Top"));
  Report("panel control", panelControl);
  Report("inner control", innerControl);
  Report("A", gA);
  Report("B", gB);
  /* The panel was hidden when embedded: so is everything inside it, also
   * the window embedded in it afterwards. */
  ReportShown("hidden panel", panelControl, innerControl);
  QNSetIntProperty(panel, "Visible", 1);
  ReportShown("panel shown", panelControl, innerControl);
  /* Inner's own Visible is now 0, so showing the panel again must not bring back Inner or B. */
  QNSetIntProperty(inner, "Visible", 0);
  QNSetIntProperty(panel, "Visible", 0);
  QNSetIntProperty(panel, "Visible", 1);
  ReportShown("inner hidden, panel hidden and shown again", panelControl, innerControl);
  QNSetIntProperty(inner, "Visible", 1);
  lib_fflush(0);

  /* Only the windows are moved; the controls must follow. A belongs at 120+10, 50+20 = 130,70 and
     B at 120+40+5, 50+70+6 = 165,126 in the top-level window. */
  QNSetIntProperty(panel, "Left", 120);
  QNSetIntProperty(inner, "Top", 70);
  lib_printf("moved panel to Left 120 and inner to Top 70:\n");
  Report("A", gA);
  Report("B", gB);
  Report("inner control", innerControl);

  /* Set on the panel alone. Plain stands outside it in the host, so its value shows whether the
     change spread too far. */
  QNSetIntProperty(panel, "TabPanelIndex", 2);
  lib_printf("TabPanelIndex 2: panel %d, its control %d, A %d, inner %d, B %d, Plain %d\n",
             QNGetIntProperty(panel, "TabPanelIndex"),
             QNGetIntProperty(panelControl, "TabPanelIndex"), QNGetIntProperty(gA, "TabPanelIndex"),
             QNGetIntProperty(inner, "TabPanelIndex"), QNGetIntProperty(gB, "TabPanelIndex"),
             QNGetIntProperty(gPlain, "TabPanelIndex"));
  QNSetIntProperty(panel, "TabPanelIndex", 0);

  lib_fflush(0);
  /* Released before the close, as our references would otherwise keep the embedding controls alive
     and spoil the check that they are gone. */
  RuntimeUnlockObject(panelControl);
  RuntimeUnlockObject(innerControl);

  /* Keeps the three controls readable after the close, whatever the windows release. */
  RuntimeLockObject(gA);
  RuntimeLockObject(gB);
  RuntimeLockObject(gPlain);
  RuntimeCloseWindow(host);
  lib_printf("closed host: control Close %d, window Close %d\n", gCloses, gWindowCloses);
  /* Our two references: the one from making it, and the one taken for
   * the close. */
  lib_printf("left: A %d, B %d, Plain %d, inner %d, embedding controls gone %d %d\n", Refs(gA),
             Refs(gB), Refs(gPlain), Refs(inner), QNGetObjectProperty(panel, "_Control") == 0,
             QNGetObjectProperty(inner, "_Control") == 0);
  /* The inner window holds its host until it goes. */
  RuntimeUnlockObject(inner);
  /* With Inner gone, 1 here means that only the reference from making the panel is left. */
  lib_printf("left of panel: %d\n", Refs(panel));
  /* Two passes, one for each reference held on every control. */
  for (int i = 0; i < 2; ++i) {
    RuntimeUnlockObject(gA);
    RuntimeUnlockObject(gB);
    RuntimeUnlockObject(gPlain);
  }
  RuntimeUnlockObject(panel);
  RuntimeUnlockObject(host);
  QNSay("done");
  RuntimeExit();
}
