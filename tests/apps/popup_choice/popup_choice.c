/* Drop-down lists chosen from and left with the real pointer and keyboard
 * (popup_choice.actions): a choice is made when the user makes it.
 *
 *   Pop    a PopupMenu at 20,20, 150 x 28, rows One, Two, Three (its
 *          InitialValue), row i tagged "tag i"; its Change prints ListIndex
 *          and Text, and its row-tag provider has a receiver that prints
 *          the provider's getString on every DataChanged.
 *   Combo  a ComboBox at 200,20, 150 x 28, the same rows; its Change prints
 *          ListIndex and Text, its TextChanged the same.
 *   Ask    a PushButton at 20,200, 100 x 26, whose Action prints the
 *          ListIndex and Text of both.
 *
 * A second window, "Elsewhere", stands beside the first for the actions to
 * take the focus away while a list is down. Closing the first window ends
 * the program. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void setPopupRowTag(void* popup, int32_t index, void* tag);
void* popupGetBoundPart(void* popup, const QNString* name);
const QNString* popupRowTagGetString(void* provider);
void popupRowTagAddDNR(void* provider, void* receiver);
void* stringToVariant(const QNString* text);

static RuntimeClass *gPopClass, *gComboClass, *gAskClass;
static void *gWindow, *gElsewhere, *gPop, *gCombo, *gAsk, *gProvider, *gWatcher;

static char gBuffer[256];
static const char* Text(void* popup) {
  return QNCopyText((const QNString*)QNGetObjectProperty(popup, "Text"), gBuffer, sizeof gBuffer);
}

static void Say(const char* what, void* popup) {
  int32_t index = QNGetIntProperty(popup, "ListIndex");
  lib_printf("%s ListIndex %d Text \"%s\"\n", what, (int)index, Text(popup));
  lib_fflush(0);
}

static void PopChange(void* self) { Say("Pop Change", self); }
static void ComboChange(void* self) { Say("Combo Change", self); }
static void ComboTextChanged(void* self) { Say("Combo TextChanged", self); }
static void AskAction(void* self) {
  Say("asked: Pop", gPop);
  Say("asked: Combo", gCombo);
}
static void ProviderChanged(void* self) {
  char tag[64];
  lib_printf("Pop provider DataChanged \"%s\"\n",
             QNCopyText(popupRowTagGetString(gProvider), tag, sizeof tag));
  lib_fflush(0);
}

static void* Popup(void* window, RuntimeClass* c, const QNString* name, int32_t left) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, 20, 150, 28);
  QNPropertyString(&p, "InitialValue", "One\r\nTwo\r\nThree\r\n");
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
  QNPlaceWindow(self, QN_STRING("Popup Choice"), 100, 100, 380, 240);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  const QNString* tags[] = {QN_STRING("tag 0"), QN_STRING("tag 1"), QN_STRING("tag 2")};
  for (int32_t i = 0; i < 3; ++i) {
    void* tag = stringToVariant(tags[i]);
    setPopupRowTag(gPop, i, tag);
    RuntimeUnlockObject(tag);
  }
  gProvider = popupGetBoundPart(gPop, QN_STRING("RowTagProvider"));
  popupRowTagAddDNR(gProvider, gWatcher);
  Say("Pop", gPop);
  Say("Combo", gCombo);
  QNSay("ready");
}

static void LayoutElsewhere(void* self) {
  QNPlaceWindow(self, QN_STRING("Elsewhere"), 560, 100, 200, 120);
  QNSetIntProperty(self, "Visible", 1);
}

static void CloseFirst(void* self) {
  /* The first window ends the program: the other one goes with it. */
  if (gElsewhere) RuntimeCloseWindow(gElsewhere);
}

void AppMain(void) {
  QNStartApp();
  gPopClass = QNSubclass(RuntimeLookupClass(QN_STRING("PopupMenu")), QN_STRING("PopMenu"));
  QNSetEventHandler(gPopClass, "Change", (void*)PopChange);
  gComboClass = QNSubclass(RuntimeLookupClass(QN_STRING("ComboBox")), QN_STRING("MyCombo"));
  QNSetEventHandler(gComboClass, "Change", (void*)ComboChange);
  QNSetEventHandler(gComboClass, "TextChanged", (void*)ComboTextChanged);
  gAskClass = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")), QN_STRING("AskButton"));
  QNSetEventHandler(gAskClass, "Action", (void*)AskAction);
  RuntimeClass* receiver =
      QNInterfaceClass(QN_STRING("Watcher"), QN_STRING("dataNotificationReceiver"),
                       QN_STRING("DataChanged%%"), (void*)ProviderChanged);
  gWatcher = RuntimeNewObject(receiver);

  RuntimeClass* other = QNWindowClass(QN_STRING("ElsewhereWindow"), (void*)LayoutElsewhere, 0, 0);
  QNOpenWindow(other, &gElsewhere);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("ChoiceWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "Close", (void*)CloseFirst);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gPop);
  RuntimeUnlockObject(gCombo);
  RuntimeUnlockObject(gAsk);
  RuntimeUnlockObject(gWindow);
  RuntimeUnlockObject(gElsewhere);
  RuntimeUnlockObject(gProvider);
  RuntimeUnlockObject(gWatcher);
  QNSay("ended");
  RuntimeExit();
}
