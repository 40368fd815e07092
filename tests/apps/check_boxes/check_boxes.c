/* Check boxes under the real pointer (check_boxes.actions): a window whose
 * CreateControls makes its boxes as compiled code does.
 *
 *   Plain  "&Plain" at 20,20, 150 x 24, with a data-notification receiver
 *          ("watcher") and a receiver of each of its actions (getBoundPart
 *          "GETCHECKEDACTION" and "getUncheckedAction"): prints MouseDown (relative to the box) and Action
 *          with the value; Open sets its Value to True (an Action), then
 *          True again (nothing); in the Action of its first click it sets
 *          Value back to True, which fires no second Action
 *   Claim  at 20,60: its MouseDown claims every click, so the box keeps
 *          its value; its MouseUp prints the value and closes the window
 *   Off    disabled, at 20,100 */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void checkBoxAddDataNotificationReceiver(void* box, void* receiver);
void* checkBoxGetBoundPart(void* box, const QNString* name);
void cbaAddActionNotificationReceiver(void* action, void* receiver);

static RuntimeClass *gPlainClass, *gClaimClass;
static void *gWindow, *gBoxes[3], *gWatcher, *gActions[2], *gPerformers[2];
static int gPlainActions;

static int PlainMouseDown(void* self, int32_t x, int32_t y) {
  lib_printf("Plain MouseDown %d,%d\n", x, y);
  lib_fflush(0);
  return 0;
}
static void PlainAction(void* self) {
  int value = QNGetIntProperty(self, "Value");
  lib_printf("Plain Action %s\n", value ? "True" : "False");
  lib_fflush(0);
  if (++gPlainActions == 2) {
    QNSetIntProperty(self, "Value", 1);
    lib_printf("Plain set True inside: Value %s\n",
               QNGetIntProperty(self, "Value") ? "True" : "False");
    lib_fflush(0);
  }
}
static int ClaimMouseDown(void* self, int32_t x, int32_t y) {
  lib_printf("Claim MouseDown %d,%d claimed\n", x, y);
  lib_fflush(0);
  return 1;
}
static int ClaimMouseUp(void* self, int32_t x, int32_t y) {
  lib_printf("Claim MouseUp %d,%d, Value %s\n", x, y,
             QNGetIntProperty(self, "Value") ? "True" : "False");
  lib_fflush(0);
  RuntimeCloseWindow(QNGetObjectProperty(self, "Window"));
  return 0;
}
static void ClaimAction(void* self) { QNSay("Claim Action"); }

static void DataChanged(void* self) { QNSay("watcher DataChanged"); }
static void PerformAction(void* self) {
  QNSay(self == gPerformers[0] ? "checked PerformAction" : "unchecked PerformAction");
}

static void* Box(void* window, RuntimeClass* c, const QNString* name, const char* caption,
                 int32_t top, int enabled) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, 20, top, 150, 24);
  QNPropertyString(&p, "Caption", caption);
  if (!enabled) QNPropertyBool(&p, "Enabled", 0);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  RuntimeClass* plain = RuntimeLookupClass(QN_STRING("CheckBox"));
  gBoxes[0] = Box(self, gPlainClass, QN_STRING("Plain"), "&Plain", 20, 1);
  gBoxes[1] = Box(self, gClaimClass, QN_STRING("Claim"), "Claim", 60, 1);
  gBoxes[2] = Box(self, plain, QN_STRING("Off"), "Off", 100, 0);
  checkBoxAddDataNotificationReceiver(gBoxes[0], gWatcher);
  gActions[0] = checkBoxGetBoundPart(gBoxes[0], QN_STRING("GETCHECKEDACTION"));
  gActions[1] = checkBoxGetBoundPart(gBoxes[0], QN_STRING("getUncheckedAction"));
  for (int i = 0; i < 2; ++i) cbaAddActionNotificationReceiver(gActions[i], gPerformers[i]);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Check Boxes"), 100, 100, 300, 150);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  QNSay("set True");
  QNSetIntProperty(gBoxes[0], "Value", 1);
  QNSay("set True again");
  QNSetIntProperty(gBoxes[0], "Value", 1);
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* box = RuntimeLookupClass(QN_STRING("CheckBox"));
  gPlainClass = QNSubclass(box, QN_STRING("PlainBox"));
  QNSetEventHandler(gPlainClass, "MouseDown", (void*)PlainMouseDown);
  QNSetEventHandler(gPlainClass, "Action", (void*)PlainAction);
  gClaimClass = QNSubclass(box, QN_STRING("ClaimBox"));
  QNSetEventHandler(gClaimClass, "MouseDown", (void*)ClaimMouseDown);
  QNSetEventHandler(gClaimClass, "MouseUp", (void*)ClaimMouseUp);
  QNSetEventHandler(gClaimClass, "Action", (void*)ClaimAction);

  RuntimeClass* receiver =
      QNInterfaceClass(QN_STRING("Watcher"), QN_STRING("dataNotificationReceiver"),
                       QN_STRING("DataChanged%%"), (void*)DataChanged);
  gWatcher = RuntimeNewObject(receiver);
  RuntimeClass* performer =
      QNInterfaceClass(QN_STRING("Performer"), QN_STRING("actionNotificationReceiver"),
                       QN_STRING("PerformAction%%"), (void*)PerformAction);
  for (int i = 0; i < 2; ++i) gPerformers[i] = RuntimeNewObject(performer);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("BoxWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  for (int i = 0; i < 3; ++i) RuntimeUnlockObject(gBoxes[i]);
  RuntimeUnlockObject(gWindow);
  RuntimeUnlockObject(gWatcher);
  for (int i = 0; i < 2; ++i) {
    RuntimeUnlockObject(gActions[i]);
    RuntimeUnlockObject(gPerformers[i]);
  }
  QNSay("ended");
  RuntimeExit();
}
