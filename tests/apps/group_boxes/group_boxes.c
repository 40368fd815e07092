/* Group boxes under the real pointer (group_boxes.actions): a window whose
 * CreateControls makes, as compiled code does, in this order:
 *
 *   Under   a static text at 30,40, 120 x 20, which the frame made after it
 *           covers; its MouseDown prints the point and claims nothing
 *   Frame   a group box at 10,10, 200 x 170, "Fish && &Chips", without
 *           handlers: a click on it goes on to what lies beneath
 *   InOne, InTwo    radio buttons inside Frame at 30,80 and 30,110 (InOne
 *           on): a group of their own
 *   Extra   a check box inside Frame at 30,140
 *   OutOne, OutTwo  radio buttons on the window at 230,20 and 230,50
 *           (OutOne on): the window's group
 *   Claim   a group box at 230,90, 170 x 120, whose MouseDown claims the
 *           press; MouseDrag prints each new point away from the press,
 *           MouseUp prints the point and closes the window
 *
 * Each radio button's Action prints its name and the four values. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

static RuntimeClass *gUnderClass, *gRadioClass, *gClaimClass;
static void *gWindow, *gControls[8];
static const char* const kNames[] = {"Under", "Frame",  "InOne",  "InTwo",
                                     "Extra", "OutOne", "OutTwo", "Claim"};
static int32_t gDownX, gDownY, gDragX = -1, gDragY = -1;

static const char* NameOf(void* self) {
  for (int i = 0; i < 8; ++i)
    if (gControls[i] == self) return kNames[i];
  return "?";
}

static int On(int i) { return QNGetIntProperty(gControls[i], "Value") != 0; }

static int UnderMouseDown(void* self, int32_t x, int32_t y) {
  lib_printf("Under MouseDown %d,%d\n", x, y);
  lib_fflush(0);
  return 0;
}

static void RadioAction(void* self) {
  lib_printf("%s Action: in %d %d, out %d %d\n", NameOf(self), On(2), On(3), On(5), On(6));
  lib_fflush(0);
}

static int ClaimMouseDown(void* self, int32_t x, int32_t y) {
  gDownX = x;
  gDownY = y;
  lib_printf("Claim MouseDown %d,%d\n", x, y);
  lib_fflush(0);
  return 1;
}
static void ClaimMouseDrag(void* self, int32_t x, int32_t y) {
  if ((x == gDownX && y == gDownY) || (x == gDragX && y == gDragY)) return;
  gDragX = x;
  gDragY = y;
  lib_printf("Claim MouseDrag %d,%d\n", x, y);
  lib_fflush(0);
}
static void ClaimMouseUp(void* self, int32_t x, int32_t y) {
  lib_printf("Claim MouseUp %d,%d\n", x, y);
  lib_fflush(0);
  RuntimeCloseWindow(QNGetObjectProperty(self, "Window"));
}

static void* Add(void* window, RuntimeClass* c, int i, int32_t left, int32_t top, int32_t width,
                 int32_t height, const char* caption, int on) {
  static const QNString* names[8];
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, width, height);
  QNPropertyString(&p, i == 0 ? "Text" : "Caption", caption);
  if (on) QNPropertyBool(&p, "Value", 1);
  names[0] = QN_STRING("Under");
  names[1] = QN_STRING("Frame");
  names[2] = QN_STRING("InOne");
  names[3] = QN_STRING("InTwo");
  names[4] = QN_STRING("Extra");
  names[5] = QN_STRING("OutOne");
  names[6] = QN_STRING("OutTwo");
  names[7] = QN_STRING("Claim");
  return QNPropertiesAddTo(&p, window, names[i]);
}

static void CreateControls(void* self) {
  RuntimeClass* group = RuntimeLookupClass(QN_STRING("GroupBox"));
  RuntimeClass* box = RuntimeLookupClass(QN_STRING("CheckBox"));
  gControls[0] = Add(self, gUnderClass, 0, 30, 40, 120, 20, "Under the frame", 0);
  gControls[1] = Add(self, group, 1, 10, 10, 200, 170, "Fish && &Chips", 0);
  gControls[2] = Add(self, gRadioClass, 2, 30, 80, 150, 24, "In one", 1);
  gControls[3] = Add(self, gRadioClass, 3, 30, 110, 150, 24, "In two", 0);
  gControls[4] = Add(self, box, 4, 30, 140, 150, 24, "Extra", 1);
  gControls[5] = Add(self, gRadioClass, 5, 230, 20, 150, 24, "Out one", 1);
  gControls[6] = Add(self, gRadioClass, 6, 230, 50, 150, 24, "Out two", 0);
  gControls[7] = Add(self, gClaimClass, 7, 230, 90, 170, 120, "Claim", 0);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Group Boxes"), 100, 100, 420, 230);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  lib_printf("ready: in %d %d, out %d %d\n", On(2), On(3), On(5), On(6));
  lib_fflush(0);
}

void AppMain(void) {
  QNStartApp();
  gUnderClass = QNSubclass(RuntimeLookupClass(QN_STRING("StaticText")), QN_STRING("UnderText"));
  QNSetEventHandler(gUnderClass, "MouseDown", (void*)UnderMouseDown);
  gRadioClass = QNSubclass(RuntimeLookupClass(QN_STRING("RadioButton")), QN_STRING("MyRadio"));
  QNSetEventHandler(gRadioClass, "Action", (void*)RadioAction);
  gClaimClass = QNSubclass(RuntimeLookupClass(QN_STRING("GroupBox")), QN_STRING("ClaimBox"));
  QNSetEventHandler(gClaimClass, "MouseDown", (void*)ClaimMouseDown);
  QNSetEventHandler(gClaimClass, "MouseDrag", (void*)ClaimMouseDrag);
  QNSetEventHandler(gClaimClass, "MouseUp", (void*)ClaimMouseUp);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("GroupWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  for (int i = 0; i < 8; ++i) RuntimeUnlockObject(gControls[i]);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
