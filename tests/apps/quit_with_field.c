/* File > Quit chosen with the mouse while the window holds a control (an
 * edit field with the keyboard focus): the item closes the window from
 * inside the menu's own handling, after which nothing of the window, its
 * menu bar or its focused field may be touched. quit_with_field.actions
 * opens File with a click on its title, waits until the menu is shown and
 * clicks Quit; the program must end normally with nothing on stderr. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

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
QN_QUOTED_LIBRARY_FUNCTION(GDK, int, gdk_window_is_viewable, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GLIB, void, g_list_free, (QNList*));
/* As G_DEBUG=fatal-criticals: a GTK or GLib critical ends the program. */
QN_QUOTED_LIBRARY_FUNCTION(GLIB, int, g_log_set_always_fatal, (int));

void RuntimeRegisterAppObject(void* app);
void* getAppObject(void);
void WindowMenuBarSetter(void* window, int32_t parameter, void* menuBar);
int32_t WindowHandleGetter(void* window, int32_t parameter);
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void RuntimeMenuItemTextSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemNameSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemAppend(void* menu, void* item);

static RuntimeClass *gTimer, *gFieldClass;
static void *gWindow, *gField, *gWatch;
static int gMenuShown, gFocused;

static void Say(const char* text) {
  lib_printf("%s\n", text);
  lib_fflush(0);
}

static void* MenuBarOf(void* window) {
  void* box = lib_gtk_bin_get_child((void*)(intptr_t)WindowHandleGetter(window, 0));
  QNList* children = lib_gtk_container_get_children(box);
  void* bar = children ? children->data : 0;
  lib_g_list_free(children);
  return bar;
}

/* Ready once the window is on the screen with its menu bar laid out and the
 * field has the focus; then the same timer says when the File menu is
 * shown. */
static void Watch(void* timer) {
  void* top = (void*)(intptr_t)WindowHandleGetter(gWindow, 0);
  void* gdk = top ? lib_gtk_widget_get_window(top) : 0;
  if (!gdk || !lib_gdk_window_is_viewable(gdk)) return;
  void* bar = MenuBarOf(gWindow);
  QNAllocation a = {0, 0, 0, 0};
  lib_gtk_widget_get_allocation(bar, &a);
  if (a.width <= 1 || !gFocused) return;
  static int ready;
  if (!ready) {
    ready = 1;
    Say("ready");
  }
  QNList* titles = lib_gtk_container_get_children(bar);
  void* menu = titles ? lib_gtk_menu_item_get_submenu(titles->data) : 0;
  lib_g_list_free(titles);
  QNList* items = menu ? lib_gtk_container_get_children(menu) : 0;
  int shown = menu && lib_gtk_widget_get_visible(menu) && items &&
              lib_gtk_widget_get_mapped(items->data);
  lib_g_list_free(items);
  if (shown && !gMenuShown) Say("menu open");
  gMenuShown = shown;
}

static void FieldGotFocus(void* self) {
  Say("field GotFocus");
  gFocused = 1;
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gFieldClass));
  QNPropertyBounds(&p, 20, 20, 200, 26);
  QNPropertyBool(&p, "Border", 1);
  gField = QNPropertiesAddTo(&p, self, QN_STRING("Name"));
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("Quit With Field"));
  QNSetIntProperty(self, "Left", 80);
  QNSetIntProperty(self, "Top", 120);
  QNSetIntProperty(self, "Width", 300);
  QNSetIntProperty(self, "Height", 120);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  QNSetIntProperty(self, "Visible", 1);
}

static void Close(void* self) {
  Say("window Close");
  if (gWatch) QNSetIntProperty(gWatch, "Mode", 0);
}

static void* Item(RuntimeClass* c, const QNString* text, const QNString* name) {
  void* item = RuntimeNewObject(c);
  RuntimeMenuItemTextSetter(item, 0, text);
  RuntimeMenuItemNameSetter(item, 0, name);
  return item;
}

void AppMain(void) {
  lib_g_log_set_always_fatal(1 << 1 | 1 << 3); /* G_LOG_FLAG_FATAL | G_LOG_LEVEL_CRITICAL */
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeRegisterAppObject(0);
  gTimer = RuntimeLookupClass(QN_STRING("Timer"));
  gFieldClass = QNSubclass(RuntimeLookupClass(QN_STRING("EditField")), QN_STRING("NameField"));
  QNSetEventHandler(gFieldClass, "GotFocus", (void*)FieldGotFocus);

  void* bar = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MenuBar")));
  RuntimeClass* menuItem = RuntimeLookupClass(QN_STRING("MenuItem"));
  RuntimeClass* quitItem = RuntimeLookupClass(QN_STRING("QuitMenuItem"));
  void* file = Item(menuItem, QN_STRING("&File"), QN_STRING("FileMenu"));
  void* quit = Item(quitItem, QN_STRING("&Quit"), QN_STRING("FileQuit"));
  RuntimeMenuItemAppend(file, quit);
  RuntimeMenuItemAppend(bar, file);

  RuntimeClass* c = QNSubclass(RuntimeLookupClass(QN_STRING("Window")), QN_STRING("FieldWindow"));
  QNSetEventHandler(c, "Layout", (void*)Layout);
  QNSetEventHandler(c, "CreateControls", (void*)CreateControls);
  QNSetEventHandler(c, "Close", (void*)Close);
  gWindow = RuntimeNewObject(c);
  WindowDefaultConstructor(gWindow);
  WindowMenuBarSetter(gWindow, 0, bar);
  RuntimeUnlockObject(quit);
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(bar);

  RuntimeClass* watch = QNSubclass(gTimer, QN_STRING("WatchTimer"));
  QNSetEventHandler(watch, "Action", (void*)Watch);
  gWatch = RuntimeNewObject(watch);
  QNSetIntProperty(gWatch, "Period", 50);
  QNSetIntProperty(gWatch, "Mode", 2);

  RuntimeRun();
  RuntimeUnlockObject(gWatch);
  RuntimeUnlockObject(gField);
  RuntimeUnlockObject(gWindow);
  Say("ended");
  RuntimeExit();
}
