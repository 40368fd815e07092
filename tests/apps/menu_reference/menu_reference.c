/* Menu items found by name, as compiled code finds them
 * (RuntimeMenuReference): in the application's MenuBar while no window has
 * a menu bar, then in the bar of the frontmost window that has one (a
 * window without a bar in front of it changes nothing), and again in the
 * application's once the windows are closed. Names are compared without
 * case, items are found at any depth, an element of a menu item array is
 * not found by its name alone, and each item found comes with a reference
 * of the caller's. One line per check. */
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void* getAppObject(void);
void* RuntimeMenuReference(const QNString* name);
void WindowMenuBarSetter(void* window, int32_t parameter, void* menuBar);
void RuntimeMenuItemTextSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemNameSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemIndexSetter(void* item, int32_t parameter, int32_t value);
void RuntimeMenuItemAppend(void* menu, void* item);
void RuntimeLockObject(void* o);

static RuntimeClass *gMenuItem, *gMenuBar, *gWindow;

static void* Item(const QNString* name) {
  void* item = RuntimeNewObject(gMenuItem);
  RuntimeMenuItemTextSetter(item, 0, name);
  RuntimeMenuItemNameSetter(item, 0, name);
  return item;
}

/* Appends the item and lets the caller's reference go: the menu holds it. */
static void Append(void* menu, void* item) {
  RuntimeMenuItemAppend(menu, item);
  RuntimeUnlockObject(item);
}

static void SetObject(void* o, const char* name, void* value) {
  PropertyEntry* p = QNFindProperty(o, name);
  ((void (*)(void*, int32_t, void*))p->setter)(o, p->parameter, value);
}

/* Whether the lookup answered the expected object with a reference added
 * (which is let go again). */
static int Found(const QNString* name, void* expected) {
  int32_t before = expected ? ((RuntimeObject*)expected)->refCount : 0;
  void* found = RuntimeMenuReference(name);
  int same = found == expected;
  if (found) {
    same = same && ((RuntimeObject*)found)->refCount == before + 1;
    RuntimeUnlockObject(found);
  }
  return same;
}

static void Layout(void* self) {
  QNSizeWindow(self, 200, 100);
  QNSetIntProperty(self, "Visible", 1);
}

static void* NewWindow(const QNString* name) {
  return QNOpenWindow(QNWindowSubclass(gWindow, name, (void*)Layout, 0, 0), 0);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gMenuItem = RuntimeLookupClass(QN_STRING("MenuItem"));
  gMenuBar = RuntimeLookupClass(QN_STRING("MenuBar"));
  gWindow = RuntimeLookupClass(QN_STRING("Window"));
  if (!gMenuItem || !gMenuBar || !gWindow) {
    lib_printf("a class is missing\n");
    return;
  }
  lib_printf("no application: nil %d\n", RuntimeMenuReference(QN_STRING("EditCopy")) == 0);
  RuntimeRegisterAppObject(0);
  void* app = getAppObject();
  lib_printf("no menu bar: nil %d\n", RuntimeMenuReference(QN_STRING("EditCopy")) == 0);

  /* The application's bar: Edit > Copy, Paste, and an array element. */
  void* appBar = RuntimeNewObject(gMenuBar);
  void* edit = Item(QN_STRING("EditMenu"));
  void* copy = Item(QN_STRING("EditCopy"));
  void* paste = Item(QN_STRING("EditPaste"));
  void* recent = Item(QN_STRING("FileRecent"));
  RuntimeMenuItemIndexSetter(recent, 0, 0);
  RuntimeLockObject(copy);
  RuntimeLockObject(paste);
  RuntimeLockObject(edit);
  Append(edit, copy);
  Append(edit, paste);
  Append(edit, recent);
  Append(appBar, edit);
  SetObject(app, "MenuBar", appBar);
  RuntimeUnlockObject(appBar);

  lib_printf("application bar: EditCopy %d, editcopy %d, EDITPASTE %d, EditMenu %d\n",
             Found(QN_STRING("EditCopy"), copy), Found(QN_STRING("editcopy"), copy),
             Found(QN_STRING("EDITPASTE"), paste), Found(QN_STRING("EditMenu"), edit));
  lib_printf("application bar: missing nil %d, array element by name nil %d, empty nil %d\n",
             Found(QN_STRING("EditCut"), 0), Found(QN_STRING("FileRecent"), 0),
             Found(QN_STRING(""), 0));

  /* A window with a bar of its own: an EditCopy of its own, no EditPaste. */
  void* main = NewWindow(QN_STRING("MainWindow"));
  void* mainBar = RuntimeNewObject(gMenuBar);
  void* mainEdit = Item(QN_STRING("EditMenu"));
  void* mainCopy = Item(QN_STRING("EditCopy"));
  void* mainOnly = Item(QN_STRING("WindowOnly"));
  RuntimeLockObject(mainCopy);
  RuntimeLockObject(mainOnly);
  Append(mainEdit, mainCopy);
  Append(mainEdit, mainOnly);
  Append(mainBar, mainEdit);
  WindowMenuBarSetter(main, 0, mainBar);
  RuntimeUnlockObject(mainBar);
  lib_printf("window bar: EditCopy %d, windowonly %d, EditPaste nil %d\n",
             Found(QN_STRING("EditCopy"), mainCopy), Found(QN_STRING("windowonly"), mainOnly),
             Found(QN_STRING("EditPaste"), 0));

  /* A window without a bar, opened in front of it. */
  void* bare = NewWindow(QN_STRING("BareWindow"));
  lib_printf("bare window in front: EditCopy %d, WindowOnly %d\n",
             Found(QN_STRING("EditCopy"), mainCopy), Found(QN_STRING("WindowOnly"), mainOnly));

  RuntimeCloseWindow(bare);
  RuntimeCloseWindow(main);
  lib_printf("windows closed: EditCopy %d, WindowOnly nil %d\n",
             Found(QN_STRING("EditCopy"), copy), Found(QN_STRING("WindowOnly"), 0));
  lib_fflush(0);

  RuntimeUnlockObject(bare);
  RuntimeUnlockObject(main);
  RuntimeUnlockObject(mainCopy);
  RuntimeUnlockObject(mainOnly);
  RuntimeUnlockObject(copy);
  RuntimeUnlockObject(paste);
  RuntimeUnlockObject(edit);
  RuntimeUnlockObject(app);
  lib_printf("done\n");
  RuntimeExit();
}
