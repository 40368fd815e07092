/* A popup menu and a combo box under the real pointer and keyboard
 * (popup_menus.actions): a window whose CreateControls makes them as
 * compiled code does.
 *
 *   Choice  a PopupMenu at 20,20, 150 x 28, InitialValue "a" CR LF "b" CR LF;
 *           its Change prints ListIndex and Text. Open sets ListIndex 1
 *           twice (two Changes), then 0; row 0's tag is an object (read
 *           back as the same object), row 1's the Variant "tag of b".
 *           RemoveRow, List and RowTag with an index of no row raise
 *           OutOfBoundsException. Its row-tag provider (getBoundPart
 *           "rowtagprovider") has a receiver that prints the provider's
 *           getString on each change.
 *   Combo   a ComboBox at 20,150, 150 x 28, rows "a" and "b": Open sets
 *           Text "B" (row 1, a Change) and "zz" (no row, no Change); its
 *           TextChanged prints the entry's text, MouseDown the point
 *           (relative to the box), GotFocus itself. The Change that follows
 *           typing closes the window.
 *
 * After the run the popup goes while its provider is still held: the
 * provider then answers "" and False. */
#include "QNControls.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void* getPopupRowTag(void* popup, int32_t index);
void setPopupRowTag(void* popup, int32_t index, void* tag);
void* popupGetBoundPart(void* popup, const QNString* name);
const QNString* popupRowTagGetString(void* provider);
int32_t popupRowTagDataAvailable(void* provider);
void popupRowTagAddDNR(void* provider, void* receiver);
void* stringToVariant(const QNString* text);
void RuntimeComboBoxRemoveRow(void* popup, int32_t index);
const QNString* RuntimeComboBoxGetRow(void* popup, int32_t index);

static RuntimeClass *gChoiceClass, *gComboClass;
static void *gWindow, *gChoice, *gCombo, *gProvider, *gWatcher, *gTag;
static int gTyped;


/* A String property through its getter row, copied out. */
static char gBuffer[256];
static const char* Copy(const QNString* s) {
  return QNCopyText(s, gBuffer, sizeof gBuffer);
}
static const char* StringProperty(void* object, const char* name) {
  return Copy((const QNString*)QNGetObjectProperty(object, name));
}
/* Through the class's last row of that name: the ComboBox's own Text,
 * which can be set, follows the PopupMenu's read-only one. */
static void SetStringProperty(void* object, const char* name, const QNString* value) {
  RuntimeClass* c = QNClassOf(object);
  for (int32_t i = c->propertyCount - 1; i >= 0; --i) {
    PropertyEntry* p = &c->propertyTable[i];
    const char* text = QN_TEXT(p->text);
    int32_t k = 0;
    while (name[k] && text[k] == name[k]) ++k;
    if (name[k] || text[k] != '%') continue;
    if (p->setter)
      ((void (*)(void*, int32_t, const QNString*))p->setter)(object, p->parameter, value);
    return;
  }
}

static void ChoiceChange(void* self) {
  lib_printf("Choice Change ListIndex %d Text \"%s\"\n", QNGetIntProperty(self, "ListIndex"),
             StringProperty(self, "Text"));
  lib_fflush(0);
}
static void ComboChange(void* self) {
  lib_printf("Combo Change ListIndex %d\n", QNGetIntProperty(self, "ListIndex"));
  lib_fflush(0);
  if (gTyped) RuntimeCloseWindow(gWindow);
}
static void ComboTextChanged(void* self) {
  const char* text = StringProperty(self, "Text");
  lib_printf("Combo TextChanged \"%s\" ListIndex %d\n", text, QNGetIntProperty(self, "ListIndex"));
  lib_fflush(0);
  if (QNTextEquals(text, "az")) gTyped = 1;
}
static int ComboMouseDown(void* self, int32_t x, int32_t y) {
  lib_printf("Combo MouseDown %d,%d\n", x, y);
  lib_fflush(0);
  return 0;
}
static void ComboGotFocus(void* self) {
  QNSay("Combo GotFocus");
}
static void ProviderChanged(void* self) {
  lib_printf("provider DataChanged: getString \"%s\"\n", Copy(popupRowTagGetString(gProvider)));
  lib_fflush(0);
}

/* Members with an index of no row raise OutOfBoundsException. */
static void RemoveRowTwo(void* popup) { RuntimeComboBoxRemoveRow(popup, 2); }
static void ListMinusOne(void* popup) { Copy(RuntimeComboBoxGetRow(popup, -1)); }
static void RowTagTwo(void* popup) { setPopupRowTag(popup, 2, 0); }
static void Try(const char* what, void (*member)(void*)) {
  void* e = TryCall(member, gChoice);
  lib_printf("%s: %s, ListCount %d\n", what, e ? QN_TEXT(QNClassOf(e)->className) : "nothing raised",
             QNGetIntProperty(gChoice, "ListCount"));
  lib_fflush(0);
  if (e) RuntimeUnlockObject(e);
}

static void* Popup(void* window, RuntimeClass* c, const QNString* name, int32_t top) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, 20, top, 150, 28);
  QNPropertyString(&p, "InitialValue", "a\r\nb\r\n");
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gChoice = Popup(self, gChoiceClass, QN_STRING("Choice"), 20);
  gCombo = Popup(self, gComboClass, QN_STRING("Combo"), 150);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Popup Menus"), 100, 100, 300, 200);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  lib_printf("Choice ListCount %d ListIndex %d\n", QNGetIntProperty(gChoice, "ListCount"),
             QNGetIntProperty(gChoice, "ListIndex"));
  lib_fflush(0);
  QNSetIntProperty(gChoice, "ListIndex", 1);
  QNSetIntProperty(gChoice, "ListIndex", 1);
  QNSetIntProperty(gChoice, "ListIndex", 0);
  gTag = RuntimeNewObject(RuntimeLookupClass(QN_STRING("Object")));
  setPopupRowTag(gChoice, 0, gTag);
  void* variant = stringToVariant(QN_STRING("tag of b"));
  setPopupRowTag(gChoice, 1, variant);
  RuntimeUnlockObject(variant);
  void* back = getPopupRowTag(gChoice, 0);
  lib_printf("RowTag 0 is the same object: %s\n", back == gTag ? "yes" : "no");
  RuntimeUnlockObject(back);
  lib_printf("getBoundPart \"other\": %s\n",
             popupGetBoundPart(gChoice, QN_STRING("other")) ? "an object" : "nil");
  Try("RemoveRow 2", RemoveRowTwo);
  Try("List -1", ListMinusOne);
  Try("RowTag 2 =", RowTagTwo);
  gProvider = popupGetBoundPart(gChoice, QN_STRING("rowtagprovider"));
  popupRowTagAddDNR(gProvider, gWatcher);

  lib_printf("Combo ListCount %d ListIndex %d\n", QNGetIntProperty(gCombo, "ListCount"),
             QNGetIntProperty(gCombo, "ListIndex"));
  lib_fflush(0);
  SetStringProperty(gCombo, "Text", QN_STRING("B"));
  SetStringProperty(gCombo, "Text", QN_STRING("zz"));
  lib_printf("Combo Text \"%s\" ListIndex %d\n", StringProperty(gCombo, "Text"),
             QNGetIntProperty(gCombo, "ListIndex"));
  SetStringProperty(gCombo, "Text", QN_STRING("a"));
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  gChoiceClass = QNSubclass(RuntimeLookupClass(QN_STRING("PopupMenu")), QN_STRING("ChoiceMenu"));
  QNSetEventHandler(gChoiceClass, "Change", (void*)ChoiceChange);
  gComboClass = QNSubclass(RuntimeLookupClass(QN_STRING("ComboBox")), QN_STRING("MyCombo"));
  QNSetEventHandler(gComboClass, "Change", (void*)ComboChange);
  QNSetEventHandler(gComboClass, "TextChanged", (void*)ComboTextChanged);
  QNSetEventHandler(gComboClass, "MouseDown", (void*)ComboMouseDown);
  QNSetEventHandler(gComboClass, "GotFocus", (void*)ComboGotFocus);
  RuntimeClass* receiver =
      QNInterfaceClass(QN_STRING("Watcher"), QN_STRING("dataNotificationReceiver"),
                       QN_STRING("DataChanged%%"), (void*)ProviderChanged);
  gWatcher = RuntimeNewObject(receiver);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("PopupWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gCombo);
  RuntimeUnlockObject(gWindow);
  RuntimeUnlockObject(gChoice);
  lib_printf("provider after its popup went: getString \"%s\", dataAvailable %s\n",
             Copy(popupRowTagGetString(gProvider)),
             popupRowTagDataAvailable(gProvider) ? "True" : "False");
  RuntimeUnlockObject(gProvider);
  RuntimeUnlockObject(gWatcher);
  RuntimeUnlockObject(gTag);
  QNSay("ended");
  RuntimeExit();
}
