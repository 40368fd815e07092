/* Where the keyboard goes when the window gets it back (focus_return.actions):
 * the user gives a control the keyboard by clicking it (never the first
 * control, which the window gives the focus at first), leaves the window
 * one way or another, comes back and types. The keys must reach the control
 * the user left, with its caret and selection where they were. The window
 * "Keyboard Return" has a menu bar and these controls, made in this order:
 *
 *   First   a one-line EditField at 20,20, "first" (the window's first
 *           focus); a right click on it shows only GTK's own field menu:
 *           neither it nor the window builds one there
 *   Second  a one-line EditField at 20,56, "abcdef"; its KeyDown takes "x"
 *           (the field never shows it); its contextual menu holds "Shout"
 *   Notes   a multi-line EditField at 20,92, "line one"; no contextual
 *           menu of its own (the window's shows)
 *   Files   a Listbox at 20,160 with four rows and a contextual menu
 *           holding "Open" and "Delete"; its Change prints the row
 *   Size    a PopupMenu at 220,20 (Small, Medium, Large); its Change prints
 *   Save    a PushButton at 220,56; its Action prints
 *   Pad     a Canvas at 220,92 that takes the focus and prints its keys
 *   Box     a GroupBox at 20,250 holding Inner, a one-line EditField, "in"
 *   Tabs    a TabPanel at 220,170 ("One", "Two") with Paged, a one-line
 *           EditField, "page", on tab Two
 *
 * Each control prints its GotFocus and LostFocus, and KeyDown and its text
 * where it has them. The window prints Activate, Deactivate, MouseEnter and
 * MouseExit (once Second had the keyboard), and its contextual menu holds
 * "Window Item". The menu bar's
 * "Dialogs" menu: "Message" (Ctrl+M) asks a MsgBox, "Modal" (Ctrl+K) shows
 * the modal window "Modal Box" (its default button Done hides it),
 * "Nothing" prints that it was chosen, "Pad" (Ctrl+P) gives Pad the keyboard
 * and "Window" (Ctrl+U) the window itself, whose KeyDown prints. */
#include "QNControls.h"
#include "QNGtk.h"

typedef const QNString* S;
int32_t VB_RuntimeMsgBox(S text, int32_t buttons, S title);
void RuntimeShowModal(void* window);
void RuntimeHideWindow(void* window);
void RuntimeMenuItemCommandKeySetter(void* item, int32_t parameter, S key);
void WindowAddMenuHandler(void* window, S name, void* handler);
void RuntimeSetFocus(void* control);
void formSetFocus(void* window);
S RuntimeMenuItemTextGetter(void* item, int32_t parameter);

enum { kFirst, kSecond, kNotes, kFiles, kSize, kSave, kPad, kBox, kInner, kTabs, kPaged, kCount };
static const char* const kNames[kCount] = {"First", "Second", "Notes", "Files", "Size", "Save",
                                           "Pad",   "Box",    "Inner", "Tabs",  "Paged"};
static S gNameRecords[kCount];
static RuntimeClass* gClasses[kCount];
static void* gControls[kCount];
static void *gWindow, *gModal, *gDone, *gBar;
static RuntimeClass *gMenuItemClass, *gDoneClass;

static const char* NameOf(void* control) {
  for (int i = 0; i < kCount; ++i)
    if (gControls[i] == control) return kNames[i];
  return control == gWindow ? "window" : "?";
}

static char gBuffer[256];
static const char* Copy(S text) { return QNCopyText(text, gBuffer, sizeof gBuffer); }
static const char* TextOf(void* control) { return Copy((S)QNGetObjectProperty(control, "Text")); }

/* A text as one printable line: a line end shows as \n. */
static void PrintText(const char* text) {
  for (const char* c = text; *c; ++c) lib_printf(*c == 10 || *c == 13 ? "\\n" : "%c", *c);
}

static void Say2(const char* name, const char* what) {
  lib_printf("%s %s\n", name, what);
  lib_fflush(0);
}

/* The window's own events are printed from the first click on Second on:
 * how the window opened (the window manager activating it, the pointer
 * where it was) is no part of the case. */
static int gWindowEvents;

static void GotFocus(void* self) {
  if (self == gControls[kSecond]) gWindowEvents = 1;
  Say2(NameOf(self), "GotFocus");
}
static void LostFocus(void* self) { Say2(NameOf(self), "LostFocus"); }

/* The key is the caller's: read, not let go. */
static const char* KeyText(S key) { return key ? QN_TEXT(key) : ""; }

/* The key, and in a text field where it goes: the caret and selection. */
static void PrintKey(void* self, S key, int field, const char* taken) {
  const char* k = KeyText(key);
  lib_printf("%s KeyDown ", NameOf(self));
  if ((unsigned char)k[0] < 32)
    lib_printf("%d", k[0]);
  else
    lib_printf("%s", k);
  if (field)
    lib_printf(" at %d+%d", QNGetIntProperty(self, "SelStart"), QNGetIntProperty(self, "SelLength"));
  lib_printf("%s\n", taken);
  lib_fflush(0);
}

static int KeyDown(void* self, S key) {
  PrintKey(self, key, 0, "");
  return 0;
}

static int FieldKeyDown(void* self, S key) {
  PrintKey(self, key, 1, "");
  return 0;
}

/* Second's KeyDown keeps "x" out of the field. */
static int SecondKeyDown(void* self, S key) {
  int take = KeyText(key)[0] == 'x';
  PrintKey(self, key, 1, take ? " (taken)" : "");
  return take;
}

static void TextChange(void* self) {
  lib_printf("%s Text \"", NameOf(self));
  PrintText(TextOf(self));
  lib_printf("\"\n");
  lib_fflush(0);
}

static void FilesChange(void* self) {
  lib_printf("Files Change row %d\n", QNGetIntProperty(self, "ListIndex"));
  lib_fflush(0);
}

static void SizeChange(void* self) {
  lib_printf("Size Change \"%s\"\n", TextOf(self));
  lib_fflush(0);
}

static void SaveAction(void* self) { QNSay("Save Action"); }

/* Contextual menus */

static void AddItem(void* base, S text) {
  void* item = QNMenuItem(gMenuItemClass, text, text);
  RuntimeMenuItemAppend(base, item);
  RuntimeUnlockObject(item);
}

static int MenuAction(void* self, void* item) {
  lib_printf("%s ContextualMenuAction %s\n", self == gWindow ? "window" : NameOf(self),
             Copy(RuntimeMenuItemTextGetter(item, 0)));
  lib_fflush(0);
  return 1;
}

static int SecondMenu(void* self, void* base, int32_t x, int32_t y) {
  AddItem(base, QN_STRING("Shout"));
  return 1;
}

static int FilesMenu(void* self, void* base, int32_t x, int32_t y) {
  AddItem(base, QN_STRING("Open"));
  AddItem(base, QN_STRING("Delete"));
  return 1;
}

/* The window's menu: none over First, whose field then shows GTK's own. */
static int WindowMenu(void* self, void* base, int32_t x, int32_t y) {
  ControlObject* first = (ControlObject*)gControls[kFirst];
  if (x >= first->bounds.left && x < first->bounds.right && y >= first->bounds.top &&
      y < first->bounds.bottom)
    return 0;
  AddItem(base, QN_STRING("Window Item"));
  return 1;
}

/* The window */

static void WindowSays(const char* what) {
  if (gWindowEvents) Say2("window", what);
}
static void Activate(void* self) { WindowSays("Activate"); }
static void Deactivate(void* self) { WindowSays("Deactivate"); }
static void MouseEnter(void* self) { WindowSays("MouseEnter"); }
static void MouseExit(void* self) { WindowSays("MouseExit"); }

static int32_t AskMessage(void* self, int32_t index) {
  QNSay("asking");
  int32_t answer = VB_RuntimeMsgBox(QN_STRING("Carry on?"), 0, QN_STRING("Question"));
  lib_printf("MsgBox answered %d\n", answer);
  lib_fflush(0);
  return 1;
}

static int32_t ShowModal(void* self, int32_t index) {
  QNSay("modal shows");
  RuntimeShowModal(gModal);
  QNSay("modal ended");
  return 1;
}

static int32_t Nothing(void* self, int32_t index) {
  QNSay("Nothing chosen");
  return 1;
}

/* The canvas takes the keyboard from code. */
static int32_t FocusPad(void* self, int32_t index) {
  RuntimeSetFocus(gControls[kPad]);
  return 1;
}

/* The window itself takes the keyboard from code: no control has it. */
static int32_t FocusWindow(void* self, int32_t index) {
  formSetFocus(gWindow);
  return 1;
}

static int WindowKeyDown(void* self, S key) {
  PrintKey(self, key, 0, "");
  return 0;
}

static int32_t CloseWindow(void* self, int32_t index) {
  RuntimeCloseWindow(gModal);
  RuntimeCloseWindow(gWindow);
  return 1;
}

static void AddMenuHandlers(void* self, void* source) {
  WindowAddMenuHandler(self, QN_STRING("DialogsClose"), (void*)CloseWindow);
  WindowAddMenuHandler(self, QN_STRING("DialogsPad"), (void*)FocusPad);
  WindowAddMenuHandler(self, QN_STRING("DialogsWindow"), (void*)FocusWindow);
  WindowAddMenuHandler(self, QN_STRING("DialogsMessage"), (void*)AskMessage);
  WindowAddMenuHandler(self, QN_STRING("DialogsModal"), (void*)ShowModal);
  WindowAddMenuHandler(self, QN_STRING("DialogsNothing"), (void*)Nothing);
}

static void* Begin(QNProperties* p, int which, int32_t left, int32_t top, int32_t width,
                   int32_t height) {
  QNPropertiesBegin(p, QNNewObjectOf(gClasses[which]));
  QNPropertyBounds(p, left, top, width, height);
  return p->object;
}

static void Add(QNProperties* p, void* window, int which) {
  gControls[which] = QNPropertiesAddTo(p, window, gNameRecords[which]);
}

static void Field(void* window, int which, int32_t left, int32_t top, int32_t height,
                  const char* text, int multiLine, int panel) {
  QNProperties p;
  Begin(&p, which, left, top, 150, height);
  QNPropertyBool(&p, "Border", 1);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  if (multiLine) QNPropertyBool(&p, "MultiLine", 1);
  QNPropertyString(&p, "Text", text);
  if (panel >= 0) QNPropertyInt(&p, "PanelIndex", panel);
  Add(&p, window, which);
}

static void CreateControls(void* self) {
  QNProperties p;
  Field(self, kFirst, 20, 20, 26, "first", 0, -1);
  Field(self, kSecond, 20, 56, 26, "abcdef", 0, -1);
  Field(self, kNotes, 20, 92, 56, "line one", 1, -1);
  Begin(&p, kFiles, 20, 160, 150, 80);
  QNPropertyInt(&p, "ColumnCount", 1);
  QNPropertyInt(&p, "HeadingIndex", -1);
  QNPropertyString(&p, "InitialValue", "alpha\nbeta\ngamma\ndelta");
  QNPropertyInt(&p, "DefaultRowHeight", 18);
  Add(&p, self, kFiles);
  Begin(&p, kSize, 220, 20, 150, 28);
  QNPropertyString(&p, "InitialValue", "Small\r\nMedium\r\nLarge\r\n");
  QNPropertyInt(&p, "ListIndex", 0);
  Add(&p, self, kSize);
  Begin(&p, kSave, 220, 56, 90, 28);
  QNPropertyString(&p, "Caption", "Save");
  Add(&p, self, kSave);
  Begin(&p, kPad, 220, 92, 60, 60);
  QNPropertyBool(&p, "AcceptFocus", 1);
  Add(&p, self, kPad);
  Begin(&p, kBox, 20, 250, 170, 70);
  QNPropertyString(&p, "Caption", "Box");
  Add(&p, self, kBox);
  Field(self, kInner, 30, 276, 26, "in", 0, -1);
  Begin(&p, kTabs, 220, 170, 300, 150);
  QNPropertyString(&p, "TabDefinition", "One\rTwo\r");
  Add(&p, self, kTabs);
  Field(self, kPaged, 240, 220, 26, "page", 0, 1);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Keyboard Return"), 40, 80, 540, 340);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  WindowMenuBarSetter(self, 0, gBar);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }

/* The modal window: its default button Done hides it. */

static void DoneAction(void* self) {
  QNSay("Done Action");
  RuntimeHideWindow(gModal);
}

static void ModalControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gDoneClass));
  QNPropertyBounds(&p, 60, 40, 80, 28);
  QNPropertyString(&p, "Caption", "Done");
  QNPropertyBool(&p, "Default", 1);
  gDone = QNPropertiesAddTo(&p, self, QN_STRING("Done"));
}

static void ModalLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Modal Box"), 700, 500, 200, 100);
  QNSetIntProperty(self, "Frame", 1);
  QNSetIntProperty(self, "Visible", 0);
}

static void* MenuOf(void* parent, S text, S name, S key) {
  void* item = QNMenuItem(gMenuItemClass, text, name);
  if (key) RuntimeMenuItemCommandKeySetter(item, 0, key);
  RuntimeMenuItemAppend(parent, item);
  return item;
}

void AppMain(void) {
  QNStartApp();
  QNSetIntProperty(getAppObject(), "AutoQuit", 1);
  gMenuItemClass = RuntimeLookupClass(QN_STRING("MenuItem"));
  gBar = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MenuBar")));
  void* dialogs = MenuOf(gBar, QN_STRING("&Dialogs"), QN_STRING("DialogsMenu"), 0);
  RuntimeUnlockObject(
      MenuOf(dialogs, QN_STRING("&Message"), QN_STRING("DialogsMessage"), QN_STRING("M")));
  RuntimeUnlockObject(
      MenuOf(dialogs, QN_STRING("M&odal"), QN_STRING("DialogsModal"), QN_STRING("K")));
  RuntimeUnlockObject(MenuOf(dialogs, QN_STRING("&Nothing"), QN_STRING("DialogsNothing"), 0));
  RuntimeUnlockObject(MenuOf(dialogs, QN_STRING("&Pad"), QN_STRING("DialogsPad"), QN_STRING("P")));
  RuntimeUnlockObject(
      MenuOf(dialogs, QN_STRING("&Window"), QN_STRING("DialogsWindow"), QN_STRING("U")));
  RuntimeUnlockObject(
      MenuOf(dialogs, QN_STRING("&Close"), QN_STRING("DialogsClose"), QN_STRING("W")));
  RuntimeUnlockObject(dialogs);

  const S names[kCount] = {QN_STRING("First"), QN_STRING("Second"), QN_STRING("Notes"),
                           QN_STRING("Files"), QN_STRING("Size"),   QN_STRING("Save"),
                           QN_STRING("Pad"),   QN_STRING("Box"),    QN_STRING("Inner"),
                           QN_STRING("Tabs"),  QN_STRING("Paged")};
  const S classes[kCount] = {
      QN_STRING("FirstField"), QN_STRING("SecondField"), QN_STRING("NotesField"),
      QN_STRING("FilesList"),  QN_STRING("SizeMenu"),    QN_STRING("SaveButton"),
      QN_STRING("PadCanvas"),  QN_STRING("BoxGroup"),    QN_STRING("InnerField"),
      QN_STRING("TabsPanel"),  QN_STRING("PagedField")};
  const S bases[kCount] = {
      QN_STRING("EditField"), QN_STRING("EditField"),  QN_STRING("EditField"),
      QN_STRING("Listbox"),   QN_STRING("PopupMenu"),  QN_STRING("PushButton"),
      QN_STRING("Canvas"),    QN_STRING("GroupBox"),   QN_STRING("EditField"),
      QN_STRING("TabPanel"),  QN_STRING("EditField")};
  for (int i = 0; i < kCount; ++i) {
    gNameRecords[i] = names[i];
    gClasses[i] = QNSubclass(RuntimeLookupClass(bases[i]), classes[i]);
    if (i != kBox) {
      QNSetEventHandler(gClasses[i], "GotFocus", (void*)GotFocus);
      QNSetEventHandler(gClasses[i], "LostFocus", (void*)LostFocus);
    }
    if (i == kFirst || i == kSecond || i == kNotes || i == kInner || i == kPaged) {
      QNSetEventHandler(gClasses[i], "KeyDown", (void*)FieldKeyDown);
      QNSetEventHandler(gClasses[i], "TextChange", (void*)TextChange);
    }
  }
  QNSetEventHandler(gClasses[kSecond], "KeyDown", (void*)SecondKeyDown);
  QNSetEventHandler(gClasses[kSecond], "ConstructContextualMenu", (void*)SecondMenu);
  QNSetEventHandler(gClasses[kSecond], "ContextualMenuAction", (void*)MenuAction);
  QNSetEventHandler(gClasses[kFiles], "KeyDown", (void*)KeyDown);
  QNSetEventHandler(gClasses[kFiles], "Change", (void*)FilesChange);
  QNSetEventHandler(gClasses[kFiles], "ConstructContextualMenu", (void*)FilesMenu);
  QNSetEventHandler(gClasses[kFiles], "ContextualMenuAction", (void*)MenuAction);
  QNSetEventHandler(gClasses[kSize], "Change", (void*)SizeChange);
  QNSetEventHandler(gClasses[kSave], "Action", (void*)SaveAction);
  QNSetEventHandler(gClasses[kPad], "KeyDown", (void*)KeyDown);

  gDoneClass = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")), QN_STRING("DoneButton"));
  QNSetEventHandler(gDoneClass, "Action", (void*)DoneAction);
  RuntimeClass* modal = QNWindowClass(QN_STRING("ModalBox"), (void*)ModalLayout,
                                      (void*)ModalControls, 0);
  QNOpenWindow(modal, &gModal);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("ReturnWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "AddMenuHandlers", (void*)AddMenuHandlers);
  QNSetEventHandler(c, "Activate", (void*)Activate);
  QNSetEventHandler(c, "Deactivate", (void*)Deactivate);
  QNSetEventHandler(c, "MouseEnter", (void*)MouseEnter);
  QNSetEventHandler(c, "MouseExit", (void*)MouseExit);
  QNSetEventHandler(c, "ConstructContextualMenu", (void*)WindowMenu);
  QNSetEventHandler(c, "ContextualMenuAction", (void*)MenuAction);
  QNSetEventHandler(c, "KeyDown", (void*)WindowKeyDown);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  for (int i = 0; i < kCount; ++i) RuntimeUnlockObject(gControls[i]);
  RuntimeUnlockObject(gDone);
  RuntimeUnlockObject(gModal);
  RuntimeUnlockObject(gWindow);
  RuntimeUnlockObject(gBar);
  QNSay("ended");
  RuntimeExit();
}
