/* The clipboard with another process (xclip), a window's drag item, a new
 * MDIWindow, and a ContainerControl that no control embeds. One line per
 * check. */
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, system, (const char*));
QN_LIBC(void*, fopen, (const char*, const char*));
QN_LIBC(int, fread, (void*, int, int, void*));
QN_LIBC(int, fclose, (void*));

void RuntimeDoEvents(int32_t ignored, int32_t milliseconds);
void clipboardSetText(void* clipboard, const QNString* text);
QNString* clipboardTextGetter(void* clipboard, int32_t parameter);
void* formNewDragItem(void* window, int32_t x, int32_t y, int32_t width, int32_t height);
void DragItemAddItem(void* item, int32_t left, int32_t top, int32_t width, int32_t height);
int DragItemNextItem(void* item);

/* The bytes of a file, up to 63 of them; empty when it cannot be read. */
static const char* FileText(const char* path) {
  /* The buffer is static, so each call overwrites the text the previous one returned; use or copy
     the result before calling again. */
  static char text[64];
  text[0] = 0;
  void* f = lib_fopen(path, "r");
  if (!f) return text;
  int n = lib_fread(text, 1, 63, f);
  /* A failed read (zero or negative count) gives an empty string, and a full read of 63 bytes puts
     the terminator in text[63], the last byte. */
  text[n > 0 ? n : 0] = 0;
  lib_fclose(f);
  return text;
}

/* Calls the property's getter directly with the parameter stored in its entry. The entry is not
   checked for null, so the object must have a property of that name. */
static QNString* GetString(void* o, const char* name) {
  PropertyEntry* p = QNFindProperty(o, name);
  return ((QNString * (*)(void*, int32_t)) p->getter)(o, p->parameter);
}

static void Layout(void* self) {
  QNSizeWindow(self, 200, 100);
}

void AppMain(void) {
  QNStartApp();

  /* Text this application sets is what xclip reads; xclip reads in the
   * background while the loop serves the selection. */
  void* clipboard = RuntimeNewObject(RuntimeLookupClass(QN_STRING("Clipboard")));
  clipboardSetText(clipboard, QN_STRING("from the app"));
  /* The trailing & lets system return at once. Waiting here for xclip would block the loop that
     has to hand it the text. */
  lib_system("xclip -o -selection clipboard > seen.txt 2>/dev/null < /dev/null &");
  /* The shell creates seen.txt empty before xclip writes to it, so the wait is for a first byte,
     not for the file to exist. It gives up after 100 turns of 50 ms, about 5 seconds. */
  for (int i = 0; i < 100 && !FileText("seen.txt")[0]; ++i) RuntimeDoEvents(0, 50);
  lib_printf("xclip read [%s]\n", FileText("seen.txt"));
  /* Text xclip sets is read back, marked UTF-8. */
  lib_system("printf 'from xclip' | xclip -i -selection clipboard > /dev/null 2>&1");
  /* Runs the loop for a while so that the change of selection owner can be handled before the text
     is read. */
  RuntimeDoEvents(0, 200);
  QNString* text = clipboardTextGetter(clipboard, 0);
  lib_printf("read [%s], UTF-8 %d\n", text ? QN_TEXT(text) : "",
             text && text->mEncoding == QN_ENCODING_UTF8);
  RuntimeUnlockString(text);
  RuntimeUnlockObject(clipboard);

  RuntimeClass* c = QNWindowClass(QN_STRING("DragWindow"), (void*)Layout, 0, 0);
  void* w = QNOpenWindow(c, 0);
  void* item = formNewDragItem(w, 10, 20, 30, 40);
  lib_printf("drag item %s, DropLeft %d, DropWidth %d\n",
             item ? QN_TEXT(QNClassOf(item)->className) : "nil",
             QNGetIntProperty(item, "DropLeft"), QNGetIntProperty(item, "DropWidth"));
  /* Both adds come before Text is set, with no NextItem between them, so "third" goes to whichever
     entry is current after the second add. The check then prints what a single NextItem returns
     and the Text seen after it. */
  DragItemAddItem(item, 0, 0, 5, 5);
  DragItemAddItem(item, 0, 0, 5, 5);
  PropertyEntry* text2 = QNFindProperty(item, "Text");
  ((void (*)(void*, int32_t, const QNString*))text2->setter)(item, 0, QN_STRING("third"));
  int first = DragItemNextItem(item);
  lib_printf("after the last item NextItem %d, Text [%s]\n", first,
             QN_TEXT(GetString(item, "Text")));
  RuntimeUnlockObject(item);
  RuntimeCloseWindow(w);
  RuntimeUnlockObject(w);

  void* mdi = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MDIWindow")));
  /* Read before anything is set on the new object, so these are its initial values. */
  lib_printf("MDIWindow min %dx%d max %dx%d visible %d\n", QNGetIntProperty(mdi, "MinWidth"),
             QNGetIntProperty(mdi, "MinHeight"), QNGetIntProperty(mdi, "MaxWidth"),
             QNGetIntProperty(mdi, "MaxHeight"), QNGetIntProperty(mdi, "Visible"));
  /* Left is printed along with Width to show whether changing the width also moves the window. */
  QNSetIntProperty(mdi, "Width", 100);
  lib_printf("Width 100: Left %d Width %d\n", QNGetIntProperty(mdi, "Left"),
             QNGetIntProperty(mdi, "Width"));
  RuntimeUnlockObject(mdi);

  RuntimeClass* cc =
      QNSubclass(RuntimeLookupClass(QN_STRING("ContainerControl")), QN_STRING("Panel"));
  void* panel = RuntimeNewObject(cc);
  /* The constructor is called by hand here, before any property of the panel is touched. */
  WindowDefaultConstructor(panel);
  QNSetIntProperty(panel, "TabPanelIndex", 2);
  lib_printf("unembedded: TabPanelIndex %d LockLeft %d Enabled %d Parent %s Window %s\n",
             QNGetIntProperty(panel, "TabPanelIndex"), QNGetIntProperty(panel, "LockLeft"),
             QNGetIntProperty(panel, "Enabled"), QNGetObjectProperty(panel, "Parent") ? "object" : "nil",
             QNGetObjectProperty(panel, "Window") ? "object" : "nil");
  RuntimeUnlockObject(panel);
  /* This is the one flush in the program; the lines printed above may still be buffered until
     here. */
  lib_fflush(0);
  RuntimeExit();
}
