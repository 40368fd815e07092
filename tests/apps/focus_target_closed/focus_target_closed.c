/* The focus moves to a control that the old focus's LostFocus closes: the
 * move must stop there, with nothing called on the closed control.
 *
 *   Leaving an edit field that holds the focus first; its LostFocus closes
 *           Paper
 *   Paper   a canvas that accepts the focus, next after Leaving: Tab from
 *           Leaving moves the focus to it
 *   One     a push button; its LostFocus closes Two
 *   Two     the push button after One: Tab from One moves the focus to it
 *   Three   a push button; its LostFocus closes Player
 *   Player  a MoviePlayer, which takes the focus when it is clicked
 *   Done    the Cancel button: Escape closes the window
 *
 * GotFocus and LostFocus print their control's name; Paper's, Two's and
 * Player's GotFocus must not come. focus_target_closed.actions plays it. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void ControlClose(void* control);
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

static void *gWindow, *gLeaving, *gPaper, *gOne, *gTwo, *gThree, *gPlayer, *gDone;

static const char* NameOf(void* control) {
  if (control == gLeaving) return "Leaving";
  if (control == gPaper) return "Paper";
  if (control == gOne) return "One";
  if (control == gTwo) return "Two";
  if (control == gThree) return "Three";
  return control == gPlayer ? "Player" : "Done";
}

static void Print(void* control, const char* what) {
  lib_printf("%s %s\n", NameOf(control), what);
  lib_fflush(0);
}

static void GotFocus(void* self) { Print(self, "GotFocus"); }

static void LostFocus(void* self) {
  Print(self, "LostFocus");
  void* next = self == gLeaving ? gPaper : self == gOne ? gTwo : self == gThree ? gPlayer : 0;
  if (!next) return;
  ControlClose(next);
  Print(next, "closed");
}

static void DoneAction(void* self) { RuntimeCloseWindow(gWindow); }

static RuntimeClass* Watched(const QNString* base, const QNString* name) {
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(base), name);
  QNSetEventHandler(c, "GotFocus", (void*)GotFocus);
  QNSetEventHandler(c, "LostFocus", (void*)LostFocus);
  return c;
}

static void* Button(void* window, RuntimeClass* c, const QNString* name, const char* caption,
                    int32_t left, int32_t top) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, 100, 28);
  QNPropertyString(&p, "Caption", caption);
  if (top > 200) QNPropertyBool(&p, "Cancel", 1);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(Watched(QN_STRING("EditField"), QN_STRING("LeavingField"))));
  QNPropertyBounds(&p, 20, 20, 200, 26);
  QNPropertyString(&p, "Text", "leaving");
  gLeaving = QNPropertiesAddTo(&p, self, QN_STRING("Leaving"));
  QNPropertiesBegin(&p, QNNewObjectOf(Watched(QN_STRING("Canvas"), QN_STRING("PaperCanvas"))));
  QNPropertyBounds(&p, 20, 60, 200, 40);
  QNPropertyBool(&p, "AcceptFocus", 1);
  gPaper = QNPropertiesAddTo(&p, self, QN_STRING("Paper"));
  RuntimeClass* button = Watched(QN_STRING("PushButton"), QN_STRING("WatchedButton"));
  gOne = Button(self, button, QN_STRING("One"), "One", 20, 120);
  gTwo = Button(self, button, QN_STRING("Two"), "Two", 20, 160);
  gThree = Button(self, button, QN_STRING("Three"), "Three", 140, 120);
  gPlayer = QNNewControl(Watched(QN_STRING("MoviePlayer"), QN_STRING("WatchedPlayer")), 140, 160,
                         100, 40, 1);
  WindowAddControl(self, QN_STRING("Player"), gPlayer);
  RuntimeClass* done = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")), QN_STRING("Done"));
  QNSetEventHandler(done, "Action", (void*)DoneAction);
  gDone = Button(self, done, QN_STRING("Done"), "Done", 20, 210);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Focus Target Closed"), 100, 100, 260, 260);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* c =
      QNWindowClass(QN_STRING("FocusWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gLeaving);
  RuntimeUnlockObject(gPaper);
  RuntimeUnlockObject(gOne);
  RuntimeUnlockObject(gTwo);
  RuntimeUnlockObject(gThree);
  RuntimeUnlockObject(gPlayer);
  RuntimeUnlockObject(gDone);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
