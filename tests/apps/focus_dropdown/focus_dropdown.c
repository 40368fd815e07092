/* The keyboard stays in a ComboBox or PopupMenu while its own drop-down
 * list is down, and typing after the list went up goes where the user left
 * it (focus_dropdown.actions). The window "Drop Down" holds, in this order:
 *
 *   Name   a one-line EditField at 20,20 (the window's first focus)
 *   City   a ComboBox at 200,20, 150 x 28, rows Bern, Basel, Geneva, Bern
 *          chosen; its TextChanged and Change print its Text and ListIndex
 *   Size   a PopupMenu at 200,120, 150 x 28, rows Small, Medium, Large,
 *          Small chosen; its Change prints its Text
 *
 * Each prints its GotFocus and LostFocus, the window its Activate and
 * Deactivate. Escape in Name closes the window. */
#include "QNControls.h"

typedef const QNString* S;

static RuntimeClass *gNameClass, *gCityClass, *gSizeClass;
static void *gWindow, *gName, *gCity, *gSize;

static const char* NameOf(void* control) {
  return control == gName ? "Name" : control == gCity ? "City" : control == gSize ? "Size" : "?";
}

static char gBuffer[256];
static const char* TextOf(void* control) {
  return QNCopyText((S)QNGetObjectProperty(control, "Text"), gBuffer, sizeof gBuffer);
}

static void Say(void* self, const char* what) {
  lib_printf("%s %s\n", NameOf(self), what);
  lib_fflush(0);
}

static void GotFocus(void* self) { Say(self, "GotFocus"); }
static void LostFocus(void* self) { Say(self, "LostFocus"); }

static void Shows(void* self, const char* what) {
  lib_printf("%s %s Text \"%s\" ListIndex %d\n", NameOf(self), what, TextOf(self),
             QNGetIntProperty(self, "ListIndex"));
  lib_fflush(0);
}

static void TextChanged(void* self) { Shows(self, "TextChanged"); }
static void Change(void* self) { Shows(self, "Change"); }

static int NameKeyDown(void* self, S key) {
  if (!key || QN_TEXT(key)[0] != 27) return 0;
  RuntimeCloseWindow(gWindow);
  return 1;
}

static void Activate(void* self) { QNSay("window Activate"); }
static void Deactivate(void* self) { QNSay("window Deactivate"); }

static void* Popup(void* window, RuntimeClass* c, S name, int32_t top, const char* rows) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, 200, top, 150, 28);
  QNPropertyString(&p, "InitialValue", rows);
  QNPropertyInt(&p, "ListIndex", 0);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gNameClass));
  QNPropertyBounds(&p, 20, 20, 150, 26);
  QNPropertyBool(&p, "Border", 1);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  gName = QNPropertiesAddTo(&p, self, QN_STRING("Name"));
  gCity = Popup(self, gCityClass, QN_STRING("City"), 20, "Bern\r\nBasel\r\nGeneva\r\n");
  gSize = Popup(self, gSizeClass, QN_STRING("Size"), 120, "Small\r\nMedium\r\nLarge\r\n");
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Drop Down"), 100, 100, 380, 220);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }

void AppMain(void) {
  QNStartApp();
  gNameClass = QNSubclass(RuntimeLookupClass(QN_STRING("EditField")), QN_STRING("NameField"));
  gCityClass = QNSubclass(RuntimeLookupClass(QN_STRING("ComboBox")), QN_STRING("CityBox"));
  gSizeClass = QNSubclass(RuntimeLookupClass(QN_STRING("PopupMenu")), QN_STRING("SizeMenu"));
  RuntimeClass* classes[3] = {gNameClass, gCityClass, gSizeClass};
  for (int i = 0; i < 3; ++i) {
    QNSetEventHandler(classes[i], "GotFocus", (void*)GotFocus);
    QNSetEventHandler(classes[i], "LostFocus", (void*)LostFocus);
  }
  QNSetEventHandler(gNameClass, "KeyDown", (void*)NameKeyDown);
  QNSetEventHandler(gCityClass, "TextChanged", (void*)TextChanged);
  QNSetEventHandler(gCityClass, "Change", (void*)Change);
  QNSetEventHandler(gSizeClass, "Change", (void*)Change);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("DropWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "Activate", (void*)Activate);
  QNSetEventHandler(c, "Deactivate", (void*)Deactivate);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gName);
  RuntimeUnlockObject(gCity);
  RuntimeUnlockObject(gSize);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
