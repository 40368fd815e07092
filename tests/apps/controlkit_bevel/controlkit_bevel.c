/* Bevel buttons of libQNControlKit in a white window, each 80 x 24:
 *   Push at 20,20 ("Save && Quit"), Toggle at 20,50 ("&Open", Bevel 7),
 *   Sticky at 20,80 (ButtonType 2), Plain at 20,110 ("Open"),
 *   Handled at 120,20 (its MouseDown answers True), Menu at 120,50 (a menu
 *   of three rows below it), Default at 120,110 (as created).
 * Every Action prints the button's Value and MenuValue; the Handled
 * button's MouseDown and MouseUp print their coordinates. At Open the
 * default button's Caption and CaptionAlign are printed. A click in the
 * window at x >= 220 closes it, and the application ends. */
#include "QNControlKit.h"

void* QUILLoadObjectMethod(void* object, const char* declaration);

static void* gDefault;

static void* Button(void* window, const QNString* name, int32_t left, int32_t top) {
  RuntimeClass* c = RuntimeLookupClass(QN_STRING("BevelButton"));
  void* control = QNNewControl(c, left, top, 80, 24, 1);
  WindowAddControl(window, name, control);
  return control;
}

static const char* Name(void* control) { return QN_TEXT(((ControlObject*)control)->name); }

static void SetCaption(void* button, const QNString* caption) {
  PropertyEntry* p = QNFindProperty(button, "Caption");
  if (p) ((void (*)(void*, int32_t, const QNString*))p->setter)(button, p->parameter, caption);
}

static void OnAction(void* control) {
  lib_printf("%s: Action value %d menu %d\n", Name(control), QNGetIntProperty(control, "Value"),
             QNGetIntProperty(control, "MenuValue"));
  lib_fflush(0);
}

static int OnMouseDown(void* control, int32_t x, int32_t y) {
  lib_printf("%s: MouseDown %d,%d\n", Name(control), x, y);
  lib_fflush(0);
  return 1;
}

static int OnMouseUp(void* control, int32_t x, int32_t y) {
  lib_printf("%s: MouseUp %d,%d\n", Name(control), x, y);
  lib_fflush(0);
  return 0;
}

static void Listen(void* button) {
  RuntimeInstallInstanceEventHandler(button, QN_STRING("Action"), (void*)OnAction);
}

static void KitLayout(void* self) {
  QNKitWindowLayout(self, QN_STRING("Control Kit Bevel"), 240, 150);
}

static void KitCreateControls(void* self) {
  void* push = Button(self, QN_STRING("Push"), 20, 20);
  SetCaption(push, QN_STRING("Save && Quit"));
  Listen(push);
  void* toggle = Button(self, QN_STRING("Toggle"), 20, 50);
  SetCaption(toggle, QN_STRING("&Open"));
  QNSetIntProperty(toggle, "Bevel", 7);
  Listen(toggle);
  void* sticky = Button(self, QN_STRING("Sticky"), 20, 80);
  SetCaption(sticky, QN_STRING("Sticky"));
  QNSetIntProperty(sticky, "ButtonType", 2);
  Listen(sticky);
  void* plain = Button(self, QN_STRING("Plain"), 20, 110);
  SetCaption(plain, QN_STRING("Open"));

  void* handled = Button(self, QN_STRING("Handled"), 120, 20);
  SetCaption(handled, QN_STRING("Handled"));
  Listen(handled);
  RuntimeInstallInstanceEventHandler(handled, QN_STRING("MouseDown"), (void*)OnMouseDown);
  RuntimeInstallInstanceEventHandler(handled, QN_STRING("MouseUp"), (void*)OnMouseUp);

  void* menu = Button(self, QN_STRING("Menu"), 120, 50);
  SetCaption(menu, QN_STRING("Menu"));
  QNSetIntProperty(menu, "HasMenu", 1);
  void (*addRow)(void*, const QNString*) =
      (void (*)(void*, const QNString*))QUILLoadObjectMethod(menu, "AddRow(text As String)");
  if (addRow) {
    addRow(menu, QN_STRING("One"));
    addRow(menu, QN_STRING("Two"));
    addRow(menu, QN_STRING("Three"));
  }
  Listen(menu);

  gDefault = Button(self, QN_STRING("Default"), 120, 110);
}

static void KitOpen(void* self) {
  (void)self;
  QNString* caption = (QNString*)QNGetObjectProperty(gDefault, "Caption");
  lib_printf("Default: caption %s align %d\n", caption ? QN_TEXT(caption) : "(none)",
             QNGetIntProperty(gDefault, "CaptionAlign"));
  QNSay("window: Open");
}

static int KitMouseDown(void* self, int32_t x, int32_t y) {
  QNKitSayMouseDown(x, y);
  if (x >= 220) RuntimeCloseWindow(self);
  return 1;
}

void AppMain(void) {
  const QNString* const needed[] = {QN_STRING("BevelButton"), 0};
  QNRunKitWindow(needed, (void*)KitLayout, (void*)KitCreateControls, (void*)KitOpen,
                 (void*)KitMouseDown);
}
