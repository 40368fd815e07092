/* The Edit menu serving edit fields (edit_menu.actions): a window with an
 * Edit menu (Cut, Copy, Paste, Clear, Select All, each chosen through its
 * mnemonic) and two fields made as compiled code makes them:
 *
 *   Plain   a plain field at 20,20
 *   Secret  a password field at 20,60; Escape closes the window
 *
 * Return in a field runs the menu enabling pass and prints the field's text
 * and which Edit items are enabled; each field prints its GotFocus. */
#include "QNControls.h"
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void WindowMenuBarSetter(void* window, int32_t parameter, void* menuBar);
void RuntimeMenuItemTextSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemNameSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemAppend(void* menu, void* item);
void enableMenuItems(void);

static RuntimeClass *gPlainClass, *gSecretClass, *gMenuItem;
static void *gWindow, *gPlain, *gSecret, *gBar;
static void* gItems[5]; /* Cut, Copy, Paste, Clear, Select All */

/* A nil string reads as "", so Text(key)[0] is 0 for a nil key and Report passes it on as neither
   Escape nor Return. */
static const char* Text(const QNString* s) { return s ? QN_TEXT(s) : ""; }

/* One buffer shared by both fields: each FieldText call overwrites the text of the one before, so
   print or copy a result before asking for the next. Report needs only one per line. */
static char gBuffer[256];
static const char* FieldText(void* field) {
  return QNCopyText((const QNString*)QNGetObjectProperty(field, "Text"), gBuffer,
                    sizeof gBuffer);
}

/* Return: the field's text and the Edit items the pass enabled. */
static int Report(const char* who, void* field, const QNString* key) {
  char c = Text(key)[0];
  /* 27 is Escape. It counts only in Secret; in Plain it falls through to the test for Return and
     is handed back with 0. */
  if (c == 27 && field == gSecret) {
    QNSay("Secret closes the window");
    RuntimeCloseWindow(gWindow);
    return 1;
  }
  /* 13 is Return. The 0 leaves other keys to the field, so typing still works; the 1 returned for
     Return and for Secret's Escape swallows the key. */
  if (c != 13) return 0;
  /* This has to come before the Enabled reads below, or they would show the state left by an
     earlier pass. */
  enableMenuItems();
  lib_printf("%s has \"%s\"; cut %d copy %d paste %d clear %d all %d\n", who, FieldText(field),
             QNGetIntProperty(gItems[0], "Enabled") & 0xFF, QNGetIntProperty(gItems[1], "Enabled") & 0xFF,
             QNGetIntProperty(gItems[2], "Enabled") & 0xFF, QNGetIntProperty(gItems[3], "Enabled") & 0xFF,
             QNGetIntProperty(gItems[4], "Enabled") & 0xFF);
  lib_fflush(0);
  return 1;
}
static int PlainKeyDown(void* self, const QNString* key) { return Report("Plain", self, key); }
static int SecretKeyDown(void* self, const QNString* key) { return Report("Secret", self, key); }
static void PlainGotFocus(void* self) { QNSay("Plain GotFocus"); }
static void SecretGotFocus(void* self) { QNSay("Secret GotFocus"); }

/* Top is the only coordinate that varies: 20 covers 20 to 46 and 60 covers 60 to 86, so the fields
   don't overlap. The returned object is kept in a global and unlocked at the end of AppMain. */
static void* Field(void* window, RuntimeClass* c, const QNString* name, int32_t top) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, 20, top, 220, 26);
  QNPropertyBool(&p, "Border", 1);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  return QNPropertiesAddTo(&p, window, name);
}

/* The & in the text marks the mnemonic, so "Cu&t" answers to T. The caller owns the new item and
   must unlock it; gMenuItem must be looked up first. */
static void* Item(const QNString* text, const QNString* name) {
  void* item = RuntimeNewObject(gMenuItem);
  RuntimeMenuItemTextSetter(item, 0, text);
  RuntimeMenuItemNameSetter(item, 0, name);
  return item;
}

static void CreateControls(void* self) {
  gPlain = Field(self, gPlainClass, QN_STRING("Plain"), 20);
  gSecret = Field(self, gSecretClass, QN_STRING("Secret"), 60);
  QNSetIntProperty(gSecret, "Password", 1);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Edit Menu"), 100, 100, 280, 120);
  QNSetIntProperty(self, "MenuBarVisible", 1);
  /* AppMain builds gBar with its items before it opens the window, so the bar is complete when it
     is attached here, ahead of Visible. */
  WindowMenuBarSetter(self, 0, gBar);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }

void AppMain(void) {
  QNStartApp();
  gMenuItem = RuntimeLookupClass(QN_STRING("MenuItem"));
  gBar = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MenuBar")));
  void* edit = Item(QN_STRING("&Edit"), QN_STRING("EditMenu"));
  /* The order is fixed by Report, which prints indexes 0 to 4 as cut, copy, paste, clear and all. */
  gItems[0] = Item(QN_STRING("Cu&t"), QN_STRING("EditCut"));
  gItems[1] = Item(QN_STRING("&Copy"), QN_STRING("EditCopy"));
  gItems[2] = Item(QN_STRING("&Paste"), QN_STRING("EditPaste"));
  gItems[3] = Item(QN_STRING("Clea&r"), QN_STRING("EditClear"));
  gItems[4] = Item(QN_STRING("Select &All"), QN_STRING("EditSelectAll"));
  for (int i = 0; i < 5; ++i) RuntimeMenuItemAppend(edit, gItems[i]);
  RuntimeMenuItemAppend(gBar, edit);
  /* Edit is now in the bar and isn't used here again, while the items stay referenced in gItems
     for Report to read. */
  RuntimeUnlockObject(edit);

  RuntimeClass* field = RuntimeLookupClass(QN_STRING("EditField"));
  /* Both field classes and their handlers have to be ready before QNOpenWindow, since
     CreateControls makes its fields from them. */
  gPlainClass = QNSubclass(field, QN_STRING("PlainField"));
  QNSetEventHandler(gPlainClass, "KeyDown", (void*)PlainKeyDown);
  QNSetEventHandler(gPlainClass, "GotFocus", (void*)PlainGotFocus);
  gSecretClass = QNSubclass(field, QN_STRING("SecretField"));
  QNSetEventHandler(gSecretClass, "KeyDown", (void*)SecretKeyDown);
  QNSetEventHandler(gSecretClass, "GotFocus", (void*)SecretGotFocus);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("MenuWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  /* Released only after the event loop has returned, because the key handlers use these globals
     while it runs. */
  RuntimeUnlockObject(gPlain);
  RuntimeUnlockObject(gSecret);
  RuntimeUnlockObject(gWindow);
  for (int i = 0; i < 5; ++i) RuntimeUnlockObject(gItems[i]);
  RuntimeUnlockObject(gBar);
  QNSay("ended");
  RuntimeExit();
}
