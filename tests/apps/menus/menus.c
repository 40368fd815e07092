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
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

/* The GUI libraries' names hold "-" and dots: the symbol is quoted for the
 * assembler. */
#define QN_QUOTED_LIBRARY_FUNCTION(library, result, name, params) \
  extern result lib_##name params __asm__("\"" library "$" #name "\"")
#define GTK "libgtk-x11-2.0.so.0"
#define GDK "libgdk-x11-2.0.so.0"
#define GOBJECT "libgobject-2.0.so.0"
#define GLIB "libglib-2.0.so.0"

typedef struct QNList {
  void* data;
  struct QNList* next;
  struct QNList* prev;
} QNList;
typedef struct {
  uint32_t key;
  uint32_t mods;
  uint32_t flags;
} QNAccelKey;
typedef struct {
  int32_t x, y, width, height;
} QNAllocation;

QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_bin_get_child, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, QNList*, gtk_container_get_children, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_menu_item_get_submenu, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, const char*, gtk_label_get_label, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_is_sensitive, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_get_mapped, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_widget_get_visible, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_widget_get_window, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void, gtk_widget_get_allocation, (void*, QNAllocation*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, QNList*, gtk_widget_list_accel_closures, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_accel_group_from_accel_closure, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, QNAccelKey*, gtk_accel_group_find,
                    (void*, int (*)(QNAccelKey*, void*, void*), void*));
QN_QUOTED_LIBRARY_FUNCTION(GDK, void, gdk_window_get_origin, (void*, int32_t*, int32_t*));
QN_QUOTED_LIBRARY_FUNCTION(GDK, int, gdk_window_is_viewable, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GDK, const char*, gdk_keyval_name, (uint32_t));
QN_QUOTED_LIBRARY_FUNCTION(GOBJECT, const char*, g_type_name_from_instance, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GLIB, void, g_list_free, (QNList*));

void RuntimeRegisterAppObject(void* app);
void* getAppObject(void);
void WindowDefaultConstructor(void* window);
void WindowAddMenuHandler(void* window, const QNString* name, void* handler);
void WindowMenuBarSetter(void* window, int32_t parameter, void* menuBar);
int32_t WindowHandleGetter(void* window, int32_t parameter);
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void RuntimeMenuItemTextSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemNameSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemCommandKeySetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemEnabledSetter(void* item, int32_t parameter, int value);
void RuntimeMenuItemAutoEnableSetter(void* item, int32_t parameter, int value);
void RuntimeMenuItemAppend(void* menu, void* item);

static RuntimeClass *gWindow, *gTimer;
static void *gMain, *gOther;

static void Say(const char* text) {
  lib_printf("%s\n", text);
  lib_fflush(0);
}

static void* StartTimer(const QNString* name, void (*action)(void*), int32_t period, int mode) {
  RuntimeClass* c = QNSubclass(gTimer, name);
  QNSetEventHandler(c, "Action", (void*)action);
  void* timer = RuntimeNewObject(c);
  QNSetIntProperty(timer, "Period", period);
  QNSetIntProperty(timer, "Mode", mode);
  return timer;
}

static void* Item(RuntimeClass* c, const QNString* text, const QNString* name) {
  void* item = RuntimeNewObject(c);
  RuntimeMenuItemTextSetter(item, 0, text);
  RuntimeMenuItemNameSetter(item, 0, name);
  return item;
}

/* Menu handlers: each window says who took the item. */
static int32_t MainSave(void* self, int32_t index) {
  Say("main: FileSave");
  return 1;
}
static int32_t OtherSave(void* self, int32_t index) {
  Say("other: FileSave");
  return 1;
}
static int32_t Disabled(void* self, int32_t index) {
  Say("FileDisabled ran (it must not)");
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
  windowTitleSetter(self, 0, QN_STRING("Menu Main"));
  QNSetIntProperty(self, "Left", 80);
  QNSetIntProperty(self, "Top", 120);
  QNSetIntProperty(self, "Width", 360);
  QNSetIntProperty(self, "Height", 200);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  QNSetIntProperty(self, "Visible", 1);
}
static void OtherLayout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("Menu Other"));
  QNSetIntProperty(self, "Left", 620);
  QNSetIntProperty(self, "Top", 120);
  QNSetIntProperty(self, "Width", 300);
  QNSetIntProperty(self, "Height", 200);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  QNSetIntProperty(self, "Visible", 1);
}

static int SameClosure(QNAccelKey* key, void* closure, void* wanted) { return closure == wanted; }

/* The middle of a widget, relative to the main window's top-left corner. */
static void Centre(void* widget, int32_t* x, int32_t* y) {
  QNAllocation a;
  int32_t left, top;
  lib_gtk_widget_get_allocation(widget, &a);
  lib_gdk_window_get_origin(lib_gtk_widget_get_window(widget), x, y);
  lib_gdk_window_get_origin(
      lib_gtk_widget_get_window((void*)(intptr_t)WindowHandleGetter(gMain, 0)), &left, &top);
  *x += a.x + a.width / 2 - left;
  *y += a.y + a.height / 2 - top;
}

static void* MenuBarOf(void* window) {
  void* box = lib_gtk_bin_get_child((void*)(intptr_t)WindowHandleGetter(window, 0));
  QNList* children = lib_gtk_container_get_children(box);
  void* bar = children ? children->data : 0;
  lib_g_list_free(children);
  return bar;
}

static void Describe(void* window) {
  void* bar = MenuBarOf(window);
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
  QNList* titles = lib_gtk_container_get_children(MenuBarOf(gMain));
  void* title = titles ? titles->data : 0;
  lib_g_list_free(titles);
  void* menu = title ? lib_gtk_menu_item_get_submenu(title) : 0;
  QNList* items = menu ? lib_gtk_container_get_children(menu) : 0;
  int shown = menu && lib_gtk_widget_get_visible(menu) && items &&
              lib_gtk_widget_get_mapped(items->data);
  if (shown && !gMenuShown) {
    lib_printf("menu open:");
    for (QNList* i = items; i; i = i->next) {
      int32_t x, y;
      Centre(i->data, &x, &y);
      lib_printf(" %d,%d", x, y);
    }
    lib_printf("\n");
    lib_fflush(0);
  }
  if (!shown && gMenuShown) Say("menu closed");
  gMenuShown = shown;
  lib_g_list_free(items);
}

/* Whether the window is on the screen (the window manager has shown it)
 * with its menu bar laid out. */
static int Shown(void* window) {
  void* top = (void*)(intptr_t)WindowHandleGetter(window, 0);
  void* gdk = top ? lib_gtk_widget_get_window(top) : 0;
  void* bar = gdk ? MenuBarOf(window) : 0;
  QNAllocation a = {0, 0, 0, 0};
  if (bar) lib_gtk_widget_get_allocation(bar, &a);
  return gdk && lib_gdk_window_is_viewable(gdk) && a.width > 1;
}

/* Polled until both windows are shown and the File title stands in the
 * same place in two polls running: the window manager may still be moving
 * the new window, and a place read while it does is neither the old nor
 * the new one. */
static void Ready(void* timer) {
  static int32_t lastX = -1, lastY = -1;
  if (!Shown(gMain) || !Shown(gOther)) return;
  QNList* titles = lib_gtk_container_get_children(MenuBarOf(gMain));
  int32_t x, y;
  Centre(titles->data, &x, &y);
  lib_g_list_free(titles);
  int settled = x == lastX && y == lastY;
  lastX = x;
  lastY = y;
  if (!settled) return;
  QNSetIntProperty(timer, "Mode", 0);
  Describe(gMain);
  lib_printf("File title at %d,%d\n", x, y);
  lib_fflush(0);
  gWatch = StartTimer(QN_STRING("WatchTimer"), WatchMenu, 100, 2);
  Say("ready");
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
  RuntimeClass* c = QNSubclass(gWindow, name);
  QNSetEventHandler(c, "Layout", (void*)layout);
  QNSetEventHandler(c, "AddMenuHandlers", (void*)handlers);
  if (close) QNSetEventHandler(c, "Close", (void*)close);
  void* w = RuntimeNewObject(c);
  WindowDefaultConstructor(w);
  return w;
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
    Say("a class is missing");
    return;
  }
  RuntimeRegisterAppObject(0);
  void* app = getAppObject();
  QNSetIntProperty(app, "AutoQuit", 0);

  void* bar = RuntimeNewObject(menuBar);
  void* file = Item(menuItem, QN_STRING("&File"), QN_STRING("FileMenu"));
  void* save = Item(menuItem, QN_STRING("&Save"), QN_STRING("FileSave"));
  RuntimeMenuItemCommandKeySetter(save, 0, QN_STRING("shift-option-S"));
  void* separator = Item(menuItem, QN_STRING("-"), QN_STRING("FileSeparator"));
  void* disabled = Item(menuItem, QN_STRING("&Disabled"), QN_STRING("FileDisabled"));
  RuntimeMenuItemCommandKeySetter(disabled, 0, QN_STRING("D"));
  RuntimeMenuItemAutoEnableSetter(disabled, 0, 0);
  RuntimeMenuItemEnabledSetter(disabled, 0, 0);
  void* quit = Item(quitItem, QN_STRING("&Quit"), QN_STRING("FileQuit"));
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
  void* ready = StartTimer(QN_STRING("ReadyTimer"), Ready, 50, 2);

  RuntimeRun();
  Say("loop ended");
  RuntimeUnlockObject(ready);
  RuntimeUnlockObject(gMain);
  RuntimeUnlockObject(gOther);
  RuntimeUnlockObject(app);
  RuntimeExit();
}
