/* A menu bar as compiled code builds one: a File menu with Save (shortcut
 * shift-option-S), a separator, a disabled item with a shortcut of its own
 * and a Quit item without a handler, installed in two windows, each with
 * its own menu handler for Save. Once the windows are up, the program
 * prints what GTK holds (widget types, mnemonic labels, accelerators,
 * sensitivity) and where the File title is in the main window; a Timer then
 * reports where the items are (in the main window's coordinates) whenever
 * its File menu opens. menus.actions types the shortcut in each window,
 * clicks the title and the items with the real pointer, and ends the
 * program through the Quit item; a handler that must not run says so in
 * the output. */
#include "QNGtk.h"

typedef struct {
  uint32_t key;
  uint32_t mods;
  uint32_t flags;
} QNAccelKey;

QN_QUOTED_LIBRARY_FUNCTION(GTK, const char*, gtk_label_get_label, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, QNList*, gtk_widget_list_accel_closures, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_accel_group_from_accel_closure, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, QNAccelKey*, gtk_accel_group_find,
                    (void*, int (*)(QNAccelKey*, void*, void*), void*));
QN_QUOTED_LIBRARY_FUNCTION(GDK, const char*, gdk_keyval_name, (uint32_t));

void WindowAddMenuHandler(void* window, const QNString* name, void* handler);
void RuntimeMenuItemCommandKeySetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemEnabledSetter(void* item, int32_t parameter, int value);
void RuntimeMenuItemAutoEnableSetter(void* item, int32_t parameter, int value);

static RuntimeClass *gWindow, *gTimer;
static void *gMain, *gOther;

/* Menu handlers: each window says who took the item. */
static int32_t MainSave(void* self, int32_t index) {
  QNSay("main: FileSave");
  return 1;
}
static int32_t OtherSave(void* self, int32_t index) {
  QNSay("other: FileSave");
  return 1;
}
static int32_t Disabled(void* self, int32_t index) {
  QNSay("FileDisabled ran (it must not)");
  return 1;
}

static void MainAddMenuHandlers(void* self, void* source) {
  WindowAddMenuHandler(self, QN_STRING("FileSave"), (void*)MainSave);
  WindowAddMenuHandler(self, QN_STRING("FileDisabled"), (void*)Disabled);
}
static void OtherAddMenuHandlers(void* self, void* source) {
  WindowAddMenuHandler(self, QN_STRING("FileSave"), (void*)OtherSave);
}

static void MainLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Menu Main"), 80, 120, 360, 200);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  QNSetIntProperty(self, "Visible", 1);
}
static void OtherLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Menu Other"), 620, 120, 300, 200);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  QNSetIntProperty(self, "Visible", 1);
}

static int SameClosure(QNAccelKey* key, void* closure, void* wanted) { return closure == wanted; }

/* The middle of a widget, relative to the main window's top-left corner. */
static void Centre(void* widget, int32_t* x, int32_t* y) {
  QNAllocation a = QNPlaceIn(widget, gMain);
  *x = a.x + a.width / 2;
  *y = a.y + a.height / 2;
}

static void Describe(void* window) {
  void* bar = QNMenuBarOf(window);
  lib_printf("bar: %s\n", lib_g_type_name_from_instance(bar));
  QNList* titles = lib_gtk_container_get_children(bar);
  for (QNList* t = titles; t; t = t->next) {
    void* title = t->data;
    lib_printf("title: %s \"%s\"\n", lib_g_type_name_from_instance(title),
               lib_gtk_label_get_label(lib_gtk_bin_get_child(title)));
    QNList* items = lib_gtk_container_get_children(lib_gtk_menu_item_get_submenu(title));
    for (QNList* i = items; i; i = i->next) {
      void* item = i->data;
      void* label = lib_gtk_bin_get_child(item);
      lib_printf("item: %s \"%s\" sensitive %d", lib_g_type_name_from_instance(item),
                 label ? lib_gtk_label_get_label(label) : "", lib_gtk_widget_is_sensitive(item));
      QNList* closures = lib_gtk_widget_list_accel_closures(item);
      if (closures) {
        void* group = lib_gtk_accel_group_from_accel_closure(closures->data);
        QNAccelKey* key = lib_gtk_accel_group_find(group, SameClosure, closures->data);
        if (key) lib_printf(" accel mods %u key %s", key->mods, lib_gdk_keyval_name(key->key));
      }
      lib_g_list_free(closures);
      lib_printf("\n");
    }
    lib_g_list_free(items);
  }
  lib_g_list_free(titles);
  lib_fflush(0);
}

static int gMenuShown;
static void* gWatch;

/* Reports the items' places each time the main window's File menu opens. */
static void WatchMenu(void* timer) {
  void* title = QNFirstChild(QNMenuBarOf(gMain));
  int shown = QNMenuOpen(title);
  if (shown && !gMenuShown) {
    QNList* items = lib_gtk_container_get_children(lib_gtk_menu_item_get_submenu(title));
    lib_printf("menu open:");
    for (QNList* i = items; i; i = i->next) {
      int32_t x, y;
      Centre(i->data, &x, &y);
      lib_printf(" %d,%d", x, y);
    }
    QNSay("");
    lib_g_list_free(items);
  }
  if (!shown && gMenuShown) QNSay("menu closed");
  gMenuShown = shown;
}

/* Whether the window is on the screen (the window manager has shown it)
 * with its menu bar laid out. */
static int Shown(void* window) {
  if (!QNWindowViewable(window)) return 0;
  void* bar = QNMenuBarOf(window);
  QNAllocation a = {0, 0, 0, 0};
  if (bar) lib_gtk_widget_get_allocation(bar, &a);
  return a.width > 1;
}

/* Polled until both windows are shown and the File title stands in the
 * same place in two polls running: the window manager may still be moving
 * the new window, and a place read while it does is neither the old nor
 * the new one. */
static void Ready(void* timer) {
  static int32_t lastX = -1, lastY = -1;
  if (!Shown(gMain) || !Shown(gOther)) return;
  int32_t x, y;
  Centre(QNFirstChild(QNMenuBarOf(gMain)), &x, &y);
  int settled = x == lastX && y == lastY;
  lastX = x;
  lastY = y;
  if (!settled) return;
  QNSetIntProperty(timer, "Mode", 0);
  Describe(gMain);
  lib_printf("File title at %d,%d\n", x, y);
  lib_fflush(0);
  gWatch = QNStartTimer(QN_STRING("WatchTimer"), WatchMenu, 100, 2);
  QNSay("ready");
}

/* Quitting closes the main window after the menu that chose Quit closed:
 * that is reported here if the watch has not seen it yet, and the watch
 * ends with the window. */
static void MainClose(void* self) {
  if (!gWatch) return;
  WatchMenu(gWatch);
  QNSetIntProperty(gWatch, "Mode", 0);
  RuntimeUnlockObject(gWatch);
  gWatch = 0;
}

static void* NewWindow(const QNString* name, void (*layout)(void*), void (*handlers)(void*, void*),
                       void (*close)(void*)) {
  RuntimeClass* c = QNWindowSubclass(gWindow, name, (void*)layout, 0, 0);
  QNSetEventHandler(c, "AddMenuHandlers", (void*)handlers);
  if (close) QNSetEventHandler(c, "Close", (void*)close);
  return QNOpenWindow(c, 0);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  gWindow = RuntimeLookupClass(QN_STRING("Window"));
  gTimer = RuntimeLookupClass(QN_STRING("Timer"));
  RuntimeClass* menuItem = RuntimeLookupClass(QN_STRING("MenuItem"));
  RuntimeClass* menuBar = RuntimeLookupClass(QN_STRING("MenuBar"));
  RuntimeClass* quitItem = RuntimeLookupClass(QN_STRING("QuitMenuItem"));
  if (!gWindow || !gTimer || !menuItem || !menuBar || !quitItem) {
    QNSay("a class is missing");
    return;
  }
  RuntimeRegisterAppObject(0);
  void* app = getAppObject();
  QNSetIntProperty(app, "AutoQuit", 0);

  void* bar = RuntimeNewObject(menuBar);
  void* file = QNMenuItem(menuItem, QN_STRING("&File"), QN_STRING("FileMenu"));
  void* save = QNMenuItem(menuItem, QN_STRING("&Save"), QN_STRING("FileSave"));
  RuntimeMenuItemCommandKeySetter(save, 0, QN_STRING("shift-option-S"));
  void* separator = QNMenuItem(menuItem, QN_STRING("-"), QN_STRING("FileSeparator"));
  void* disabled = QNMenuItem(menuItem, QN_STRING("&Disabled"), QN_STRING("FileDisabled"));
  RuntimeMenuItemCommandKeySetter(disabled, 0, QN_STRING("D"));
  RuntimeMenuItemAutoEnableSetter(disabled, 0, 0);
  RuntimeMenuItemEnabledSetter(disabled, 0, 0);
  void* quit = QNMenuItem(quitItem, QN_STRING("&Quit"), QN_STRING("FileQuit"));
  RuntimeMenuItemAppend(file, save);
  RuntimeMenuItemAppend(file, separator);
  RuntimeMenuItemAppend(file, disabled);
  RuntimeMenuItemAppend(file, quit);
  RuntimeMenuItemAppend(bar, file);

  gOther = NewWindow(QN_STRING("OtherWindow"), OtherLayout, OtherAddMenuHandlers, 0);
  gMain = NewWindow(QN_STRING("MainWindow"), MainLayout, MainAddMenuHandlers, MainClose);
  WindowMenuBarSetter(gOther, 0, bar);
  WindowMenuBarSetter(gMain, 0, bar);
  RuntimeUnlockObject(save);
  RuntimeUnlockObject(separator);
  RuntimeUnlockObject(disabled);
  RuntimeUnlockObject(quit);
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(bar);
  void* ready = QNStartTimer(QN_STRING("ReadyTimer"), Ready, 50, 2);

  RuntimeRun();
  QNSay("loop ended");
  RuntimeUnlockObject(ready);
  RuntimeUnlockObject(gMain);
  RuntimeUnlockObject(gOther);
  RuntimeUnlockObject(app);
  RuntimeExit();
}
