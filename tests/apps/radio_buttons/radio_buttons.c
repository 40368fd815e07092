/* Radio buttons under the real pointer and keyboard (radio_buttons.actions):
 * a window whose CreateControls makes three radio buttons of one group as
 * compiled code does. Each prints its Action; each
 * has a receiver of its unchecked action (getBoundPart
 * "getUncheckedAction"), which prints "<name> unchecked". #1 starts on.
 *
 *   One    at 20,20, 150 x 24
 *   Two    at 20,50: its first Action sets its own Value to False, which
 *          leaves the group with none on; each prints the values; the
 *          second closes the window
 *   Three  at 20,80 */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void* radioGetBoundPart(void* button, const QNString* name);
void rbaAddActionNotificationReceiver(void* action, void* receiver);

static RuntimeClass* gRadioClass;
static void *gWindow, *gButtons[3], *gReceivers[3], *gActions[3];
static const char* const kNames[] = {"One", "Two", "Three"};
static int gTwoActions;

static int Which(void* self) {
  for (int i = 0; i < 3; ++i)
    if (gButtons[i] == self) return i;
  return 0;
}

static void Values(void) {
  lib_printf("values %d %d %d\n", QNGetIntProperty(gButtons[0], "Value") != 0,
             QNGetIntProperty(gButtons[1], "Value") != 0,
             QNGetIntProperty(gButtons[2], "Value") != 0);
  lib_fflush(0);
}

static void RadioAction(void* self) {
  int i = Which(self);
  lib_printf("%s Action\n", kNames[i]);
  lib_fflush(0);
  if (i != 1) return;
  if (++gTwoActions == 1) QNSetIntProperty(self, "Value", 0);
  Values();
  if (gTwoActions == 2) RuntimeCloseWindow(QNGetObjectProperty(self, "Window"));
}
static void Unchecked(void* self) {
  lib_printf("%s unchecked\n", *(const char**)((char*)self + 24));
  lib_fflush(0);
}

static void CreateControls(void* self) {
  static const QNString* names[3];
  names[0] = QN_STRING("One");
  names[1] = QN_STRING("Two");
  names[2] = QN_STRING("Three");
  for (int i = 0; i < 3; ++i) {
    QNProperties p;
    QNPropertiesBegin(&p, QNNewObjectOf(gRadioClass));
    QNPropertyBounds(&p, 20, 20 + 30 * i, 150, 24);
    QNPropertyString(&p, "Caption", kNames[i]);
    if (i == 0) QNPropertyBool(&p, "Value", 1);
    gButtons[i] = QNPropertiesAddTo(&p, self, names[i]);
    gActions[i] = radioGetBoundPart(gButtons[i], QN_STRING("getuncheckedaction"));
    rbaAddActionNotificationReceiver(gActions[i], gReceivers[i]);
  }
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Radio Buttons"), 100, 100, 300, 130);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  Values();
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  gRadioClass = QNSubclass(RuntimeLookupClass(QN_STRING("RadioButton")), QN_STRING("MyRadio"));
  QNSetEventHandler(gRadioClass, "Action", (void*)RadioAction);

  RuntimeClass* receiver =
      QNInterfaceClass(QN_STRING("Receiver"), QN_STRING("actionNotificationReceiver"),
                       QN_STRING("PerformAction%%"), (void*)Unchecked);
  for (int i = 0; i < 3; ++i) {
    gReceivers[i] = RuntimeNewObject(receiver);
    *(const char**)((char*)gReceivers[i] + 24) = kNames[i];
  }

  RuntimeClass* c =
      QNWindowClass(QN_STRING("RadioWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  for (int i = 0; i < 3; ++i) {
    RuntimeUnlockObject(gActions[i]);
    RuntimeUnlockObject(gButtons[i]);
    RuntimeUnlockObject(gReceivers[i]);
  }
  RuntimeUnlockObject(gWindow);
  lib_printf("ended\n");
  RuntimeExit();
}
