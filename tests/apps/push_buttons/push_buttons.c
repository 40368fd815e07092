/* Push buttons under the real pointer and keyboard (push_buttons.actions):
 * a window whose CreateControls makes its buttons as compiled code does
 * (application subclasses with their handlers, design-time properties in
 * one mass property stream):
 *
 *   Save    "&Save" (shown "Save", mnemonic s) at 20,20, 100 x 30: prints
 *           MouseDown (relative to the button), MouseUp, Action and its
 *           focus changes; from its third press on MouseDown claims the
 *           click
 *   Notify  at 140,20: no handler; two action receivers ("first", then
 *           "second") are told of its Action
 *   Stale   a default button, disabled, before OK in the window
 *   Cancel  the cancel button, at 140,150; its Action closes the window
 *   OK      a default button at 240,150 (Return goes to the focused button)
 *   Off     disabled, at 20,100
 *
 * Each handler prints one line; Stale's and Off's never should. */
#include "QNControls.h"
#include "QNGtk.h"

QN_QUOTED_LIBRARY_FUNCTION(GTK, unsigned, gtk_label_get_mnemonic_keyval, (void*));

void pbAddActionNotificationReceiver(void* button, void* receiver);

static RuntimeClass *gSaveClass, *gOKClass, *gCancelClass, *gPlainClass, *gNeverClass;
static void *gWindow, *gSave, *gOthers[5], *gFirst, *gSecond;
static int gSavePresses;

static int SaveMouseDown(void* self, int32_t x, int32_t y) {
  int claim = ++gSavePresses >= 3;
  lib_printf("Save MouseDown %d,%d%s\n", x, y, claim ? " claimed" : "");
  lib_fflush(0);
  return claim;
}
static int SaveMouseUp(void* self, int32_t x, int32_t y) {
  lib_printf("Save MouseUp %d,%d\n", x, y);
  lib_fflush(0);
  return 0;
}
static void SaveAction(void* self) { QNSay("Save Action"); }
static void SaveGotFocus(void* self) { QNSay("Save GotFocus"); }
static void SaveLostFocus(void* self) { QNSay("Save LostFocus"); }
static void OKAction(void* self) { QNSay("OK Action"); }
static void CancelAction(void* self) {
  QNSay("Cancel Action");
  RuntimeCloseWindow(QNGetObjectProperty(self, "Window"));
}
static int NeverMouseDown(void* self, int32_t x, int32_t y) {
  QNSay("a disabled button's MouseDown");
  return 0;
}
static void NeverAction(void* self) { QNSay("a disabled button's Action"); }

/* The receivers: their name is their own word after the header. */
static void PerformAction(void* self) {
  lib_printf("%s PerformAction\n", *(const char**)((char*)self + 24));
  lib_fflush(0);
}

static void* Button(void* window, RuntimeClass* c, const QNString* name, const char* caption, int32_t left,
                    int32_t top, int32_t width, int enabled, int isDefault, int isCancel) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, width, 30);
  QNPropertyString(&p, "Caption", caption);
  if (!enabled) QNPropertyBool(&p, "Enabled", 0);
  if (isDefault) QNPropertyBool(&p, "Default", 1);
  if (isCancel) QNPropertyBool(&p, "Cancel", 1);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gSave = Button(self, gSaveClass, QN_STRING("Save"), "&Save", 20, 20, 100, 1, 0, 0);
  gOthers[0] = Button(self, gPlainClass, QN_STRING("Notify"), "Notify", 140, 20, 100, 1, 0, 0);
  gOthers[1] = Button(self, gNeverClass, QN_STRING("Stale"), "Stale", 20, 150, 100, 0, 1, 0);
  gOthers[2] = Button(self, gCancelClass, QN_STRING("Cancel"), "Cancel", 140, 150, 90, 1, 0, 1);
  gOthers[3] = Button(self, gOKClass, QN_STRING("OK"), "OK", 240, 150, 90, 1, 1, 0);
  gOthers[4] = Button(self, gNeverClass, QN_STRING("Off"), "Off", 20, 100, 100, 0, 0, 0);
  pbAddActionNotificationReceiver(gOthers[0], gFirst);
  pbAddActionNotificationReceiver(gOthers[0], gSecond);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Push Buttons"), 100, 100, 350, 200);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  void* label = lib_gtk_bin_get_child((void*)QNGetIntProperty(gSave, "Handle"));
  lib_printf("Save shows %s, mnemonic %c\n", lib_gtk_label_get_text(label),
             (char)lib_gtk_label_get_mnemonic_keyval(label));
  QNSay("ready");
}

static RuntimeClass* ButtonClass(RuntimeClass* base, const QNString* name) {
  return QNSubclass(base, name);
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* button = RuntimeLookupClass(QN_STRING("PushButton"));
  gSaveClass = ButtonClass(button, QN_STRING("SaveButton"));
  QNSetEventHandler(gSaveClass, "MouseDown", (void*)SaveMouseDown);
  QNSetEventHandler(gSaveClass, "MouseUp", (void*)SaveMouseUp);
  QNSetEventHandler(gSaveClass, "Action", (void*)SaveAction);
  QNSetEventHandler(gSaveClass, "GotFocus", (void*)SaveGotFocus);
  QNSetEventHandler(gSaveClass, "LostFocus", (void*)SaveLostFocus);
  gOKClass = ButtonClass(button, QN_STRING("OKButton"));
  QNSetEventHandler(gOKClass, "Action", (void*)OKAction);
  gCancelClass = ButtonClass(button, QN_STRING("CancelButton"));
  QNSetEventHandler(gCancelClass, "Action", (void*)CancelAction);
  gPlainClass = ButtonClass(button, QN_STRING("PlainButton"));
  gNeverClass = ButtonClass(button, QN_STRING("NeverButton"));
  QNSetEventHandler(gNeverClass, "MouseDown", (void*)NeverMouseDown);
  QNSetEventHandler(gNeverClass, "Action", (void*)NeverAction);

  RuntimeClass* receiver =
      QNInterfaceClass(QN_STRING("Receiver"), QN_STRING("actionNotificationReceiver"),
                       QN_STRING("PerformAction%%"), (void*)PerformAction);
  gFirst = RuntimeNewObject(receiver);
  *(const char**)((char*)gFirst + 24) = "first";
  gSecond = RuntimeNewObject(receiver);
  *(const char**)((char*)gSecond + 24) = "second";

  RuntimeClass* c =
      QNWindowClass(QN_STRING("ButtonWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gSave);
  for (int i = 0; i < 5; ++i) RuntimeUnlockObject(gOthers[i]);
  RuntimeUnlockObject(gWindow);
  RuntimeUnlockObject(gFirst);
  RuntimeUnlockObject(gSecond);
  QNSay("ended");
  RuntimeExit();
}
