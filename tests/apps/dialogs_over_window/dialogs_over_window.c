/* MsgBox and a MessageDialog opened from a push button of a window, under
 * the real pointer and keyboard (dialogs_over_window.actions). Each click
 * on "Ask" opens the next dialog:
 *
 *   1-3  MsgBox "Save the changes?" with Yes, No and Cancel and the
 *        question icon, titled "Unsaved": answered with a click on No,
 *        then Return (Yes, the default), then Escape (Cancel)
 *   4-6  a MessageDialog titled "Closing" with the caution icon, a message
 *        and an explanation, and three buttons "Save", "Cancel" and
 *        "Don't Save": answered with a click on "Don't Save", then Return
 *        (Save), then Escape (Cancel)
 *
 * While a dialog is up, a GLib timeout of the application prints once what
 * GTK says of its window: the window it is transient for, and whether it is
 * modal; then its buttons, where they stand and which is the default.
 * After each dialog the application prints the answer. */
#include "QNControls.h"
#include "QNGtk.h"

QN_QUOTED_LIBRARY_FUNCTION(GTK, void*, gtk_window_get_transient_for, (void*));
QN_QUOTED_LIBRARY_FUNCTION(GTK, int, gtk_window_get_modal, (void*));

typedef const QNString* S;
int32_t VB_RuntimeMsgBox(S text, int32_t buttons, S title);
void* MessageDialogShowModal(void* dialog);
void MDBCaptionSetter(void* button, int32_t parameter, S caption);
void MDBBooleanSetter(void* button, int32_t which, int32_t value);
void* MDButtonGetter(void* dialog, int32_t code);

static void* gWindow;
static RuntimeClass* gAskClass;
static void* gAsk;
static void* gShown;
static int gStep;

/* The window's GtkFixed: the top level holds a box, and the box the fixed
 * (or the top level holds it alone). */
static void* FixedOf(void* window) {
  void* child = lib_gtk_bin_get_child(window);
  return QNIsBox(child) ? QNFixedInBox(child) : child;
}

static void PrintButton(const char* caption, QNAllocation b, int isDefault) {
  lib_printf("  button %s at %d,%d %dx%d%s\n", caption, b.x, b.y, b.width, b.height,
             isDefault ? " default" : "");
}

/* Prints a dialog window (one transient for another) once it is laid out. */
static int LookAtDialog(void* unused) {
  QNList* windows = lib_gtk_window_list_toplevels();
  for (unsigned i = 0; i < lib_g_list_length(windows); ++i) {
    void* window = lib_g_list_nth_data(windows, i);
    void* parent = lib_gtk_window_get_transient_for(window);
    void* fixed = FixedOf(window);
    if (window == gShown || !parent || !lib_gtk_widget_get_visible(window) || !fixed) continue;
    QNAllocation a;
    lib_gtk_widget_get_allocation(fixed, &a);
    if (a.width <= 1) continue; /* not laid out yet */
    gShown = window;
    lib_printf("dialog %s: transient for %s, %s\n", lib_gtk_window_get_title(window),
               lib_gtk_window_get_title(parent), lib_gtk_window_get_modal(window) ? "modal" : "not modal");
    QNEachButton(fixed, PrintButton);
    lib_fflush(0);
  }
  lib_g_list_free(windows);
  return 1;
}

static void AskMsgBox(void) {
  int32_t answer = VB_RuntimeMsgBox(QN_STRING("Save the changes?\n\nThey are lost otherwise."),
                                    3 + 0x20, QN_STRING("Unsaved"));
  lib_printf("MsgBox answered %d\n", answer);
  lib_fflush(0);
}

static void AskMessageDialog(void) {
  void* dialog = RuntimeNewObject(RuntimeLookupClass(QN_STRING("MessageDialog")));
  QNProperties p;
  QNPropertiesBegin(&p, dialog);
  QNPropertyString(&p, "Title", "Closing");
  QNPropertyString(&p, "Message", "Save the document before closing?");
  QNPropertyString(&p, "Explanation", "Your changes are lost if you don't save them.");
  QNPropertyInt(&p, "Icon", 1);
  QNPropertiesApply(&p);
  S captions[3] = {QN_STRING("Cancel"), QN_STRING("&Save"), QN_STRING("Don't Save")};
  void* buttons[3];
  for (int code = 0; code < 3; ++code) {
    buttons[code] = MDButtonGetter(dialog, code);
    MDBCaptionSetter(buttons[code], 0, captions[code]);
    MDBBooleanSetter(buttons[code], 0, 1);
  }
  void* pressed = MessageDialogShowModal(dialog);
  static const char* const kNames[3] = {"cancel", "action", "alternate"};
  const char* name = "nil";
  for (int code = 0; code < 3; ++code)
    if (pressed && pressed == buttons[code]) name = kNames[code];
  lib_printf("MessageDialog answered the %s button\n", name);
  lib_fflush(0);
  RuntimeUnlockObject(pressed);
  for (int code = 0; code < 3; ++code) RuntimeUnlockObject(buttons[code]);
  RuntimeUnlockObject(dialog);
}

static void AskAction(void* self) {
  ++gStep;
  gShown = 0;
  if (gStep <= 3)
    AskMsgBox();
  else if (gStep <= 6)
    AskMessageDialog();
  if (gStep == 6) RuntimeCloseWindow(gWindow);
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gAskClass));
  QNPropertyBounds(&p, 20, 20, 100, 30);
  QNPropertyString(&p, "Caption", "Ask");
  gAsk = QNPropertiesAddTo(&p, self, QN_STRING("Ask"));
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Front Window"), 60, 60, 300, 120);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) { QNSay("ready"); }

void AppMain(void) {
  QNStartApp();
  gAskClass = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")), QN_STRING("AskButton"));
  QNSetEventHandler(gAskClass, "Action", (void*)AskAction);
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(QN_STRING("Window")), QN_STRING("FrontWindow"));
  QNSetEventHandler(c, "Layout", (void*)Layout);
  QNSetEventHandler(c, "CreateControls", (void*)CreateControls);
  QNSetEventHandler(c, "Open", (void*)Open);
  lib_g_timeout_add(100, LookAtDialog, 0);
  gWindow = RuntimeNewObject(c);
  WindowDefaultConstructor(gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gAsk);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
