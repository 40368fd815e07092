/* The menu enabling pass runs before a menu of the bar opens, whatever
 * opens it (menu_bar_opening.actions): F10, the mnemonic Alt+F, a click on
 * the title; and before a shortcut is matched, and before the window's
 * contextual menu (Shift+F10, the Menu key) shows.
 *
 * A window "Menu Opening" with a menu bar:
 *   File   Check (shortcut Ctrl+K), which the pass does not enable by
 *          itself (AutoEnable off, disabled from the start): only the
 *          window's EnableMenuItems does. Its Action prints, and has the
 *          next pass (the one after it) leave it disabled again, so that
 *          each way of opening the menu starts from a disabled Check.
 *   Edit   Close (shortcut Ctrl+W), which closes the window.
 * Each pass prints "window EnableMenuItems" once; its ConstructContextualMenu
 * prints and offers one item. */
#include "QNControls.h"

void RuntimeMenuItemCommandKeySetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemEnabledSetter(void* item, int32_t parameter, int value);
void RuntimeMenuItemAutoEnableSetter(void* item, int32_t parameter, int value);
void RuntimeMenuItemAppend(void* menu, void* item);

static void *gWindow, *gBar, *gCheck;
static RuntimeClass* gMenuItemClass;
static int gDisableNext;

static void WindowEnableMenuItems(void* self) {
  QNSay("window EnableMenuItems");
  RuntimeMenuItemEnabledSetter(gCheck, 0, 1);
}

/* Runs last in the pass. */
static void AppEnableMenuItems(void* self) {
  if (!gDisableNext) return;
  gDisableNext = 0;
  RuntimeMenuItemEnabledSetter(gCheck, 0, 0);
}

static int CheckAction(void* self) {
  QNSay("Check Action");
  gDisableNext = 1;
  return 1;
}

static int CloseAction(void* self) {
  QNSay("Close Action");
  RuntimeCloseWindow(gWindow);
  return 1;
}

static int WindowContextualMenu(void* self, void* base, int32_t x, int32_t y) {
  QNSay("ConstructContextualMenu");
  void* item = QNMenuItem(gMenuItemClass, QN_STRING("Context"), QN_STRING("Context"));
  RuntimeMenuItemAppend(base, item);
  RuntimeUnlockObject(item);
  return 1;
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Menu Opening"), 100, 100, 240, 160);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  WindowMenuBarSetter(self, 0, gBar);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }

static void* Item(RuntimeClass* c, const QNString* text, const QNString* name,
                  const QNString* key, void* action) {
  RuntimeClass* sub = QNSubclass(c, name);
  QNSetEventHandler(sub, "Action", action);
  void* item = QNMenuItem(sub, text, name);
  RuntimeMenuItemCommandKeySetter(item, 0, key);
  return item;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* app = QNSubclass(RuntimeLookupClass(QN_STRING("Application")), QN_STRING("App"));
  QNSetEventHandler(app, "EnableMenuItems", (void*)AppEnableMenuItems);
  void* application = RuntimeNewObject(app);
  RuntimeRegisterAppObject(application);
  RuntimeUnlockObject(application);
  QNSetIntProperty(getAppObject(), "AutoQuit", 1);

  gMenuItemClass = RuntimeLookupClass(QN_STRING("MenuItem"));
  gBar = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MenuBar")));
  void* file = QNMenuItem(gMenuItemClass, QN_STRING("&File"), QN_STRING("FileMenu"));
  gCheck = Item(gMenuItemClass, QN_STRING("&Check"), QN_STRING("FileCheck"), QN_STRING("K"),
                (void*)CheckAction);
  RuntimeMenuItemAutoEnableSetter(gCheck, 0, 0);
  RuntimeMenuItemEnabledSetter(gCheck, 0, 0);
  void* edit = QNMenuItem(gMenuItemClass, QN_STRING("&Edit"), QN_STRING("EditMenu"));
  void* close = Item(gMenuItemClass, QN_STRING("C&lose"), QN_STRING("EditClose"), QN_STRING("W"),
                     (void*)CloseAction);
  RuntimeMenuItemAppend(file, gCheck);
  RuntimeMenuItemAppend(edit, close);
  RuntimeMenuItemAppend(gBar, file);
  RuntimeMenuItemAppend(gBar, edit);
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(edit);
  RuntimeUnlockObject(close);

  RuntimeClass* c = QNWindowClass(QN_STRING("OpeningWindow"), (void*)Layout, 0, (void*)Open);
  QNSetEventHandler(c, "EnableMenuItems", (void*)WindowEnableMenuItems);
  QNSetEventHandler(c, "ConstructContextualMenu", (void*)WindowContextualMenu);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gCheck);
  RuntimeUnlockObject(gBar);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
