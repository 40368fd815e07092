/* MsgBox and MessageDialog on a display, for tests/e2e/test_message_dialog.py,
 * which answers each dialog with the real keyboard. While a dialog is up, a
 * GLib timeout of the application looks at it through GTK as any program
 * could and prints one line: "dialog <title>: <w>x<h>" followed by each
 * button's caption, x, y, width, height and whether it is the default, in
 * the order the buttons stand on the window. After each dialog it prints
 * what it answered. Also: the default captions a MessageDialog reads back,
 * Icon 5 refused with its message, and the cancel button answered when the
 * window is closed; SelectColor cancelled. */
#include "QNGtk.h"
#include "QNTry.h"

typedef const QNString* S;
int32_t VB_RuntimeMsgBox(S text, int32_t buttons, S title);
QNString* RuntimeAddString(const QNString* a, const QNString* b);
void* MessageDialogShowModal(void* dialog);
void MDIconSetter(void* dialog, int32_t parameter, int32_t value);
S MDBCaptionGetter(void* button, int32_t parameter);
void MDBBooleanSetter(void* button, int32_t which, int32_t value);
void* MDButtonGetter(void* dialog, int32_t code);
/* A Boolean answer: compiled code reads its low byte only. */
uint8_t selectColor(uint32_t* colour, S prompt);

static void* gShown;

/* The window's GtkFixed, which holds the buttons; 0 in a window of
 * another make. */
static void* FixedOf(void* window) {
  void* child = lib_gtk_bin_get_child(window);
  return QNIsBox(child) ? QNFixedInBox(child) : 0;
}

static void PrintButton(const char* caption, QNAllocation b, int isDefault) {
  lib_printf(" [%s %d,%d %dx%d%s]", caption, b.x, b.y, b.width, b.height,
             isDefault ? " default" : "");
}

/* Prints the dialog's layout once per dialog window. */
static int LookAtDialog(void* unused) {
  QNList* windows = lib_gtk_window_list_toplevels();
  for (unsigned i = 0; i < lib_g_list_length(windows); ++i) {
    void* window = lib_g_list_nth_data(windows, i);
    void* fixed = FixedOf(window);
    if (window == gShown || !lib_gtk_widget_get_visible(window) || !fixed)
      continue; /* not a message dialog */
    QNList* children = lib_gtk_container_get_children(fixed);
    QNAllocation a;
    lib_gtk_widget_get_allocation(fixed, &a);
    /* Laid out in the window's size: the buttons' row stands above the
     * bottom margin (at first the fixed is as high as its children). */
    int lowest = 0;
    for (unsigned k = 0; k < lib_g_list_length(children); ++k) {
      QNAllocation b;
      lib_gtk_widget_get_allocation(lib_g_list_nth_data(children, k), &b);
      if (b.y + b.height > lowest) lowest = b.y + b.height;
    }
    if (a.width <= 1 || a.height <= lowest) {
      lib_g_list_free(children);
      continue; /* not laid out yet */
    }
    gShown = window;
    lib_printf("dialog %s: %dx%d", lib_gtk_window_get_title(window), a.width, a.height);
    QNEachButton(fixed, PrintButton);
    QNSay("");
    lib_g_list_free(children);
  }
  lib_g_list_free(windows);
  return 1;
}

static void* gDialog;
static void SetIconFive(void* unused) { MDIconSetter(gDialog, 36, 5); }

static void PrintCaption(void* dialog, int32_t code) {
  void* button = MDButtonGetter(dialog, code);
  S caption = MDBCaptionGetter(button, 0);
  lib_printf(" [%s]", caption ? QN_TEXT(caption) : "");
  RuntimeUnlockString(caption);
  RuntimeUnlockObject(button);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  lib_g_timeout_add(200, LookAtDialog, 0);

  int32_t answer = VB_RuntimeMsgBox(QN_STRING("Save the changes?\n\nThey are lost otherwise."),
                                    4 + 0x100, QN_STRING("Yes No"));
  lib_printf("yes/no answered %d\n", answer);
  lib_fflush(0);
  static const int32_t kSets[] = {2, 2 + 0x100, 2 + 0x200};
  for (int i = 0; i < 3; ++i) {
    answer = VB_RuntimeMsgBox(QN_STRING("The disk is not ready."), kSets[i] + 0x10,
                              QN_STRING("Abort Retry Ignore"));
    lib_printf("abort/retry/ignore answered %d\n", answer);
    lib_fflush(0);
  }

  /* 2,048 lines, far taller than the screen: the dialog stays on it, its
   * button within reach. */
  QNString* tall = RuntimeAddString(QN_STRING("A line of a very long message.\n"), QN_STRING(""));
  for (int i = 0; i < 11; ++i) {
    QNString* twice = RuntimeAddString(tall, tall);
    RuntimeUnlockString(tall);
    tall = twice;
  }
  answer = VB_RuntimeMsgBox(tall, 0, QN_STRING("Tall"));
  RuntimeUnlockString(tall);
  lib_printf("tall answered %d\n", answer);
  lib_fflush(0);

  void* dialog = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MessageDialog")));
  gDialog = dialog;
  void* exception = TryCall(SetIconFive, 0);
  PropertyEntry* message = exception ? QNFindProperty(exception, "Message") : 0;
  S text = message ? ((S(*)(void*, int32_t))message->getter)(exception, message->parameter) : 0;
  lib_printf("icon 5: %s: %s\n", exception ? QN_TEXT(QNClassOf(exception)->className) : "none",
             text ? QN_TEXT(text) : "");
  RuntimeUnlockString(text);
  RuntimeUnlockObject(exception);

  void* cancel = MDButtonGetter(dialog, 0);
  void* alternate = MDButtonGetter(dialog, 2);
  MDBBooleanSetter(cancel, 0, 1);
  MDBBooleanSetter(alternate, 0, 1);
  lib_printf("captions before");
  PrintCaption(dialog, 1);
  PrintCaption(dialog, 0);
  PrintCaption(dialog, 2);
  QNSay("");
  void* pressed = MessageDialogShowModal(dialog);
  lib_printf("closed: %s\n", pressed == cancel ? "cancel button" : pressed ? "other" : "nil");
  lib_printf("captions after");
  PrintCaption(dialog, 1);
  PrintCaption(dialog, 0);
  PrintCaption(dialog, 2);
  lib_printf("\n");
  RuntimeUnlockObject(pressed);
  RuntimeUnlockObject(cancel);
  RuntimeUnlockObject(alternate);
  RuntimeUnlockObject(dialog);
  lib_fflush(0);
  uint32_t colour = 0x123456;
  int32_t chosen = selectColor(&colour, QN_STRING("Pick a colour"));
  lib_printf("select color answered %d, colour %06x\n", chosen, colour);
  QNSay("done");
  RuntimeExit();
}
