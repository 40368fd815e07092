/* Keys in open drop-down lists, the focus around them, and Text and
 * ListIndex agreeing while a list is down (popup_keys.actions).
 *
 *   Pop    a PopupMenu at 20,20, 150 x 28; Combo a ComboBox at 200,20,
 *          150 x 28; both with the ten rows Alpha, Bravo, Charlie, Delta,
 *          Echo, Foxtrot, Golf, Hotel, India, Bingo (their InitialValue).
 *          Change, GotFocus and LostFocus print the control's name, and
 *          Change its ListIndex and Text.
 *   Ask    a PushButton at 20,200, 100 x 26, whose Action prints the
 *          ListIndex and Text of both and how often the window was
 *          activated and deactivated.
 *
 * A Timer looks at both controls every 20 ms and prints a line when
 * their Text and ListIndex disagree: the popup's Text must be its row
 * ListIndex (empty for -1), the combo box's ListIndex the first row whose
 * text equals its Text without regard to case (-1 for none). Pop is the
 * window's first control: it has the focus when the window opens. The
 * window's KeyDown opens a second window, "Other", at the key "#" (which
 * it takes), for the actions to take the keyboard away. Closing the first
 * window ends the program. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, strcmp, (const char*, const char*));
QN_LIBC(int, strcasecmp, (const char*, const char*));
QN_LIBC(int, snprintf, (char*, unsigned, const char*, ...));

const QNString* RuntimeComboBoxGetRow(void* popup, int32_t index);

static RuntimeClass *gPopClass, *gComboClass, *gAskClass;
static void *gWindow, *gOther, *gPop, *gCombo, *gAsk, *gTimer;
static int gActivated, gDeactivated;
static char gLastDisagreement[2][300];

static void Copy(void* popup, char* buffer, int32_t size) {
  QNCopyText((const QNString*)QNGetObjectProperty(popup, "Text"), buffer, size);
}

static const char* Name(void* popup) { return popup == gPop ? "Pop" : "Combo"; }

static void Say(const char* before, void* popup, const char* after) {
  char text[256];
  Copy(popup, text, sizeof text);
  lib_printf("%s%s%s ListIndex %d Text \"%s\"\n", before, Name(popup), after,
             (int)QNGetIntProperty(popup, "ListIndex"), text);
  lib_fflush(0);
}

static void SayFocus(void* popup, const char* what) {
  lib_printf("%s %s\n", Name(popup), what);
  lib_fflush(0);
}

static void Change(void* self) { Say("", self, " Change"); }
static void GotFocus(void* self) { SayFocus(self, "GotFocus"); }
static void LostFocus(void* self) { SayFocus(self, "LostFocus"); }
static void Activate(void* self) { gActivated++; }
static void Deactivate(void* self) { gDeactivated++; }

static void AskAction(void* self) {
  Say("asked: ", gPop, "");
  Say("asked: ", gCombo, "");
  lib_printf("asked: activated %d deactivated %d\n", gActivated, gDeactivated);
  lib_fflush(0);
}

/* The row a control's state should name; -2 when its Text is none of it. */
static int32_t Agreeing(void* popup, const char* text) {
  int32_t count = QNGetIntProperty(popup, "ListCount");
  char row[256];
  if (popup == gPop) {
    int32_t index = QNGetIntProperty(popup, "ListIndex");
    if (index < 0 || index >= count) return text[0] ? -2 : index;
    QNCopyText(RuntimeComboBoxGetRow(popup, index), row, sizeof row);
    return lib_strcmp(row, text) == 0 ? index : -2;
  }
  for (int32_t i = 0; i < count; ++i) {
    QNCopyText(RuntimeComboBoxGetRow(popup, i), row, sizeof row);
    if (lib_strcasecmp(row, text) == 0) return i;
  }
  return -1;
}

/* One line for each state that disagrees, however long it lasts. */
static void Look(void* popup, int which) {
  char text[256], state[300];
  Copy(popup, text, sizeof text);
  int32_t index = QNGetIntProperty(popup, "ListIndex");
  if (Agreeing(popup, text) == index) {
    gLastDisagreement[which][0] = 0;
    return;
  }
  lib_snprintf(state, sizeof state, "%s disagrees: ListIndex %d Text \"%s\"", Name(popup),
               (int)index, text);
  if (!lib_strcmp(state, gLastDisagreement[which])) return;
  lib_snprintf(gLastDisagreement[which], sizeof gLastDisagreement[which], "%s", state);
  lib_printf("%s\n", state);
  lib_fflush(0);
}

static void Watch(void* self) {
  Look(gPop, 0);
  Look(gCombo, 1);
}

static void* Popup(void* window, RuntimeClass* c, const QNString* name, int32_t left) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, 20, 150, 28);
  QNPropertyString(&p, "InitialValue",
                   "Alpha\rBravo\rCharlie\rDelta\rEcho\rFoxtrot\rGolf\rHotel\rIndia\rBingo\r");
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gPop = Popup(self, gPopClass, QN_STRING("Pop"), 20);
  gCombo = Popup(self, gComboClass, QN_STRING("Combo"), 200);
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gAskClass));
  QNPropertyBounds(&p, 20, 200, 100, 26);
  QNPropertyString(&p, "Caption", "Ask");
  gAsk = QNPropertiesAddTo(&p, self, QN_STRING("Ask"));
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Popup Keys"), 100, 100, 380, 240);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  gTimer = QNStartTimer(QN_STRING("Watcher"), Watch, 20, 2);
  QNSay("ready");
}

static void LayoutOther(void* self) {
  QNPlaceWindow(self, QN_STRING("Other"), 560, 100, 200, 120);
  QNSetIntProperty(self, "Visible", 1);
}

static int KeyDown(void* self, const QNString* key) {
  char text[8];
  QNCopyText(key, text, sizeof text);
  if (lib_strcmp(text, "#") || gOther) return 0;
  QNOpenWindow(QNWindowClass(QN_STRING("OtherWindow"), (void*)LayoutOther, 0, 0), &gOther);
  return 1;
}

static void CloseFirst(void* self) {
  if (gOther) RuntimeCloseWindow(gOther);
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* popup = RuntimeLookupClass(QN_STRING("PopupMenu"));
  RuntimeClass* combo = RuntimeLookupClass(QN_STRING("ComboBox"));
  gPopClass = QNSubclass(popup, QN_STRING("PopMenu"));
  gComboClass = QNSubclass(combo, QN_STRING("MyCombo"));
  RuntimeClass* classes[] = {gPopClass, gComboClass};
  for (int i = 0; i < 2; ++i) {
    QNSetEventHandler(classes[i], "Change", (void*)Change);
    QNSetEventHandler(classes[i], "GotFocus", (void*)GotFocus);
    QNSetEventHandler(classes[i], "LostFocus", (void*)LostFocus);
  }
  gAskClass = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")), QN_STRING("AskButton"));
  QNSetEventHandler(gAskClass, "Action", (void*)AskAction);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("KeysWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "KeyDown", (void*)KeyDown);
  QNSetEventHandler(c, "Close", (void*)CloseFirst);
  QNSetEventHandler(c, "Activate", (void*)Activate);
  QNSetEventHandler(c, "Deactivate", (void*)Deactivate);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gTimer);
  RuntimeUnlockObject(gPop);
  RuntimeUnlockObject(gCombo);
  RuntimeUnlockObject(gAsk);
  RuntimeUnlockObject(gWindow);
  if (gOther) RuntimeUnlockObject(gOther);
  QNSay("ended");
  RuntimeExit();
}
