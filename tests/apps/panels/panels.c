/* Tab and page panels as a user meets them (panels.actions clicks them):
 *
 *   Tabs    a TabPanel at 10,10, 300 x 200, TabDefinition "One\rTwo\r";
 *           its Change prints the new Value and which controls show
 *   OnOne   a push button on tab One (PanelIndex 0)
 *   OnTwo   a push button on tab Two (PanelIndex 1)
 *   Inner   a push button of a ContainerControl embedded in tab Two with
 *           EmbedWithinPanel
 *   Pages   a PagePanel at 320,10 with PanelCount 3 and a push button on
 *           each panel (P0, P1, P2); what it does is printed once the
 *           window is open
 *   Drop    a push button below the panels: it removes tab Two (the
 *           current, last tab) and then closes the window */
#include "QNControls.h"
#include "QNGtk.h"
#include "QNTry.h"

/* AppMain attaches handlers to subclasses, opens the window and enters RuntimeRun. The window's
   events then do the work: CreateControls builds the panels and buttons, and Open embeds the
   container and runs the scripted page checks before printing "ready". After that, output comes
   from clicks, through TabsChange and finally DropAction, which closes the window and so ends the
   run. The controls are kept in file-scope pointers, which the state printers read to tell which
   are showing. */
QN_LIBC(int, fflush, (void*));

void EmbedWithinPanel(void* window, void* panel, int32_t panelIndex, int32_t left, int32_t top,
                      int32_t width, int32_t height);
void PagePanelInsertPage(void* panel, int32_t index);
void PagePanelRemovePage(void* panel, int32_t index);
void PagePanelAppendPage(void* panel);
void TabPanelRemoveTab(void* panel, int32_t index);
const QNString* tabPanelCaptionGetter(void* panel, int32_t index);
void tabPanelValueSetter(void* panel, int32_t parameter, int32_t value);

static RuntimeClass *gTabsClass, *gPagesClass, *gDropClass, *gContainerClass;
static void *gWindow, *gTabs, *gPages, *gOnOne, *gOnTwo, *gInner, *gP[3], *gDrop, *gContainer;

/* Goes through the native widget, so a control that was never made and one whose widget is gone
   both answer "closed". */
static const char* Shows(void* control) {
  void* widget = control ? (void*)QNGetIntProperty(control, "Handle") : 0;
  if (!widget) return "closed";
  /* GTK reports the widget's own visible flag here. It does not look at the parents, so "shown"
     says that the control was not hidden itself, not that it can be seen on screen. */
  return lib_gtk_widget_get_visible(widget) ? "shown" : "hidden";
}

static void TabStates(void) {
  lib_printf("  OnOne %s, OnTwo %s, Inner %s\n", Shows(gOnOne), Shows(gOnTwo), Shows(gInner));
  lib_fflush(0);
}

static void PageStates(const char* what) {
  lib_printf("%s: Value %d of %d; P0 %s, P1 %s, P2 %s\n", what, QNGetIntProperty(gPages, "Value"),
             QNGetIntProperty(gPages, "PanelCount"), Shows(gP[0]), Shows(gP[1]), Shows(gP[2]));
  lib_fflush(0);
}

static void TabsChange(void* self) {
  lib_printf("Tabs Change: Value %d of %d\n", QNGetIntProperty(self, "Value"),
             QNGetIntProperty(self, "PanelCount"));
  TabStates();
}

/* Prints without a flush or any state; the PageStates call that follows each change in Open
   flushes it. Its place in the output shows that Change ran before the setter returned. */
static void PagesChange(void* self) { lib_printf("Pages Change\n"); }

/* left and top are window coordinates even for a button on a panel. A panelIndex of -1 is for
   buttons that belong to no panel, such as Drop. All properties are set before the control is
   added to the window. */
static void* Button(void* window, const QNString* name, const char* caption, RuntimeClass* c,
                    int32_t left, int32_t top, int32_t panelIndex) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, 90, 30);
  QNPropertyString(&p, "Caption", caption);
  QNPropertyInt(&p, "PanelIndex", panelIndex);
  return QNPropertiesAddTo(&p, window, name);
}

static void InsertBeyond(void* panel) {
  /* With three panels this asks for index 4. Index 3 would still be the place just after the last
     panel, which Open uses later as a valid insertion. */
  PagePanelInsertPage(panel, QNGetIntProperty(panel, "PanelCount") + 1);
}
/* Two tabs have the values 0 and 1, so 2 is the first one out of range. */
static void ValueTooFar(void* panel) { tabPanelValueSetter(panel, 0, 2); }

/* Owns e and releases it after printing the class name; null means nothing was raised. */
static void Report(const char* what, void* e) {
  lib_printf("%s: %s\n", what,
             e ? QN_TEXT(((RuntimeExceptionObject*)e)->header.runtimeClass->className) : "nothing");
  lib_fflush(0);
  if (e) RuntimeUnlockObject(e);
}

static void DropAction(void* self) {
  QNSay("Drop: removing tab Two");
  /* Index 1 is tab Two. The state printed afterwards names OnOne alone, because OnTwo and Inner
     belonged to the removed tab. */
  TabPanelRemoveTab(gTabs, 1);
  lib_printf("after: Value %d of %d\n", QNGetIntProperty(gTabs, "Value"),
             QNGetIntProperty(gTabs, "PanelCount"));
  lib_printf("  OnOne %s\n", Shows(gOnOne));
  lib_fflush(0);
  /* Comes after the output is flushed, since closing the window ends the main loop. */
  RuntimeCloseWindow(gWindow);
}

static void ContainerControls(void* self) {
  /* The -1 keeps Inner off any panel of its own; it sits on tab Two through the container that
     holds it. */
  gInner = Button(self, QN_STRING("Inner"), "Inner", RuntimeLookupClass(QN_STRING("PushButton")), 0, 0, -1);
}

static void ContainerLayout(void* self) {
  QNSizeWindow(self, 120, 40);
  QNSetIntProperty(self, "Visible", 1);
}

static void CreateControls(void* self) {
  RuntimeClass* button = RuntimeLookupClass(QN_STRING("PushButton"));
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gTabsClass));
  QNPropertyBounds(&p, 10, 10, 300, 200);
  /* The closing return ends the second name and does not begin a third tab; ValueTooFar relies on
     there being two. */
  QNPropertyString(&p, "TabDefinition", "One\rTwo\r");
  gTabs = QNPropertiesAddTo(&p, self, QN_STRING("Tabs"));
  /* A button gives a PanelIndex but no panel name. Its bounds lie inside the panel it belongs to:
     OnOne at 30,60 within Tabs, which spans 10 to 310 across, and P0 at 330,30 within Pages, which
     spans 320 to 470. Keep that true when moving either. */
  gOnOne = Button(self, QN_STRING("OnOne"), "On One", button, 30, 60, 0);
  gOnTwo = Button(self, QN_STRING("OnTwo"), "On Two", button, 30, 110, 1);

  QNPropertiesBegin(&p, QNNewObjectOf(gPagesClass));
  QNPropertyBounds(&p, 320, 10, 150, 150);
  QNPropertyInt(&p, "PanelCount", 3);
  gPages = QNPropertiesAddTo(&p, self, QN_STRING("Pages"));
  gP[0] = Button(self, QN_STRING("P0"), "P0", button, 330, 30, 0);
  gP[1] = Button(self, QN_STRING("P1"), "P1", button, 330, 70, 1);
  gP[2] = Button(self, QN_STRING("P2"), "P2", button, 330, 110, 2);

  gDrop = Button(self, QN_STRING("Drop"), "Drop", gDropClass, 10, 250, -1);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Panels"), 100, 100, 500, 300);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  const QNString* two = tabPanelCaptionGetter(gTabs, 1);
  lib_printf("Tabs: %d tabs, the second \"%s\"\n", QNGetIntProperty(gTabs, "PanelCount"),
             two ? QN_TEXT(two) : "");
  RuntimeUnlockString(two);
  /* Run through TryCall because the setter is expected to raise; without it the exception would
     leave Open before the remaining checks. */
  Report("Tabs Value = 2", TryCall(ValueTooFar, gTabs));

  gContainer = RuntimeNewObject(gContainerClass);
  /* Panel 1 is tab Two. TabStates follows, as gInner is null until the container's CreateControls
     event has run. */
  EmbedWithinPanel(gContainer, gTabs, 1, 20, 150, -1, -1);
  TabStates();
  /* Each Value set: Change once. */
  tabPanelValueSetter(gTabs, 0, 1);
  /* Also leaves tab One in front, the state in which the clicks begin. */
  tabPanelValueSetter(gTabs, 0, 0);

  PageStates("Pages at first");
  /* Far past the last index, 2, yet called outside TryCall: unlike the tab setter above, this one
     is not expected to raise. The line printed next shows the Value it settled on. */
  QNSetIntProperty(gPages, "Value", 5);
  PageStates("Pages Value = 5");
  QNSetIntProperty(gPages, "Value", 0);
  PageStates("Pages Value = 0");
  Report("Pages Insert(PanelCount + 1)", TryCall(InsertBeyond, gPages));
  /* PanelCount is 3 here, one past the last index, so the new page goes to the end and the count
     becomes 4. */
  PagePanelInsertPage(gPages, QNGetIntProperty(gPages, "PanelCount"));
  QNSetIntProperty(gPages, "Value", -1);
  PageStates("Pages Insert(PanelCount), Value = -1");
  /* Index 3 is the page just added. The label below takes it to be the current one after Value =
     -1, so the removal also has to settle on another page, and the count returns to 3. */
  PagePanelRemovePage(gPages, 3);
  PageStates("Pages Remove(3), the current last");
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  /* The subclasses and their handlers have to be ready before QNOpenWindow, because CreateControls
     and Open make objects from them. */
  gTabsClass = QNSubclass(RuntimeLookupClass(QN_STRING("TabPanel")), QN_STRING("MyTabs"));
  QNSetEventHandler(gTabsClass, "Change", (void*)TabsChange);
  gPagesClass = QNSubclass(RuntimeLookupClass(QN_STRING("PagePanel")), QN_STRING("MyPages"));
  QNSetEventHandler(gPagesClass, "Change", (void*)PagesChange);
  gDropClass = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")), QN_STRING("DropButton"));
  QNSetEventHandler(gDropClass, "Action", (void*)DropAction);
  gContainerClass =
      QNSubclass(RuntimeLookupClass(QN_STRING("ContainerControl")), QN_STRING("InnerPanel"));
  QNSetEventHandler(gContainerClass, "Layout", (void*)ContainerLayout);
  QNSetEventHandler(gContainerClass, "CreateControls", (void*)ContainerControls);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("PanelWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  /* The window pointer is stored in gWindow because DropAction receives the button as self and
     needs the window to close it. */
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  QNSay("ended");
  RuntimeExit();
}
