/* Right clicks on list boxes, as a user makes them. "Files" builds a
 * contextual menu of its own (one item, "Open Row") and handles its choice;
 * "Plain" builds none, so a right click on its rows shows the window's
 * menu ("Window Item"), whose choice the window handles. Each handler says
 * what it saw; choosing the window's item on "Plain" closes the window and
 * the application ends. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void RuntimeMenuItemAppend(void* menu, void* item);
void RuntimeMenuItemTextSetter(void* item, int32_t parameter, const QNString* value);
const QNString* RuntimeMenuItemTextGetter(void* item, int32_t parameter);
int32_t listSelectionGetter(void* list, int32_t parameter);

/* The comma expression lets SAY stand as one statement, even after an unbraced if. Passing 0 to
   fflush flushes every output stream, so each line is out before the next event is handled. */
#define SAY(...) (lib_printf(__VA_ARGS__), lib_fflush(0))

static void *gWindow, *gFiles, *gPlain;
static RuntimeClass* gMenuItemClass;

/* Adds one item to the menu under construction. RuntimeNewObject's reference belongs to this
   function, so it is dropped once the item has been appended, and not before. */
static void Append(void* base, const QNString* text) {
  void* item = RuntimeNewObject(gMenuItemClass);
  RuntimeMenuItemTextSetter(item, 0, text);
  RuntimeMenuItemAppend(base, item);
  RuntimeUnlockObject(item);
}

/* Copies the item's text into a static buffer so that the string can be unlocked before returning.
   The result holds only until the next call, so two calls in one SAY would print the same text
   twice. */
static const char* Text(void* item) {
  const QNString* text = RuntimeMenuItemTextGetter(item, 0);
  static char copy[64];
  int i = 0;
  /* At most 63 characters are copied, which leaves the last of the 64 bytes for the terminator; a
     nil text gives an empty string. */
  for (const char* s = text ? QN_TEXT(text) : ""; *s && i < 63; ++s) copy[i++] = *s;
  copy[i] = 0;
  RuntimeUnlockString(text);
  return copy;
}

static int FilesMenu(void* self, void* base, int32_t x, int32_t y) {
  SAY("Files: ConstructContextualMenu at %d,%d, row %d selected\n", x, y,
      listSelectionGetter(self, 0));
  Append(base, QN_STRING("Open Row"));
  return 1;
}

static int FilesAction(void* self, void* item) {
  SAY("Files: ContextualMenuAction %s\n", Text(item));
  return 1;
}

static int WindowMenu(void* self, void* base, int32_t x, int32_t y) {
  SAY("window: ConstructContextualMenu at %d,%d\n", x, y);
  Append(base, QN_STRING("Window Item"));
  return 1;
}

static int WindowAction(void* self, void* item) {
  /* Here self is the window, so the selection has to be read through gPlain. It is read before the
     window is closed below. */
  SAY("window: ContextualMenuAction %s, Plain row %d selected\n", Text(item),
      listSelectionGetter(gPlain, 0));
  RuntimeCloseWindow(self);
  return 1;
}

/* Only the left edge varies: 10 and 180 with a width of 150 give the spans 10 to 160 and 180 to
   330, inside the window's 340. Three rows of 20 fill 60 of the 100 pixels of height. */
static void* List(void* window, RuntimeClass* c, const QNString* name, int32_t left,
                  const char* initial) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, 10, 150, 100);
  QNPropertyInt(&p, "ColumnCount", 1);
  QNPropertyInt(&p, "HeadingIndex", -1);
  QNPropertyString(&p, "InitialValue", initial);
  QNPropertyInt(&p, "DefaultRowHeight", 20);
  return QNPropertiesAddTo(&p, window, name);
}

/* Both must be set before the window opens, because CreateControls makes the lists from them. */
static RuntimeClass *gFilesClass, *gPlainClass;

static void CreateControls(void* self) {
  gFiles = List(self, gFilesClass, QN_STRING("Files"), 10, "a.txt\nb.txt\nc.txt");
  gPlain = List(self, gPlainClass, QN_STRING("Plain"), 180, "one\ntwo\nthree");
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("List Menus"));
  QNSizeWindow(self, 340, 130);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { SAY("ready\n"); }

void AppMain(void) {
  QNStartApp();
  gMenuItemClass = RuntimeLookupClass(QN_STRING("MenuItem"));
  RuntimeClass* listbox = RuntimeLookupClass(QN_STRING("Listbox"));
  gFilesClass = QNSubclass(listbox, QN_STRING("FilesList"));
  QNSetEventHandler(gFilesClass, "ConstructContextualMenu", (void*)FilesMenu);
  QNSetEventHandler(gFilesClass, "ContextualMenuAction", (void*)FilesAction);
  /* This class gets no handlers; a ConstructContextualMenu handler here would remove the case
     where the window's menu answers for a list. */
  gPlainClass = QNSubclass(listbox, QN_STRING("PlainList"));
  RuntimeClass* c =
      QNWindowClass(QN_STRING("MenuWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "ConstructContextualMenu", (void*)WindowMenu);
  QNSetEventHandler(c, "ContextualMenuAction", (void*)WindowAction);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  /* The globals are released only after RuntimeRun returns, since WindowAction still uses gPlain
     while events are handled. */
  RuntimeUnlockObject(gFiles);
  RuntimeUnlockObject(gPlain);
  RuntimeUnlockObject(gWindow);
  SAY("ended\n");
  RuntimeExit();
}
