/* The user's input to a window whose close has begun reaches none of its
 * controls' handlers; what the application itself does to them then still
 * raises their events. closing_window_input.actions plays it.
 *
 * "Closing Window" (400 x 240) holds
 *   Box     CheckBox at 20,20, 150 x 24
 *   One     RadioButton at 20,50, 150 x 24, on; Two at 20,80, off
 *   Field   EditField at 20,120, 150 x 26
 *   Bar     ScrollBar at 20,170, 200 x 16: 0..100, not live (it reports
 *           when the button goes up)
 *   Tabs    TabPanel at 200,20, 180 x 90, tabs One and Two
 *   Button  PushButton at 240,170, 100 x 26
 * each of whose events prints a line. "Ender" (200 x 80) holds Close,
 * whose Action starts the close of Closing Window from a Timer, and Done,
 * which lets that close end.
 *
 * The window's Close handler first sets every control from code, which
 * raises their events, then says "window Close waits" and runs the loop
 * (DoEvents) until Done is clicked: the user meanwhile clicks, types and
 * scrolls in the closing window, and no event of its controls may come.
 * The window that is closing still shows, but takes no pointer or keys:
 * its widgets keep what the code set (the box stays on, the field holds
 * "set", Two stays chosen, the tab stays Two). */
#include "QNControls.h"
#include "QNGtk.h"

void RuntimeDoEvents(int32_t ignored, int32_t milliseconds);
void pushButtonPush(void* button);

static void *gWindow, *gEnder, *gBox, *gOne, *gTwo, *gField, *gBar, *gTabs, *gButton;
static void *gCloseButton, *gDone, *gReady, *gCloser;
static int gDoneClicked, gClosing;

static void Say(const char* what, void* control) {
  const char* name = control == gBox     ? "Box"
                     : control == gOne   ? "One"
                     : control == gTwo   ? "Two"
                     : control == gField ? "Field"
                     : control == gBar   ? "Bar"
                     : control == gTabs  ? "Tabs"
                                         : "Button";
  lib_printf("%s %s%s\n", name, what, gClosing ? " while closing" : "");
  lib_fflush(0);
}

static void Action(void* self) { Say("Action", self); }
static void TextChange(void* self) { Say("TextChange", self); }
static void ValueChanged(void* self) { Say("ValueChanged", self); }
static void Change(void* self) { Say("Change", self); }
/* The focus moves among the controls before the close as the window
   manager and the window decide: only a focus event of the closing window
   tells. */
static void GotFocus(void* self) {
  if (gClosing) Say("GotFocus", self);
}
static void LostFocus(void* self) {
  if (gClosing) Say("LostFocus", self);
}

static RuntimeClass* Watched(const QNString* base, const QNString* name) {
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(base), name);
  QNSetEventHandler(c, "GotFocus", (void*)GotFocus);
  QNSetEventHandler(c, "LostFocus", (void*)LostFocus);
  return c;
}

static void* Make(RuntimeClass* c, void* window, const QNString* name, int32_t left, int32_t top,
                  int32_t width, int32_t height, const char* caption, int on) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, width, height);
  if (caption) QNPropertyString(&p, "Caption", caption);
  if (on) QNPropertyBool(&p, "Value", 1);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  RuntimeClass* box = Watched(QN_STRING("CheckBox"), QN_STRING("WatchedBox"));
  QNSetEventHandler(box, "Action", (void*)Action);
  gBox = Make(box, self, QN_STRING("Box"), 20, 20, 150, 24, "Box", 0);
  RuntimeClass* radio = Watched(QN_STRING("RadioButton"), QN_STRING("WatchedRadio"));
  QNSetEventHandler(radio, "Action", (void*)Action);
  gOne = Make(radio, self, QN_STRING("One"), 20, 50, 150, 24, "One", 1);
  gTwo = Make(radio, self, QN_STRING("Two"), 20, 80, 150, 24, "Two", 0);

  RuntimeClass* field = Watched(QN_STRING("EditField"), QN_STRING("WatchedField"));
  QNSetEventHandler(field, "TextChange", (void*)TextChange);
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(field));
  QNPropertyBounds(&p, 20, 120, 150, 26);
  QNPropertyBool(&p, "Border", 1);
  gField = QNPropertiesAddTo(&p, self, QN_STRING("Field"));

  RuntimeClass* bar = Watched(QN_STRING("ScrollBar"), QN_STRING("WatchedBar"));
  QNSetEventHandler(bar, "ValueChanged", (void*)ValueChanged);
  QNPropertiesBegin(&p, QNNewObjectOf(bar));
  QNPropertyBounds(&p, 20, 170, 200, 16);
  QNPropertyInt(&p, "Minimum", 0);
  QNPropertyInt(&p, "Maximum", 100);
  QNPropertyInt(&p, "LineStep", 1);
  QNPropertyInt(&p, "PageStep", 10);
  gBar = QNPropertiesAddTo(&p, self, QN_STRING("Bar"));

  RuntimeClass* tabs = Watched(QN_STRING("TabPanel"), QN_STRING("WatchedTabs"));
  QNSetEventHandler(tabs, "Change", (void*)Change);
  QNPropertiesBegin(&p, QNNewObjectOf(tabs));
  QNPropertyBounds(&p, 200, 20, 180, 90);
  QNPropertyString(&p, "TabDefinition", "One\rTwo\r");
  gTabs = QNPropertiesAddTo(&p, self, QN_STRING("Tabs"));

  RuntimeClass* button = Watched(QN_STRING("PushButton"), QN_STRING("WatchedButton"));
  QNSetEventHandler(button, "Action", (void*)Action);
  gButton = Make(button, self, QN_STRING("Button"), 240, 170, 100, 26, "Button", 0);
}

static void SetText(void* control, const char* text) {
  QNProperties p;
  QNPropertiesBegin(&p, control);
  QNPropertyString(&p, "Text", text);
  QNPropertiesApply(&p);
}

/* What the application does to its controls in the Close handler: each
   raises the control's event, as at any other time. */
static void SetFromCode(void) {
  QNSetIntProperty(gBox, "Value", 1);
  QNSetIntProperty(gTwo, "Value", 1);
  SetText(gField, "set");
  QNSetIntProperty(gBar, "Value", 5);
  QNSetIntProperty(gTabs, "Value", 1);
  pushButtonPush(gButton);
}

static void WindowClose(void* self) {
  gClosing = 1;
  QNSay("window Close");
  SetFromCode();
  /* Two is on now: One is to be clicked. */
  QNSay("window Close waits");
  while (!gDoneClicked) RuntimeDoEvents(0, 10);
  PropertyEntry* text = QNFindProperty(gField, "Text");
  char field[32];
  QNCopyText(((const QNString* (*)(void*, int32_t))text->getter)(gField, text->parameter), field,
             sizeof field);
  lib_printf("window Close ends: Box %d, One %d, Field \"%s\", Tabs %d\n",
             QNGetIntProperty(gBox, "Value"), QNGetIntProperty(gOne, "Value"), field,
             QNGetIntProperty(gTabs, "Value"));
  lib_fflush(0);
  RuntimeCloseWindow(gEnder);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Closing Window"), 100, 100, 400, 240);
  QNSetIntProperty(self, "Visible", 1);
}

/* Ready once both windows can be seen. */
static void Ready(void* timer) {
  if (!QNWindowViewable(gWindow) || !QNWindowViewable(gEnder)) return;
  QNSetIntProperty(timer, "Mode", 0);
  QNSay("ready");
}

static void Open(void* self) { gReady = QNStartTimer(QN_STRING("ReadyTimer"), Ready, 50, 2); }

/* Outside the Close button's own click: the close's loop then runs with
   no button of Ender held. */
static void CloseNow(void* timer) { RuntimeCloseWindow(gWindow); }

static void CloseAction(void* self) {
  gCloser = QNStartTimer(QN_STRING("CloserTimer"), CloseNow, 10, 1);
}

static void DoneAction(void* self) {
  gDoneClicked = 1;
  QNSay("done");
}

static void CreateEnderControls(void* self) {
  RuntimeClass* close = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")),
                                   QN_STRING("CloseButton"));
  QNSetEventHandler(close, "Action", (void*)CloseAction);
  gCloseButton = Make(close, self, QN_STRING("Close"), 20, 20, 70, 26, "Close", 0);
  RuntimeClass* done = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")),
                                  QN_STRING("DoneButton"));
  QNSetEventHandler(done, "Action", (void*)DoneAction);
  gDone = Make(done, self, QN_STRING("Done"), 110, 20, 70, 26, "Done", 0);
}

static void EnderLayout(void* self) {
  QNPlaceWindow(self, QN_STRING("Ender"), 560, 100, 200, 80);
  QNSetIntProperty(self, "Visible", 1);
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* ender =
      QNWindowClass(QN_STRING("EnderWindow"), (void*)EnderLayout, (void*)CreateEnderControls, 0);
  QNOpenWindow(ender, &gEnder);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("ClosingWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "Close", (void*)WindowClose);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  void* held[] = {gBox, gOne, gTwo, gField, gBar, gTabs, gButton, gCloseButton, gDone,
                  gReady, gCloser, gWindow, gEnder};
  for (unsigned i = 0; i < sizeof held / sizeof held[0]; ++i)
    if (held[i]) RuntimeUnlockObject(held[i]);
  QNSay("ended");
  RuntimeExit();
}
