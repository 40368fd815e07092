/* The wheel never holds input up (wheel_input.actions): after a thousand
 * notches over a control, closed or with its list down, a key is heard at
 * once.
 *
 *   Pop    a PopupMenu at 20,20, 150 x 28, rows "Row 0" to "Row 39"
 *   Combo  a ComboBox at 200,20, 150 x 28, the same rows
 *   List   a ListBox at 20,70, 150 x 120, the same rows
 *
 * The window's KeyDown prints the key ("KeyDown a") and lets it go on; its
 * MouseWheel counts the notches it hears (those over a closed popup) and
 * prints every thousandth ("MouseWheel 1000 notches"). The Change of
 * Pop, Combo and List prints their ListIndex. Closing the window ends the
 * program. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, snprintf, (char*, unsigned, const char*, ...));

void RuntimeComboBoxAddRow(void* popup, const QNString* text);
void RuntimeListAddRow(void* list, const QNString* text);
QNString* RuntimeAddString(const QNString* a, const QNString* b);
QNString* StringStr(double value);

static RuntimeClass *gPopClass, *gComboClass, *gListClass;
static void *gWindow, *gPop, *gCombo, *gList;

/* Every thousandth notch the window hears (over a closed popup, which
 * takes none; the list box scrolls with those over it). */
static int gNotches;
static int MouseWheel(void* self, int32_t x, int32_t y, int32_t delta) {
  if (++gNotches % 1000 == 0) {
    lib_printf("MouseWheel %d notches\n", gNotches);
    lib_fflush(0);
  }
  return 0;
}

static int KeyDown(void* self, const QNString* key) {
  char text[16];
  lib_printf("KeyDown %s\n", QNCopyText(key, text, sizeof text));
  lib_fflush(0);
  return 0;
}

static void Change(void* self) {
  lib_printf("%s Change ListIndex %d\n", self == gPop ? "Pop" : self == gCombo ? "Combo" : "List",
             (int)QNGetIntProperty(self, "ListIndex"));
  lib_fflush(0);
}

static void* Control(void* window, RuntimeClass* c, const QNString* name, int32_t left,
                     int32_t top, int32_t height) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, 150, height);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gPop = Control(self, gPopClass, QN_STRING("Pop"), 20, 20, 28);
  gCombo = Control(self, gComboClass, QN_STRING("Combo"), 200, 20, 28);
  gList = Control(self, gListClass, QN_STRING("List"), 20, 70, 120);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Wheel Input"), 100, 100, 380, 240);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  for (int32_t i = 0; i < 40; ++i) {
    QNString* number = StringStr(i);
    QNString* row = RuntimeAddString(QN_STRING("Row "), number);
    RuntimeComboBoxAddRow(gPop, row);
    RuntimeComboBoxAddRow(gCombo, row);
    RuntimeListAddRow(gList, row);
    RuntimeUnlockString(row);
    RuntimeUnlockString(number);
  }
  QNSetIntProperty(gPop, "ListIndex", 0);
  QNSetIntProperty(gCombo, "ListIndex", 0);
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  gPopClass = QNSubclass(RuntimeLookupClass(QN_STRING("PopupMenu")), QN_STRING("PopMenu"));
  QNSetEventHandler(gPopClass, "Change", (void*)Change);
  gComboClass = QNSubclass(RuntimeLookupClass(QN_STRING("ComboBox")), QN_STRING("MyCombo"));
  QNSetEventHandler(gComboClass, "Change", (void*)Change);
  gListClass = QNSubclass(RuntimeLookupClass(QN_STRING("ListBox")), QN_STRING("MyList"));
  QNSetEventHandler(gListClass, "Change", (void*)Change);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("WheelWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "KeyDown", (void*)KeyDown);
  QNSetEventHandler(c, "MouseWheel", (void*)MouseWheel);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gPop);
  RuntimeUnlockObject(gCombo);
  RuntimeUnlockObject(gList);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
