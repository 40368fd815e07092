/* What an application asks of the display without opening a window: the
 * Screen (through its class's property rows), the Keyboard's key names,
 * the installed fonts, the standard cursors and the cursors of its 'CURS'
 * resources (the test links 128, a whole one, and 129, cut short). Prints
 * one line each. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));

int32_t getScreenCount(void);
void* getScreen(int32_t n);
void* getKeyboardObject(void);
QNString* keyboardKeyName(void* keyboard, int32_t code);
int32_t getFontCount(void);
QNString* getFontName(int32_t index);
void* GetCursorsClass(void);
void* getArrowCursor(void);
void* RuntimeGetCursorFromResourceManager(uint16_t id);

static void PrintKeyName(void* keyboard, int32_t code) {
  QNString* name = keyboardKeyName(keyboard, code);
  lib_printf("key %d: [%s]\n", code, name ? QN_TEXT(name) : "");
  RuntimeUnlockString(name);
}

/* An object property read through the class's getter row. */
void AppMain(void) {
  RuntimeInit();
  void* screen = getScreen(0);
  lib_printf("screens %d, screen 1 %s\n", getScreenCount(), getScreen(1) ? "object" : "nil");
  lib_printf("screen %dx%d depth %d at %d,%d\n", QNGetIntProperty(screen, "Width"),
             QNGetIntProperty(screen, "Height"), QNGetIntProperty(screen, "Depth"),
             QNGetIntProperty(screen, "Left"), QNGetIntProperty(screen, "Top"));
  lib_printf("available %dx%d\n", QNGetIntProperty(screen, "AvailableWidth"),
             QNGetIntProperty(screen, "AvailableHeight"));
  RuntimeUnlockObject(screen);

  void* keyboard = getKeyboardObject();
  PrintKeyName(keyboard, 0x35);
  PrintKeyName(keyboard, 0x51);
  PrintKeyName(keyboard, 200);
  lib_printf("shift held %d\n", QNGetIntProperty(keyboard, "AsyncShiftKey"));
  RuntimeUnlockObject(keyboard);

  QNString* first = getFontName(0);
  lib_printf("fonts: more than one %d, first [%s]\n", getFontCount() > 1, QN_TEXT(first));
  RuntimeUnlockString(first);

  void* cursors = GetCursorsClass();
  void* hand = QNGetObjectProperty(cursors, "HandOpen");
  void* handAgain = QNGetObjectProperty(cursors, "HandOpen");
  void* arrow = getArrowCursor();
  lib_printf("hand cursor kept %d, arrow class [%s]\n", hand && hand == handAgain,
             QN_TEXT(QNClassOf(arrow)->className));
  RuntimeUnlockObject(hand);
  RuntimeUnlockObject(handAgain);
  RuntimeUnlockObject(arrow);
  RuntimeUnlockObject(cursors);

  for (uint16_t id = 128; id <= 130; ++id) {
    void* cursor = RuntimeGetCursorFromResourceManager(id);
    lib_printf("cursor resource %d: %s\n", id,
               cursor ? QN_TEXT(QNClassOf(cursor)->className) : "nil");
    RuntimeUnlockObject(cursor);
  }
  RuntimeExit();
}
