/* The default button's frame (default_frame.actions): a window whose first
 * control, an edit field, takes the keyboard, with two push buttons:
 *
 *   Name   an edit field at 20,20, 200 x 26
 *   Other  a push button at 20,70, 100 x 30; its Action prints a line
 *   OK     the default button at 140,70, 100 x 30; its Action closes the
 *          window
 *
 * GTK draws the frame of the button that Return presses: the default
 * button while the keyboard is elsewhere, a focused push button itself. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

static void *gWindow, *gName, *gOther, *gOK;

static void OtherAction(void* self) { QNSay("Other Action"); }
static void OKAction(void* self) {
  QNSay("OK Action");
  RuntimeCloseWindow(QNGetObjectProperty(self, "Window"));
}

static void* Button(void* window, RuntimeClass* c, const QNString* name, const char* caption,
                    int32_t left, int isDefault) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, 70, 100, 30);
  QNPropertyString(&p, "Caption", caption);
  if (isDefault) QNPropertyBool(&p, "Default", 1);
  return QNPropertiesAddTo(&p, window, name);
}

static RuntimeClass *gFieldClass, *gOtherClass, *gOKClass;

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gFieldClass));
  QNPropertyBounds(&p, 20, 20, 200, 26);
  QNPropertyBool(&p, "Border", 1);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  gName = QNPropertiesAddTo(&p, self, QN_STRING("Name"));
  gOther = Button(self, gOtherClass, QN_STRING("Other"), "Other", 20, 0);
  gOK = Button(self, gOKClass, QN_STRING("OK"), "OK", 140, 1);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Default Frame"), 100, 100, 260, 120);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }

void AppMain(void) {
  QNStartApp();
  gFieldClass = QNSubclass(RuntimeLookupClass(QN_STRING("EditField")), QN_STRING("NameField"));
  RuntimeClass* button = RuntimeLookupClass(QN_STRING("PushButton"));
  gOtherClass = QNSubclass(button, QN_STRING("OtherButton"));
  QNSetEventHandler(gOtherClass, "Action", (void*)OtherAction);
  gOKClass = QNSubclass(button, QN_STRING("OKButton"));
  QNSetEventHandler(gOKClass, "Action", (void*)OKAction);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("FrameWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gName);
  RuntimeUnlockObject(gOther);
  RuntimeUnlockObject(gOK);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
