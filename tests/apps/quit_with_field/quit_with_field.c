/* File > Quit chosen with the mouse while the window holds a control (an
 * edit field with the keyboard focus): the item closes the window from
 * inside the menu's own handling, after which nothing of the window, its
 * menu bar or its focused field may be touched. quit_with_field.actions
 * opens File with a click on its title, waits until the menu is shown and
 * clicks Quit; the program must end normally with nothing on stderr. */
#include "QNControls.h"
#include "QNGtk.h"

/* As G_DEBUG=fatal-criticals: a GTK or GLib critical ends the program. */
QN_QUOTED_LIBRARY_FUNCTION(GLIB, int, g_log_set_always_fatal, (int));

static RuntimeClass* gFieldClass;
static void *gWindow, *gField, *gWatch;
static int gMenuShown, gFocused;

/* Ready once the window is on the screen with its menu bar laid out and the
 * field has the focus; then the same timer says when the File menu is
 * shown. */
static void Watch(void* timer) {
  if (!QNWindowViewable(gWindow)) return;
  void* bar = QNMenuBarOf(gWindow);
  QNAllocation a = {0, 0, 0, 0};
  lib_gtk_widget_get_allocation(bar, &a);
  if (a.width <= 1 || !gFocused) return;
  static int ready;
  if (!ready) {
    ready = 1;
    QNSay("ready");
  }
  int shown = QNMenuOpen(QNFirstChild(bar));
  if (shown && !gMenuShown) QNSay("menu open");
  gMenuShown = shown;
}

static void FieldGotFocus(void* self) {
  QNSay("field GotFocus");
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
  QNPlaceWindow(self, QN_STRING("Quit With Field"), 80, 120, 300, 120);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  QNSetIntProperty(self, "Visible", 1);
}

static void Close(void* self) {
  QNSay("window Close");
  if (gWatch) QNSetIntProperty(gWatch, "Mode", 0);
}

void AppMain(void) {
  lib_g_log_set_always_fatal(1 << 1 | 1 << 3); /* G_LOG_FLAG_FATAL | G_LOG_LEVEL_CRITICAL */
  QNStartApp();
  gFieldClass = QNSubclass(RuntimeLookupClass(QN_STRING("EditField")), QN_STRING("NameField"));
  QNSetEventHandler(gFieldClass, "GotFocus", (void*)FieldGotFocus);

  void* bar = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MenuBar")));
  RuntimeClass* menuItem = RuntimeLookupClass(QN_STRING("MenuItem"));
  RuntimeClass* quitItem = RuntimeLookupClass(QN_STRING("QuitMenuItem"));
  void* file = QNMenuItem(menuItem, QN_STRING("&File"), QN_STRING("FileMenu"));
  void* quit = QNMenuItem(quitItem, QN_STRING("&Quit"), QN_STRING("FileQuit"));
  RuntimeMenuItemAppend(file, quit);
  RuntimeMenuItemAppend(bar, file);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("FieldWindow"), (void*)Layout, (void*)CreateControls, 0);
  QNSetEventHandler(c, "Close", (void*)Close);
  QNOpenWindow(c, &gWindow);
  WindowMenuBarSetter(gWindow, 0, bar);
  RuntimeUnlockObject(quit);
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(bar);

  gWatch = QNStartTimer(QN_STRING("WatchTimer"), Watch, 50, 2);

  RuntimeRun();
  RuntimeUnlockObject(gWatch);
  RuntimeUnlockObject(gField);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
