/* The wheel over controls (listbox_wheel.actions): each control's
 * MouseWheel hears it first, with the point relative to the control; a
 * True result keeps the control from scrolling, a False one lets it
 * scroll; the window's MouseWheel hears only what no control took.
 *
 *   Keep   a ListBox at 10,10, 150 x 120 with a vertical scroll bar, rows
 *          "Row 0" to "Row 39"; its MouseWheel answers True
 *   Roll   a ListBox at 200,10, the same; its MouseWheel answers False
 *   Pad    a Canvas at 10,150, 150 x 60; its MouseWheel answers False
 *   Area   a TextArea at 200,150, 150 x 60 with a vertical scroll bar and
 *          14 lines, more than it shows; its MouseWheel answers True the
 *          first three times, then False
 *
 * Every MouseWheel prints its control (or "Window"), X, Y and Delta. The
 * window's KeyDown prints the lists' ScrollPosition and whether Area's shows its first line ("at Keep 0 Roll 6
 * Area top");
 * after the key "c", Keep's MouseWheel closes the window before it
 * answers True. Closing the window ends the program. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void RuntimeListAddRow(void* list, const QNString* text);
QNString* RuntimeAddString(const QNString* a, const QNString* b);
QNString* StringStr(double value);
int32_t editScrollPositionGetter(void* field);

static RuntimeClass *gKeepClass, *gRollClass, *gPadClass, *gAreaClass;
static void *gWindow, *gKeep, *gRoll, *gPad, *gArea;
static int gCloseOnWheel, gAreaWheels;

static int Say(const char* who, int32_t x, int32_t y, int32_t delta, int taken) {
  lib_printf("%s MouseWheel %d %d %d\n", who, (int)x, (int)y, (int)delta);
  lib_fflush(0);
  return taken;
}

static int KeepWheel(void* self, int32_t x, int32_t y, int32_t d) {
  if (gCloseOnWheel) RuntimeCloseWindow(gWindow);
  return Say("Keep", x, y, d, 1);
}
static int RollWheel(void* self, int32_t x, int32_t y, int32_t d) { return Say("Roll", x, y, d, 0); }
static int AreaWheel(void* self, int32_t x, int32_t y, int32_t d) {
  return Say("Area", x, y, d, ++gAreaWheels <= 3);
}
static int PadWheel(void* self, int32_t x, int32_t y, int32_t d) { return Say("Pad", x, y, d, 0); }
static int WindowWheel(void* self, int32_t x, int32_t y, int32_t d) {
  return Say("Window", x, y, d, 0);
}

static int KeyDown(void* self, const QNString* key) {
  if (key && QN_TEXT(key)[0] == 'c') {
    gCloseOnWheel = 1;
    QNSay("closing on the wheel");
    return 1;
  }
  lib_printf("at Keep %d Roll %d Area %s\n", (int)QNGetIntProperty(gKeep, "ScrollPosition"),
             (int)QNGetIntProperty(gRoll, "ScrollPosition"),
             editScrollPositionGetter(gArea) == 0 ? "top" : "down");
  lib_fflush(0);
  return 1;
}

static void* Control(void* window, RuntimeClass* c, const QNString* name, int32_t left,
                     int32_t top, int32_t width, int32_t height) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, width, height);
  if (c != gPadClass) QNPropertyBool(&p, "ScrollBarVertical", 1);
  if (c == gAreaClass) {
    QNPropertyBool(&p, "MultiLine", 1);
    QNPropertyBool(&p, "Border", 1);
    QNPropertyColor(&p, "BackColor", 0xFFFFFF);
    QNPropertyString(&p, "Text", "1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12\r13\r14");
  }
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gKeep = Control(self, gKeepClass, QN_STRING("Keep"), 10, 10, 150, 120);
  gRoll = Control(self, gRollClass, QN_STRING("Roll"), 200, 10, 150, 120);
  gPad = Control(self, gPadClass, QN_STRING("Pad"), 10, 150, 150, 60);
  gArea = Control(self, gAreaClass, QN_STRING("Area"), 200, 150, 150, 60);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("List Wheel"), 100, 100, 380, 240);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  for (int32_t i = 0; i < 40; ++i) {
    QNString* number = StringStr(i);
    QNString* row = RuntimeAddString(QN_STRING("Row "), number);
    RuntimeListAddRow(gKeep, row);
    RuntimeListAddRow(gRoll, row);
    RuntimeUnlockString(row);
    RuntimeUnlockString(number);
  }
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  gKeepClass = QNSubclass(RuntimeLookupClass(QN_STRING("ListBox")), QN_STRING("KeepList"));
  QNSetEventHandler(gKeepClass, "MouseWheel", (void*)KeepWheel);
  gRollClass = QNSubclass(RuntimeLookupClass(QN_STRING("ListBox")), QN_STRING("RollList"));
  QNSetEventHandler(gRollClass, "MouseWheel", (void*)RollWheel);
  /* A TextArea is an EditField with MultiLine set. */
  gAreaClass = QNSubclass(RuntimeLookupClass(QN_STRING("EditField")), QN_STRING("AreaField"));
  QNSetEventHandler(gAreaClass, "MouseWheel", (void*)AreaWheel);
  gPadClass = QNSubclass(RuntimeLookupClass(QN_STRING("Canvas")), QN_STRING("PadCanvas"));
  QNSetEventHandler(gPadClass, "MouseWheel", (void*)PadWheel);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("WheelWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "KeyDown", (void*)KeyDown);
  QNSetEventHandler(c, "MouseWheel", (void*)WindowWheel);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gKeep);
  RuntimeUnlockObject(gRoll);
  RuntimeUnlockObject(gPad);
  RuntimeUnlockObject(gArea);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
