/* Tab and Shift+Tab through every kind of control, and Escape and Return
 * from text fields (tab_order.actions). The window "Tab Order" has a menu
 * bar and its controls are made in this order, which is not their order
 * on the screen (top to bottom and left to right):
 *
 *   Name    a one-line EditField at 20,200
 *   Notes   a multi-line EditField at 20,20
 *   Kind    a PopupMenu at 220,250
 *   Agree   a CheckBox at 220,20
 *   Size    a RadioButton at 220,50, chosen (only the chosen button of a
 *           group takes the focus)
 *   Items   a Listbox at 20,90
 *   Pad     a Canvas that takes the focus (AcceptFocus) at 220,90
 *   Level   a Slider at 220,160
 *   Log     a multi-line EditField, read-only, at 20,250
 *   Cancel  the cancel button at 220,300; its second Action closes the
 *           window
 *   Save    the default button at 320,300
 *
 * Each control prints its GotFocus; the buttons print their Action (Save
 * with what Log and Notes hold). */
#include "QNControls.h"

enum { kName, kNotes, kKind, kAgree, kSize, kItems, kPad, kLevel, kLog, kCancel, kSave, kCount };
static const char* const kNames[kCount] = {"Name",  "Notes", "Kind", "Agree", "Size",  "Items",
                                           "Pad",   "Level", "Log",  "Cancel", "Save"};
static RuntimeClass* gClasses[kCount];
static const QNString* gNameRecords[kCount];
static void *gWindow, *gControls[kCount], *gBar;
static int gCancels;

static const char* NameOf(void* control) {
  for (int i = 0; i < kCount; ++i)
    if (gControls[i] == control) return kNames[i];
  return "?";
}

static char gBuffer[256];
static const char* Text(void* field) {
  return QNCopyText((const QNString*)QNGetObjectProperty(field, "Text"), gBuffer,
                    sizeof gBuffer);
}

static void GotFocus(void* self) {
  lib_printf("%s GotFocus\n", NameOf(self));
  lib_fflush(0);
}
static void CancelAction(void* self) {
  QNSay("Cancel Action");
  if (++gCancels == 2) RuntimeCloseWindow(gWindow);
}
static void SaveAction(void* self) {
  lib_printf("Save Action; Log holds \"%s\"; Notes holds \"", Text(gControls[kLog]));
  for (const char* c = Text(gControls[kNotes]); *c; ++c) lib_printf(*c == 10 ? "\\n" : "%c", *c);
  lib_printf("\"\n");
  lib_fflush(0);
}

static void* Begin(QNProperties* p, int which, int32_t left, int32_t top, int32_t width,
                   int32_t height) {
  QNPropertiesBegin(p, QNNewObjectOf(gClasses[which]));
  QNPropertyBounds(p, left, top, width, height);
  return p->object;
}
static void Add(QNProperties* p, void* window, int which) {
  gControls[which] = QNPropertiesAddTo(p, window, gNameRecords[which]);
}

static void Field(void* window, int which, int32_t left, int32_t top, int32_t height,
                  int multiLine, int readOnly) {
  QNProperties p;
  Begin(&p, which, left, top, 180, height);
  QNPropertyBool(&p, "Border", 1);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  if (multiLine) QNPropertyBool(&p, "MultiLine", 1);
  if (readOnly) {
    QNPropertyBool(&p, "ReadOnly", 1);
    QNPropertyString(&p, "Text", "kept");
  }
  Add(&p, window, which);
}

static void Captioned(void* window, int which, int32_t left, int32_t top, int32_t width,
                      const char* caption, int isDefault, int isCancel) {
  QNProperties p;
  Begin(&p, which, left, top, width, 28);
  QNPropertyString(&p, "Caption", caption);
  if (isDefault) QNPropertyBool(&p, "Default", 1);
  if (isCancel) QNPropertyBool(&p, "Cancel", 1);
  Add(&p, window, which);
}

static void CreateControls(void* self) {
  QNProperties p;
  Field(self, kName, 20, 200, 26, 0, 0);
  Field(self, kNotes, 20, 20, 60, 1, 0);
  Begin(&p, kKind, 220, 250, 150, 28);
  QNPropertyString(&p, "InitialValue", "one\r\ntwo\r\n");
  Add(&p, self, kKind);
  Captioned(self, kAgree, 220, 20, 150, "Agree", 0, 0);
  Begin(&p, kSize, 220, 50, 150, 28);
  QNPropertyString(&p, "Caption", "Large");
  QNPropertyBool(&p, "Value", 1);  // a group's chosen button takes the focus
  Add(&p, self, kSize);
  Begin(&p, kItems, 20, 90, 180, 100);
  Add(&p, self, kItems);
  Begin(&p, kPad, 220, 90, 150, 60);
  QNPropertyBool(&p, "AcceptFocus", 1);
  Add(&p, self, kPad);
  Begin(&p, kLevel, 220, 160, 150, 30);
  QNPropertyInt(&p, "Minimum", 0);
  QNPropertyInt(&p, "Maximum", 10);
  Add(&p, self, kLevel);
  Field(self, kLog, 20, 250, 60, 1, 1);
  Captioned(self, kCancel, 220, 300, 90, "Cancel", 0, 1);
  Captioned(self, kSave, 320, 300, 90, "Save", 1, 0);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Tab Order"), 100, 100, 430, 340);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  WindowMenuBarSetter(self, 0, gBar);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }

void AppMain(void) {
  QNStartApp();
  QNSetIntProperty(getAppObject(), "AutoQuit", 1);
  RuntimeClass* item = RuntimeLookupClass(QN_STRING("MenuItem"));
  gBar = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MenuBar")));
  void* file = QNMenuItem(item, QN_STRING("&File"), QN_STRING("FileMenu"));
  void* close = QNMenuItem(item, QN_STRING("&Close"), QN_STRING("FileClose"));
  RuntimeMenuItemAppend(file, close);
  RuntimeMenuItemAppend(gBar, file);
  RuntimeUnlockObject(close);
  RuntimeUnlockObject(file);

  const QNString* bases[kCount] = {
      QN_STRING("EditField"), QN_STRING("EditField"), QN_STRING("PopupMenu"),
      QN_STRING("CheckBox"),  QN_STRING("RadioButton"), QN_STRING("Listbox"),
      QN_STRING("Canvas"),    QN_STRING("Slider"),    QN_STRING("EditField"),
      QN_STRING("PushButton"), QN_STRING("PushButton")};
  const QNString* names[kCount] = {
      QN_STRING("NameField"),  QN_STRING("NotesField"), QN_STRING("KindMenu"),
      QN_STRING("AgreeBox"),   QN_STRING("SizeRadio"),  QN_STRING("ItemsList"),
      QN_STRING("PadCanvas"),  QN_STRING("LevelSlider"), QN_STRING("LogField"),
      QN_STRING("CancelButton"), QN_STRING("SaveButton")};
  const QNString* controlNames[kCount] = {
      QN_STRING("Name"),  QN_STRING("Notes"), QN_STRING("Kind"), QN_STRING("Agree"),
      QN_STRING("Size"),  QN_STRING("Items"), QN_STRING("Pad"),  QN_STRING("Level"),
      QN_STRING("Log"),   QN_STRING("Cancel"), QN_STRING("Save")};
  for (int i = 0; i < kCount; ++i) {
    gNameRecords[i] = controlNames[i];
    gClasses[i] = QNSubclass(RuntimeLookupClass(bases[i]), names[i]);
    QNSetEventHandler(gClasses[i], "GotFocus", (void*)GotFocus);
  }
  QNSetEventHandler(gClasses[kCancel], "Action", (void*)CancelAction);
  QNSetEventHandler(gClasses[kSave], "Action", (void*)SaveAction);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("TabWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  for (int i = 0; i < kCount; ++i) RuntimeUnlockObject(gControls[i]);
  RuntimeUnlockObject(gWindow);
  RuntimeUnlockObject(gBar);
  QNSay("ended");
  RuntimeExit();
}
