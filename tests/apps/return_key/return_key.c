/* Return in a confirmation window (return_key.actions, Tab and Return only):
 *
 *   Kind      a PopupMenu: with the focus here Return presses the default
 *             button
 *   Name      a ComboBox: its entry keeps Return, no button is pressed
 *   Remember  a CheckBox: Return clicks it
 *   Stale     a default button, disabled: never pressed
 *   Yes       the default button
 *   No        Return with the focus here presses No, not Yes; its Action
 *             closes the window
 *
 * Each handler prints one line. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

enum { kKind, kName, kRemember, kStale, kYes, kNo, kCount };
static const char* const kNames[kCount] = {"Kind", "Name", "Remember", "Stale", "Yes", "No"};
static void *gWindow, *gControls[kCount];

static const char* NameOf(void* control) {
  for (int i = 0; i < kCount; ++i)
    if (gControls[i] == control) return kNames[i];
  return "?";
}

static void Report(void* self, const char* what) {
  lib_printf("%s %s\n", NameOf(self), what);
  lib_fflush(0);
}
static void GotFocus(void* self) { Report(self, "GotFocus"); }
static void Action(void* self) {
  Report(self, "Action");
  if (self == gControls[kNo]) RuntimeCloseWindow(gWindow);
}
static void CheckAction(void* self) {
  Report(self, QNGetIntProperty(self, "Value") ? "Action, checked" : "Action, unchecked");
}

static RuntimeClass* Subclass(const QNString* base, const QNString* name, void* action) {
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(base), name);
  QNSetEventHandler(c, "GotFocus", (void*)GotFocus);
  if (action) QNSetEventHandler(c, "Action", action);
  return c;
}

static RuntimeClass *gPopupClass, *gComboClass, *gCheckClass, *gButtonClass;

static void* Add(int which, const QNString* name, RuntimeClass* c, int32_t left, int32_t top,
                 int32_t width, const char* caption, int enabled, int isDefault) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, width, 28);
  if (c == gPopupClass || c == gComboClass) QNPropertyString(&p, "InitialValue", "a\r\nb\r\n");
  if (caption) QNPropertyString(&p, "Caption", caption);
  if (!enabled) QNPropertyBool(&p, "Enabled", 0);
  if (isDefault) QNPropertyBool(&p, "Default", 1);
  return gControls[which] = QNPropertiesAddTo(&p, gWindow, name);
}

static void CreateControls(void* self) {
  gWindow = self;
  Add(kKind, QN_STRING("Kind"), gPopupClass, 20, 20, 150, 0, 1, 0);
  Add(kName, QN_STRING("Name"), gComboClass, 20, 60, 150, 0, 1, 0);
  Add(kRemember, QN_STRING("Remember"), gCheckClass, 20, 100, 150, "Remember", 1, 0);
  Add(kStale, QN_STRING("Stale"), gButtonClass, 20, 150, 80, "Stale", 0, 1);
  Add(kYes, QN_STRING("Yes"), gButtonClass, 110, 150, 80, "Yes", 1, 1);
  Add(kNo, QN_STRING("No"), gButtonClass, 200, 150, 80, "No", 1, 0);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Delete Record"), 100, 100, 300, 200);
  QNSetIntProperty(self, "Visible", 1);
}

void AppMain(void) {
  QNStartApp();
  gPopupClass = Subclass(QN_STRING("PopupMenu"), QN_STRING("KindMenu"), 0);
  gComboClass = Subclass(QN_STRING("ComboBox"), QN_STRING("NameCombo"), 0);
  gCheckClass = Subclass(QN_STRING("CheckBox"), QN_STRING("RememberBox"), (void*)CheckAction);
  gButtonClass = Subclass(QN_STRING("PushButton"), QN_STRING("AnswerButton"), (void*)Action);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("ConfirmWindow"), (void*)Layout, (void*)CreateControls, 0);
  void* window = QNOpenWindow(c, 0);
  RuntimeRun();
  for (int i = 0; i < kCount; ++i) RuntimeUnlockObject(gControls[i]);
  RuntimeUnlockObject(window);
  QNSay("ended");
  RuntimeExit();
}
