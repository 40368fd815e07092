/* Edit fields closed from their own TextChange, while their widget is still
 * inside GTK's handling of the key that changed the text:
 *
 *   Single  a single-line field that closes itself
 *   Multi   a multi-line field that closes itself
 *   Clicked a field that closes itself from its MouseDown (and claims the
 *           click: the release must not reach the closed field)
 *   Last    a field that closes its window
 *
 * GLib criticals are fatal here (as under G_DEBUG=fatal-criticals), and
 * standard error must stay empty. field_closes_itself.actions types into
 * or clicks each field in turn. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
extern int lib_g_log_set_always_fatal(int) __asm__("\"libglib-2.0.so.0$g_log_set_always_fatal\"");

void ControlClose(void* control);
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

static RuntimeClass* gFieldClass;
static void *gWindow, *gSingle, *gMulti, *gClicked, *gLast;

static const char* NameOf(void* field) {
  if (field == gSingle) return "Single";
  if (field == gMulti) return "Multi";
  return field == gClicked ? "Clicked" : "Last";
}

static void FieldGotFocus(void* self) {
  lib_printf("%s GotFocus\n", NameOf(self));
  lib_fflush(0);
}

static void FieldTextChange(void* self) {
  lib_printf("%s TextChange\n", NameOf(self));
  if (self == gLast)
    RuntimeCloseWindow(gWindow);
  else
    ControlClose(self);
  lib_printf("%s closed\n", NameOf(self));
  lib_fflush(0);
}

static int FieldMouseDown(void* self, int32_t x, int32_t y) {
  if (self != gClicked) return 0;
  QNSay("Clicked MouseDown");
  ControlClose(self);
  QNSay("Clicked closed");
  return 1;
}

static void* Field(void* window, const QNString* name, int32_t top, int32_t height, int multi) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gFieldClass));
  QNPropertyBounds(&p, 20, top, 200, height);
  QNPropertyBool(&p, "Border", 1);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  if (multi) QNPropertyBool(&p, "MultiLine", 1);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gSingle = Field(self, QN_STRING("Single"), 20, 26, 0);
  gMulti = Field(self, QN_STRING("Multi"), 60, 60, 1);
  gClicked = Field(self, QN_STRING("Clicked"), 130, 26, 0);
  gLast = Field(self, QN_STRING("Last"), 170, 26, 0);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Fields Closing"), 100, 100, 260, 220);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }

void AppMain(void) {
  lib_g_log_set_always_fatal(1 << 1 | 1 << 3); /* G_LOG_FLAG_FATAL | G_LOG_LEVEL_CRITICAL */
  QNStartApp();
  gFieldClass = QNSubclass(RuntimeLookupClass(QN_STRING("EditField")), QN_STRING("ClosingField"));
  QNSetEventHandler(gFieldClass, "GotFocus", (void*)FieldGotFocus);
  QNSetEventHandler(gFieldClass, "TextChange", (void*)FieldTextChange);
  QNSetEventHandler(gFieldClass, "MouseDown", (void*)FieldMouseDown);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("FieldWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gSingle);
  RuntimeUnlockObject(gMulti);
  RuntimeUnlockObject(gClicked);
  RuntimeUnlockObject(gLast);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
