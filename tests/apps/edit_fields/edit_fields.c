/* Edit fields under the real keyboard (edit_fields.actions): a window with
 * three fields made as compiled code makes them, focus moved with Tab.
 *
 *   Phone   mask "(###) ###-####" at 20,20: prints ValidationError; Return
 *           prints its text and caret (and is swallowed)
 *   Amount  Format "#,##0.00" at 20,60: GotFocus prints the text it shows
 *   Secret  a password field at 20,100: swallows "x"; Return prints its
 *           text; Escape closes the window; its GotFocus prints what Amount shows once it lost the
 *           focus, and Amount's Text and FormattedText
 *
 * Each handler prints one line. */
#include "QNControls.h"
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

static RuntimeClass *gPhoneClass, *gAmountClass, *gSecretClass;
static void *gWindow, *gPhone, *gAmount, *gSecret;

static const char* Text(const QNString* s) { return s ? QN_TEXT(s) : ""; }

/* A String property through its getter row, copied out (the reference is
 * let go). */
static char gBuffer[2][256];
static const char* StringProperty(void* object, const char* name, int slot) {
  return QNCopyText((const QNString*)QNGetObjectProperty(object, name), gBuffer[slot],
                    sizeof gBuffer[slot]);
}

static void PhoneValidationError(void* self, const QNString* text, int32_t position) {
  lib_printf("Phone ValidationError \"%s\" %d\n", Text(text), position);
  lib_fflush(0);
}
static int PhoneKeyDown(void* self, const QNString* key) {
  if (Text(key)[0] != 13) return 0;
  lib_printf("Phone shows \"%s\" caret %d\n", StringProperty(self, "Text", 0),
             QNGetIntProperty(self, "SelStart"));
  lib_fflush(0);
  return 1;
}
static void PhoneGotFocus(void* self) { QNSay("Phone GotFocus"); }
static void PhoneLostFocus(void* self) { QNSay("Phone LostFocus"); }

static void AmountGotFocus(void* self) {
  lib_printf("Amount GotFocus shows \"%s\"\n", StringProperty(self, "Text", 0));
  lib_fflush(0);
}
static void AmountLostFocus(void* self) { QNSay("Amount LostFocus"); }

static int SecretKeyDown(void* self, const QNString* key) {
  char c = Text(key)[0];
  if (c == 'x') return 1;
  if (c == 27) {
    QNSay("Secret closes the window");
    RuntimeCloseWindow(gWindow);
    return 1;
  }
  if (c != 13) return 0;
  lib_printf("Secret has \"%s\"\n", StringProperty(self, "Text", 0));
  lib_fflush(0);
  return 1;
}
static void SecretGotFocus(void* self) {
  lib_printf("Secret GotFocus; Amount shows \"%s\"", StringProperty(gAmount, "Text", 0));
  lib_printf(", FormattedText \"%s\"\n", StringProperty(gAmount, "FormattedText", 1));
  lib_fflush(0);
}

static void* Field(void* window, RuntimeClass* c, const QNString* name, int32_t top,
                   const char* stringName, const char* value) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, 20, top, 200, 26);
  QNPropertyBool(&p, "Border", 1);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  if (stringName) QNPropertyString(&p, stringName, value);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gPhone = Field(self, gPhoneClass, QN_STRING("Phone"), 20, "Mask", "(###) ###-####");
  gAmount = Field(self, gAmountClass, QN_STRING("Amount"), 60, "Format", "#,##0.00");
  gSecret = Field(self, gSecretClass, QN_STRING("Secret"), 100, 0, 0);
  QNSetIntProperty(gSecret, "Password", 1);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Edit Fields"), 100, 100, 260, 150);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }

void AppMain(void) {
  QNStartApp();
  RuntimeClass* field = RuntimeLookupClass(QN_STRING("EditField"));
  gPhoneClass = QNSubclass(field, QN_STRING("PhoneField"));
  QNSetEventHandler(gPhoneClass, "ValidationError", (void*)PhoneValidationError);
  QNSetEventHandler(gPhoneClass, "KeyDown", (void*)PhoneKeyDown);
  QNSetEventHandler(gPhoneClass, "GotFocus", (void*)PhoneGotFocus);
  QNSetEventHandler(gPhoneClass, "LostFocus", (void*)PhoneLostFocus);
  gAmountClass = QNSubclass(field, QN_STRING("AmountField"));
  QNSetEventHandler(gAmountClass, "GotFocus", (void*)AmountGotFocus);
  QNSetEventHandler(gAmountClass, "LostFocus", (void*)AmountLostFocus);
  gSecretClass = QNSubclass(field, QN_STRING("SecretField"));
  QNSetEventHandler(gSecretClass, "KeyDown", (void*)SecretKeyDown);
  QNSetEventHandler(gSecretClass, "GotFocus", (void*)SecretGotFocus);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("FieldWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gPhone);
  RuntimeUnlockObject(gAmount);
  RuntimeUnlockObject(gSecret);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
