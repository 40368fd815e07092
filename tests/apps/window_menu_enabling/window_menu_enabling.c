/* The menu enabling pass reaches the window (window_menu_enabling.actions):
 * a window "Menu Enabling" with a File menu holding Save (auto-enabled, no
 * handler, so the pass disables it first) and these parts:
 *
 *   Close   a push button, the cancel button (it takes the focus first);
 *           its Action closes the window
 *   Sketch  a Canvas whose EnableMenuItems prints
 *   Served  an embedded window (a ContainerControl whose control takes no
 *           keyboard, so the host's own delivery serves it); inside it,
 *   Deep    another such embedded window
 *   Keyed   an embedded window whose control takes the keyboard
 *           (AcceptFocus): its control serves it
 *
 * Each EnableMenuItems prints one line; the window's own enables Save, and
 * the Application's, which runs last, prints whether Save is enabled. The
 * pass runs when the user presses the mouse on the menu bar. */
#include "QNControls.h"

void EmbedWithin(void* window, void* host, int32_t left, int32_t top, int32_t width,
                 int32_t height);

static RuntimeClass *gCloseClass, *gSketchClass;
static void *gHost, *gServed, *gDeep, *gKeyed, *gClose, *gSketch, *gSave, *gBar;

static void HostEnableMenuItems(void* self) {
  QNSay("host EnableMenuItems");
  QNSetIntProperty(gSave, "Enabled", 1);
}
static void ServedEnableMenuItems(void* self) { QNSay("served EnableMenuItems"); }
static void DeepEnableMenuItems(void* self) { QNSay("deep EnableMenuItems"); }
static void KeyedEnableMenuItems(void* self) { QNSay("keyed EnableMenuItems"); }
static void SketchEnableMenuItems(void* self) { QNSay("canvas EnableMenuItems"); }
static void AppEnableMenuItems(void* self) {
  lib_printf("app EnableMenuItems: Save enabled %d\n", QNGetIntProperty(gSave, "Enabled") & 0xFF);
  lib_fflush(0);
}
static void CloseAction(void* self) {
  QNSay("Close Action");
  RuntimeCloseWindow(gHost);
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gCloseClass));
  QNPropertyBounds(&p, 220, 190, 80, 30);
  QNPropertyString(&p, "Caption", "Close");
  QNPropertyBool(&p, "Cancel", 1);
  gClose = QNPropertiesAddTo(&p, self, QN_STRING("Close"));
  QNPropertiesBegin(&p, QNNewObjectOf(gSketchClass));
  QNPropertyBounds(&p, 220, 20, 80, 60);
  gSketch = QNPropertiesAddTo(&p, self, QN_STRING("Sketch"));
}

static void HostLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Menu Enabling"), 100, 100, 320, 240);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  WindowMenuBarSetter(self, 0, gBar);
  QNSetIntProperty(self, "Visible", 1);
}
static void HostOpen(void* self) {
  EmbedWithin(gServed, self, 10, 20, -1, -1);
  EmbedWithin(gDeep, gServed, 20, 30, -1, -1);
  QNSetIntProperty(gKeyed, "AcceptFocus", 1);
  EmbedWithin(gKeyed, self, 10, 140, -1, -1);
  QNSay("ready");
}

/* An embedded window of its own class, coloured where it stands. */
static void* Embedded(const QNString* name, void* enableMenuItems, void* layout) {
  RuntimeClass* c =
      QNWindowSubclass(RuntimeLookupClass(QN_STRING("ContainerControl")), name, layout, 0, 0);
  QNSetEventHandler(c, "EnableMenuItems", enableMenuItems);
  return RuntimeNewObject(c);
}
static void Colour(void* self, int32_t width, int32_t height, uint32_t rgb) {
  QNSetIntProperty(self, "Visible", 1);
  QNSizeWindow(self, width, height);
  QNSetIntProperty(self, "HasBackColor", 1);
  QNSetIntProperty(self, "BackColor", rgb);
}
static void ServedLayout(void* self) { Colour(self, 180, 100, 0x3060C0); }
static void DeepLayout(void* self) { Colour(self, 100, 50, 0x60C030); }
static void KeyedLayout(void* self) { Colour(self, 180, 60, 0xC06030); }

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* app = QNSubclass(RuntimeLookupClass(QN_STRING("Application")), QN_STRING("App"));
  QNSetEventHandler(app, "EnableMenuItems", (void*)AppEnableMenuItems);
  void* application = RuntimeNewObject(app);
  RuntimeRegisterAppObject(application);
  RuntimeUnlockObject(application);
  QNSetIntProperty(getAppObject(), "AutoQuit", 1);

  RuntimeClass* item = RuntimeLookupClass(QN_STRING("MenuItem"));
  gBar = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MenuBar")));
  void* file = QNMenuItem(item, QN_STRING("&File"), QN_STRING("FileMenu"));
  gSave = QNMenuItem(item, QN_STRING("&Save"), QN_STRING("FileSave"));
  RuntimeMenuItemAppend(file, gSave);
  RuntimeMenuItemAppend(gBar, file);
  RuntimeUnlockObject(file);

  gCloseClass = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")), QN_STRING("CloseButton"));
  QNSetEventHandler(gCloseClass, "Action", (void*)CloseAction);
  gSketchClass = QNSubclass(RuntimeLookupClass(QN_STRING("Canvas")), QN_STRING("SketchCanvas"));
  QNSetEventHandler(gSketchClass, "EnableMenuItems", (void*)SketchEnableMenuItems);
  gServed = Embedded(QN_STRING("Served"), (void*)ServedEnableMenuItems, (void*)ServedLayout);
  gDeep = Embedded(QN_STRING("Deep"), (void*)DeepEnableMenuItems, (void*)DeepLayout);
  gKeyed = Embedded(QN_STRING("Keyed"), (void*)KeyedEnableMenuItems, (void*)KeyedLayout);
  RuntimeClass* host =
      QNWindowClass(QN_STRING("Host"), (void*)HostLayout, (void*)CreateControls, (void*)HostOpen);
  QNSetEventHandler(host, "EnableMenuItems", (void*)HostEnableMenuItems);
  QNOpenWindow(host, &gHost);
  RuntimeRun();
  RuntimeUnlockObject(gClose);
  RuntimeUnlockObject(gSketch);
  RuntimeUnlockObject(gServed);
  RuntimeUnlockObject(gDeep);
  RuntimeUnlockObject(gKeyed);
  RuntimeUnlockObject(gHost);
  RuntimeUnlockObject(gSave);
  RuntimeUnlockObject(gBar);
  QNSay("ended");
  RuntimeExit();
}
