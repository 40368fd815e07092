/* A control that ends itself from one of its events, or is ended from
 * outside while it lives: one window with a menu bar (File > Quit, a
 * QuitMenuItem without a handler), an edit field "Other" at 20,20 that
 * holds the focus first, and the control under test, "Target", at 20,60.
 * Which control, which event and what its handler does come from the
 * environment (tests/e2e/test_ends_itself.py runs the table):
 *
 *   END_CLASS   the class: PushButton, CheckBox, RadioButton, EditField,
 *               TextArea (a multi-line EditField with its scroll bars),
 *               PopupMenu, ComboBox, Listbox, ListboxScrolled (a Listbox of
 *               20 rows with both scroll bars and its first column sorted,
 *               as a designer makes a long list), ScrollBar, Slider, Canvas,
 *               TabPanel, PagePanel, or a control of libQNControlKit
 *               (BevelButton, DisclosureTriangle, LittleArrows, ImageWell,
 *               Placard: the image carries the plug-in)
 *   END_EVENT   the event whose handler acts: one of the control's own (with
 *               "@" and a word after it when the user raises it in more than
 *               one way: the driver tells them apart), and
 *               with "@made" one that the control raises while it is being
 *               made (its design values poured in: a list's sorted heading
 *               raises HeaderPressed; its binding to a DataControl "Data",
 *               made first over a database of one record, raises Action,
 *               TextChange or Change; a radio button made on switches off
 *               "Sibling", whose Deselected notice, PerformAction of a
 *               receiver of its unchecked action, acts; and its Open
 *               follows); or one from outside the control:
 *                 Timer         a Timer's Action, once the window is ready
 *                               (Timer@list: once a popup's or combo box's
 *                               drop-down list is down)
 *                 Thread        a Thread's Run, once the window is ready
 *                 OtherAction   the Action of a push button "Closer" at 240,20
 *                 OpenResizing, OpenResized  the window's first Resizing,
 *                               Resized, raised while it opens
 *                 Resizing, Resized  the window's, as the user resizes it
 *               (none: no handler acts, for File > Quit)
 *   END_ACTION  control: the handler closes the target (ControlClose);
 *               window: it closes its window; quit: it quits the application
 *
 * The handler acts once: it prints "ending EVENT" first and answers False
 * (the default of a handler that says nothing). Events of the user's and
 * from outside act only once the window is ready; those "@made" and the
 * window's first ones from the start. A MouseDown before the MouseUp or MouseDrag
 * under test claims the click; with "@late" a list's MouseDown keeps the
 * program busy until the button is up again, as a program slow to take a
 * press is, and lets the list take the press then (Change@late: in a list
 * whose rows can be reordered, its DragReorderRows only says "reorder"); GotFocus prints "got focus". After a closed
 * control a timer prints "control closed" from the loop, after asking the
 * Graphics that the program took from a Canvas once ready (it must have no
 * pane by then) and the control its window (it must have none): the
 * driver then closes the window through the window manager. Once the
 * window is shown and laid out the program prints
 *
 *   ready DY TX TY      the content area's top in the window (below the bar)
 *                       and the File title's middle
 *   menu open X Y       each time the File menu opens: the Quit item's middle
 *   list down X Y       each time a popup's or combo box's drop-down list
 *                       drops down: its second row's middle
 *   editing             for a list's cell events: cell 0, 0 is being edited
 *                       (EditCell, once ready)
 *   reorder P R         a list's DragReorderRows, before it acts: the rows'
 *                       new position and parent row
 *
 * all relative to the window's top-left corner. */
#include "QNControls.h"
#include "QNDatabase.h"
#include "QNGtk.h"

QN_LIBC(char*, getenv, (const char*));

void RuntimeListInsertParent(void* list, int32_t row, const QNString* text, int32_t indent);
void listColumnTypeSetter(void* list, int32_t column, int32_t type);
void listEditCell(void* list, int32_t row, int32_t column);
void DataControlDBSetter(void* control, int32_t parameter, void* db);
void threadRun(void* thread);
void* radioGetBoundPart(void* button, const QNString* name);
void rbaAddActionNotificationReceiver(void* action, void* receiver);
void* canvasGraphicsGetter(void* canvas, int32_t parameter);
void* controlWindowGetter(void* control, int32_t parameter);
int32_t graphicsWidthGetter(void* g, int32_t parameter);
QN_LIBC(int, dprintf, (int, const char*, ...));
QN_LIBC(int, usleep, (unsigned));
void* getSystemObject(void);
QN_QUOTED_LIBRARY_FUNCTION(GTK, unsigned long, gtk_container_get_type, (void));

static const char *gClass, *gAction;
static char gEvent[64];
static void *gWindow, *gTarget, *gOther, *gCloser, *gData, *gDb, *gApp, *gThread;
static void *gReady, *gWatch, *gAfter, *gOutside, *gGraphics, *gReceiver;
static char gHow[16];
static int gOpen, gMenuShown, gListShown, gMade, gArmed, gActed;

static int Same(const char* a, const char* b) { return QNTextEquals(a, b); }
static int Is(const char* event) { return Same(gEvent, event); }

static void StopTimer(void** timer) {
  if (!*timer) return;
  QNSetIntProperty(*timer, "Mode", 0);
  RuntimeUnlockObject(*timer);
  *timer = 0;
}

/* From the loop, once the event that closed the control has returned:
   what the application took from the control before (a canvas's
   Graphics) is still asked, and has no pane any more. */
static void AfterClose(void* timer) {
  QNSetIntProperty(timer, "Mode", 0);
  if (gGraphics && graphicsWidthGetter(gGraphics, 0) != 0)
    lib_dprintf(2, "the closed canvas's Graphics still draws on its pane\n");
  /* A closed control is on no window, even one closed while it was made. */
  void* window = gTarget ? controlWindowGetter(gTarget, 0) : 0;
  if (window) {
    lib_dprintf(2, "the closed control is still on its window\n");
    RuntimeUnlockObject(window);
  }
  QNSay("control closed");
}

/* Ends what END_ACTION names: control is the target. */
static void Act(void* control) {
  if (!gArmed || gActed) return;
  gActed = 1;
  lib_printf("ending %s%s\n", gEvent, gHow);
  lib_fflush(0);
  if (Same(gAction, "control")) {
    ControlClose(control);
    if (!gAfter) gAfter = QNStartTimer(QN_STRING("AfterTimer"), AfterClose, 20, 1);
  } else if (Same(gAction, "window")) {
    RuntimeCloseWindow(gWindow);
  } else if (Same(gAction, "quit")) {
    QN_ApplicationQuit(gApp);
  }
}

/* The handler of the control's event under test, whatever its parameters
 * (the caller removes them): it acts and answers False. */
static int32_t End(void* self) {
  Act(self);
  return 0;
}

/* The handler of an event from outside the control: it acts on the target. */
static int32_t EndTarget(void* self) {
  Act(gTarget);
  return 0;
}

static int32_t Claim(void* self) { return 1; }

static void GotFocus(void* self) { QNSay("got focus"); }
/* For MouseExit: the pointer is moved out only once the entry was seen. */
static void Entered(void* self) { QNSay("entered"); }
static int WatchesEntry(void) { return Is("MouseExit"); }

/* Events from outside the control, and those the window raises. */
static int FromOutside(void) {
  return Is("Timer") || Is("Thread") || Is("OtherAction") || Is("OpenResized") ||
         Is("OpenResizing") || Is("Resizing") || Is("Resized");
}
static int ArmedAtStart(void) { return gMade || Is("OpenResized") || Is("OpenResizing"); }
static int ResizesWindow(void) { return Is("Resizing") || Is("Resized"); }
/* A list's events that need an open cell editor. */
static int EditsCell(void) {
  return Is("CellGotFocus") || Is("CellTextChange") || Is("CellKeyDown") ||
         Is("CellLostFocus") || Is("CellAction");
}
static int DragsRows(void) { return Is("DragRow") || Is("DragReorderRows"); }

/* A list's MouseDown of "@late": busy until the hand has let the button
   go (at most about 20 s), then the list takes the press, with the
   motions and the release queued behind it. */
static int32_t Busy(void* self, int32_t x, int32_t y) {
  void* system = getSystemObject();
  for (int i = 0; i < 10000 && (QNGetIntProperty(system, "MouseDown") & 0xff); ++i)
    lib_usleep(2000);
  RuntimeUnlockObject(system);
  return 0;
}
static int Late(void) { return Same(gHow, "@late"); }

/* A list's DragReorderRows: where the rows go, then it acts when it is
   the event under test (with Change@late it only says so). */
static int32_t Reordered(void* self, int32_t newPosition, int32_t parentRow) {
  if (gArmed && !gActed) {
    lib_printf("reorder %d %d\n", newPosition, parentRow);
    lib_fflush(0);
  }
  return Is("DragReorderRows") ? End(self) : 0;
}
/* Lists whose rows can be reordered: those of the drag events, and with
   Change@late one whose click must stay a click. */
static int ReordersRows(void) { return DragsRows() || (Late() && Is("Change")); }

/* Events that a control's binding raises while it is made: the data
   control it names gives it its record then. */
static int Bound(void) { return gMade && (Is("Action") || Is("TextChange") || Is("Change")); }
/* A radio button made on switches off the one of its group that was on,
   whose unchecked action tells its receivers while the new one is made. */
static int SwitchesOff(void) { return gMade && Is("Deselected"); }

/* --- the window's menu bar and where its parts are */

static void* FileTitle(void) { return QNFirstChild(QNMenuBarOf(gWindow)); }

/* The drop-down list of a PopupMenu or ComboBox, when it is down: the
 * GtkList in a shown top level other than the window's (GTK's popup window
 * of the combo, down through its frame, scrolled window and viewport), or 0. */
static void* ListDown(void) {
  void* found = 0;
  QNList* tops = lib_gtk_window_list_toplevels();
  for (QNList* t = tops; t && !found; t = t->next) {
    void* widget = t->data;
    if (widget == QNTopLevelOf(gWindow) || !lib_gtk_widget_get_mapped(widget)) continue;
    while (widget && lib_g_type_check_instance_is_a(widget, lib_gtk_container_get_type()) &&
           !QNTextEquals(lib_g_type_name_from_instance(widget), "GtkList"))
      widget = QNFirstChild(widget);
    if (widget && QNTextEquals(lib_g_type_name_from_instance(widget), "GtkList")) found = widget;
  }
  lib_g_list_free(tops);
  return found;
}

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
  if (!Same(gClass, "PopupMenu") && !Same(gClass, "ComboBox")) return;
  void* list = ListDown();
  QNList* rows = list ? lib_gtk_container_get_children(list) : 0;
  if (rows && rows->next && !gListShown) {
    /* The row's label: it has no window of its own, so its place is its
       allocation in the row's window. */
    QNAllocation a = QNPlaceIn(lib_gtk_bin_get_child(rows->next->data), gWindow);
    lib_printf("list down %d %d\n", a.x + a.width / 2, a.y + a.height / 2);
    lib_fflush(0);
  }
  gListShown = rows != 0;
  lib_g_list_free(rows);
}

static void OutsideTimer(void* timer) {
  QNSetIntProperty(timer, "Mode", 0);
  EndTarget(0);
}

/* Once the list is down and said so ("list down"), while it still is. */
static void* ListDown(void);
static void ListTimer(void* timer) {
  if (!gListShown || !ListDown()) return;
  QNSetIntProperty(timer, "Mode", 0);
  EndTarget(0);
}

static void OutsideRun(void* thread) { EndTarget(0); }

/* What acts from outside once the window is ready. */
static void StartOutside(void) {
  if (Is("Timer") && Same(gHow, "@list")) {
    gOutside = QNStartTimer(QN_STRING("ListTimer"), ListTimer, 20, 2);
  } else if (Is("Timer")) {
    gOutside = QNStartTimer(QN_STRING("OutsideTimer"), OutsideTimer, 100, 1);
  } else if (Is("Thread")) {
    RuntimeClass* c = QNSubclass(RuntimeLookupClass(QN_STRING("Thread")), QN_STRING("EndThread"));
    QNSetEventHandler(c, "Run", (void*)OutsideRun);
    gThread = RuntimeNewObject(c);
    threadRun(gThread);
  }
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
  if (!ArmedAtStart()) gArmed = 1;
  lib_printf("ready %d %d %d\n", bar.y + bar.height, t.x + t.width / 2, t.y + t.height / 2);
  lib_fflush(0);
  /* A canvas's Graphics, kept as an application keeps it to draw later. */
  if (Same(gClass, "Canvas") && gTarget && !gActed) gGraphics = canvasGraphicsGetter(gTarget, 0);
  StartOutside();
  if (EditsCell() && gTarget && !gActed) {
    listEditCell(gTarget, 0, 0);
    QNSay("editing");
  }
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
  QN_EVENT_NAME(Open)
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

static int Claims(void) { return Is("MouseUp") || Is("MouseDrag"); }
static int OwnEvent(void) { return *gEvent && !Is("none") && !FromOutside() && !SwitchesOff(); }

/* A control of libQNControlKit, with handlers of its own (AddHandler). */
static void* MakeKitControl(void* window, RuntimeClass* c) {
  int arrows = Same(gClass, "LittleArrows"), triangle = Same(gClass, "DisclosureTriangle");
  void* control = QNNewControl(c, 20, 60, triangle ? 16 : arrows ? 13 : 80, triangle ? 16 : arrows ? 23 : 40, 1);
  const QNString* event = OwnEvent() ? EventName(gEvent) : 0;
  if (event) RuntimeInstallInstanceEventHandler(control, event, (void*)End);
  if (Claims()) RuntimeInstallInstanceEventHandler(control, QN_STRING("MouseDown"), (void*)Claim);
  if (WatchesEntry())
    RuntimeInstallInstanceEventHandler(control, QN_STRING("MouseEnter"), (void*)Entered);
  WindowAddControl(window, QN_STRING("Target"), control);
  return control;
}

/* A list's design values: a long list (ListboxScrolled) has 20 rows, both
 * scroll bars, wider columns than it shows and its first column sorted; a
 * short one 3 rows and no sorted column, unless an event of its making is
 * under test. */
static void PourList(QNProperties* p) {
  int scrolled = Same(gClass, "ListboxScrolled");
  QNPropertyBounds(p, 20, 60, 200, 120);
  QNPropertyInt(p, "ColumnCount", 2);
  QNPropertyBool(p, "HasHeading", 1);
  QNPropertyInt(p, "HeadingIndex", scrolled || gMade ? 0 : -1);
  if (scrolled) {
    QNPropertyString(p, "InitialValue",
                     "Name\tAge\nAnn\t31\nBob\t42\nCy\t7\nDee\t55\nEd\t23\nFay\t38\nGus\t61\n"
                     "Hal\t19\nIda\t44\nJo\t27\nKim\t35\nLou\t50\nMo\t12\nNed\t66\nOla\t29\n"
                     "Pat\t41\nQuin\t33\nRay\t58\nSue\t24");
    QNPropertyString(p, "ColumnWidths", "150, 150");
    QNPropertyBool(p, "ScrollBarVertical", 1);
    QNPropertyBool(p, "ScrollBarHorizontal", 1);
    QNPropertyBool(p, "ColumnsResizable", 1);
  } else {
    QNPropertyString(p, "InitialValue", "Name\tAge\nAnn\t31\nBob\t42\nCy\t7");
    QNPropertyString(p, "ColumnWidths", "100, 100");
  }
  QNPropertyInt(p, "DefaultRowHeight", 20);
  QNPropertyBool(p, "Hierarchical", Is("ExpandRow") || Is("CollapseRow"));
  QNPropertyBool(p, "EnableDrag", Is("DragRow"));
  QNPropertyBool(p, "EnableDragReorder", ReordersRows());
}

/* The receiver of Sibling's unchecked action: it acts on the target. */
static void Deselected(void* self) { EndTarget(self); }

/* A second button of the group, on; with SwitchesOff its unchecked action
   has a receiver, and the button is made before the target. */
static void MakeSibling(void* window, RuntimeClass* base) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(base));
  QNPropertyBounds(&p, 20, 100, 150, 30);
  QNPropertyString(&p, "Caption", "Sibling");
  QNPropertyBool(&p, "Value", 1);
  void* sibling = QNPropertiesAddTo(&p, window, QN_STRING("Sibling"));
  if (SwitchesOff()) {
    if (!gReceiver)
      gReceiver = RuntimeNewObject(QNInterfaceClass(QN_STRING("SiblingReceiver"),
                                                   QN_STRING("actionNotificationReceiver"),
                                                   QN_STRING("PerformAction%%"),
                                                   (void*)Deselected));
    void* action = radioGetBoundPart(sibling, QN_STRING("getuncheckedaction"));
    rbaAddActionNotificationReceiver(action, gReceiver);
    RuntimeUnlockObject(action);
  }
  RuntimeUnlockObject(sibling);
}

static void* MakeTarget(void* window) {
  int area = Same(gClass, "TextArea"), list = Same(gClass, "ListboxScrolled");
  const QNString* name = ClassName(area ? "EditField" : list ? "Listbox" : gClass);
  RuntimeClass* base = name ? RuntimeLookupClass(name) : 0;
  if (!base) {
    lib_printf("no class %s\n", gClass);
    lib_fflush(0);
    return 0;
  }
  if (IsKitClass()) return MakeKitControl(window, base);

  RuntimeClass* c = QNSubclass(base, QN_STRING("TargetClass"));
  if (OwnEvent())
    QNSetEventHandler(c, gEvent, Is("DragReorderRows") ? (void*)Reordered : (void*)End);
  if (Claims()) QNSetEventHandler(c, "MouseDown", (void*)Claim);
  if (Late()) QNSetEventHandler(c, "MouseDown", (void*)Busy);
  if (ReordersRows() && !Is("DragReorderRows"))
    QNSetEventHandler(c, "DragReorderRows", (void*)Reordered);
  if (WatchesEntry()) QNSetEventHandler(c, "MouseEnter", (void*)Entered);
  if (!Is("GotFocus")) QNSetEventHandler(c, "GotFocus", (void*)GotFocus);

  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  if (Same(gClass, "PushButton") || Same(gClass, "CheckBox") || Same(gClass, "RadioButton")) {
    QNPropertyBounds(&p, 20, 60, 150, 30);
    QNPropertyString(&p, "Caption", "Target");
    if (SwitchesOff()) {
      MakeSibling(window, base);
      QNPropertyBool(&p, "Value", 1);
      /* The handler closes the target before its making returns. */
      gTarget = p.object;
    }
  } else if (Same(gClass, "EditField") || area) {
    QNPropertyBounds(&p, 20, 60, 200, area ? 80 : 26);
    QNPropertyString(&p, "Text", "abc");
    if (area) {
      QNPropertyBool(&p, "MultiLine", 1);
      QNPropertyBool(&p, "ScrollBarVertical", 1);
      QNPropertyBool(&p, "ScrollBarHorizontal", 1);
    }
    if (Is("ValidationError")) QNPropertyString(&p, "Mask", "###");
  } else if (Same(gClass, "PopupMenu") || Same(gClass, "ComboBox")) {
    QNPropertyBounds(&p, 20, 60, 150, 28);
    QNPropertyString(&p, "InitialValue", "a\r\nb\r\nc\r\n");
  } else if (Same(gClass, "Listbox") || list) {
    PourList(&p);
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
  if (Bound()) {
    QNPropertyString(&p, "DataSource", "Data");
    QNPropertyString(&p, "DataField", Same(gClass, "CheckBox") ? "flag" : "word");
    /* A field's Format is applied after its binding, on its pane. */
    if (Same(gClass, "EditField") || area) QNPropertyString(&p, "Format", "0");
  }
  void* control = QNPropertiesAddTo(&p, window, QN_STRING("Target"));
  /* The target starts off, so that a click turns it on. */
  if (Same(gClass, "RadioButton") && !SwitchesOff()) MakeSibling(window, base);
  return control;
}

static void* MakeCloser(void* window) {
  RuntimeClass* c =
      QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")), QN_STRING("CloserClass"));
  QNSetEventHandler(c, "Action", (void*)EndTarget);
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, 240, 20, 100, 26);
  QNPropertyString(&p, "Caption", "Closer");
  return QNPropertiesAddTo(&p, window, QN_STRING("Closer"));
}

static void Execute(const char* sql) {
  QNString* text = QNBuildText(sql);
  databaseSQLExecute(gDb, text);
  RuntimeUnlockString(text);
}

/* For an event of the target's binding: a database of one record and a
   DataControl "Data" on it, made before the target so that the target
   finds it when its pane is made. */
static void* MakeDataControl(void* window) {
  gDb = QNDatabaseFile("ends.db");
  if (!gDb || !QUILDatabaseCreateDatabaseFile(gDb)) {
    QNSay("no database");
    return 0;
  }
  Execute("CREATE TABLE t (id integer NOT NULL, flag varchar(5), word varchar(5), "
          "PRIMARY KEY (id))");
  Execute("INSERT INTO t (id, flag, word) VALUES (1, 'true', 'b')");
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("DataControl"))));
  QNPropertyBounds(&p, 240, 20, 150, 26);
  QNPropertyString(&p, "TableName", "t");
  QNPropertyString(&p, "SQLQuery", "SELECT flag, word FROM t");
  QNPropertiesApply(&p);
  DataControlDBSetter(p.object, 0, gDb);
  WindowAddControl(window, QN_STRING("Data"), p.object);
  return p.object;
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("EditField"))));
  QNPropertyBounds(&p, 20, 20, 200, 26);
  QNPropertyString(&p, "Text", "other");
  gOther = QNPropertiesAddTo(&p, self, QN_STRING("Other"));
  if (Is("OtherAction")) gCloser = MakeCloser(self);
  if (Bound()) gData = MakeDataControl(self);
  gTarget = MakeTarget(self);
}

static void WindowLayout(void* self) {
  /* The window opens while it is being made: its handlers, and those of
     the controls made with it, find it here before QNOpenWindow returns. */
  gWindow = self;
  QNPlaceWindow(self, QN_STRING("Ends Itself"), 100, 100, 400, 320);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  if (ResizesWindow()) QNSetIntProperty(self, "Resizeable", 1);
  QNSetIntProperty(self, "Visible", 1);
}

static void WindowOpen(void* self) {
  gOpen = 1;
  /* A closed folder as the first row, its triangle where the driver clicks. */
  if (gTarget && (Is("ExpandRow") || Is("CollapseRow"))) {
    RuntimeListInsertParent(gTarget, 0, QN_STRING("folder"), 0);
  }
  /* The first column's cells are edited in place, and CellAction comes
     when an edit is committed. */
  if (gTarget && EditsCell()) listColumnTypeSetter(gTarget, 0, 3);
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

/* END_EVENT without its "@..." (kept in gHow); "@made" sets gMade. */
static void ReadEvent(void) {
  const char* event = Env("END_EVENT");
  unsigned n = 0, k = 0;
  for (; event[n] && event[n] != '@' && n < sizeof gEvent - 1; ++n) gEvent[n] = event[n];
  gEvent[n] = 0;
  for (; event[n] && k < sizeof gHow - 1; ++n) gHow[k++] = event[n];
  gHow[k] = 0;
  gMade = Same(gHow, "@made");
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gClass = Env("END_CLASS");
  gAction = Env("END_ACTION");
  ReadEvent();
  gArmed = ArmedAtStart();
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
  if (Is("OpenResized") || Is("Resized")) QNSetEventHandler(c, "Resized", (void*)EndTarget);
  if (Is("OpenResizing") || Is("Resizing")) QNSetEventHandler(c, "Resizing", (void*)EndTarget);
  QNOpenWindow(c, &gWindow);
  WindowMenuBarSetter(gWindow, 0, bar);
  RuntimeUnlockObject(quit);
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(bar);
  RuntimeRun();
  StopTimer(&gAfter);
  StopTimer(&gOutside);
  if (gGraphics) RuntimeUnlockObject(gGraphics);
  if (gThread) RuntimeUnlockObject(gThread);
  if (gTarget) RuntimeUnlockObject(gTarget);
  if (gOther) RuntimeUnlockObject(gOther);
  if (gCloser) RuntimeUnlockObject(gCloser);
  if (gData) RuntimeUnlockObject(gData);
  if (gReceiver) RuntimeUnlockObject(gReceiver);
  RuntimeUnlockObject(gWindow);
  if (gDb) RuntimeUnlockObject(gDb);
  QNSay("ended");
  RuntimeExit();
}
