/* Binders whose source or destination is freed while bound: a freed side is
 * simply gone from the binding (nil), and rebinding or a change of the
 * other side never reaches it.
 *
 *   enablingBinder  a CheckBox's Value enables a PushButton: the first box
 *                   freed, the binder rebound to a second box; then the
 *                   button freed and the binder reloaded (as the box's
 *                   change does), and a second button bound
 *   stringBinder    a CheckBox (which has no text) into an EditField (which
 *                   it enables, the text being available): the box freed
 *                   and the binder rebound to another, then the field
 *                   freed and the binder reloaded, then the binder freed
 *                   before the box
 * The controls are on no window: they are plain objects, freed as soon as
 * the application lets them go. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void enablingBinderBind(void* binder, void* source, void* dest);
void stringBinderBind(void* binder, void* source, void* dest);
void enablingBinderReload(void* binder);
void stringBinderReload(void* binder);

static RuntimeClass *gBox, *gButton, *gField;

static void* Box(int value) {
  void* box = QNNewObjectOf(gBox);
  QNSetIntProperty(box, "Value", value);
  return box;
}

static void SayEnabled(const char* name, void* control) {
  lib_printf("%s Enabled %s\n", name, QNGetIntProperty(control, "Enabled") ? "True" : "False");
  lib_fflush(0);
}

static void EnablingBinder(void) {
  void* binder = RuntimeNewObject(RuntimeLookupClass(QN_STRING("enablingBinder")));
  void* first = Box(1);
  void* button = QNNewObjectOf(gButton);
  QNSetIntProperty(button, "Enabled", 0);
  enablingBinderBind(binder, first, button);
  SayEnabled("bound to a checked box: button", button);
  RuntimeUnlockObject(first);
  QNSay("first box freed");
  void* second = Box(0);
  enablingBinderBind(binder, second, button);
  SayEnabled("rebound to an unchecked box: button", button);
  QNSetIntProperty(second, "Value", 1);
  enablingBinderReload(binder);
  SayEnabled("box checked, reloaded: button", button);
  RuntimeUnlockObject(button);
  QNSay("button freed");
  enablingBinderReload(binder);
  QNSay("reloaded with no button");
  void* other = QNNewObjectOf(gButton);
  QNSetIntProperty(other, "Enabled", 0);
  enablingBinderBind(binder, second, other);
  SayEnabled("bound to a second button: button", other);
  RuntimeUnlockObject(second);
  QNSay("second box freed");
  enablingBinderBind(binder, 0, other);
  SayEnabled("bound to nothing: button", other);
  RuntimeUnlockObject(binder);
  RuntimeUnlockObject(other);
  QNSay("enablingBinder done");
}

static void StringBinder(void) {
  void* binder = RuntimeNewObject(RuntimeLookupClass(QN_STRING("stringBinder")));
  void* first = Box(1);
  void* field = QNNewObjectOf(gField);
  QNSetIntProperty(field, "Enabled", 0);
  stringBinderBind(binder, first, field);
  SayEnabled("bound: field", field);
  RuntimeUnlockObject(first);
  QNSay("first box freed");
  void* second = Box(0);
  QNSetIntProperty(field, "Enabled", 0);
  stringBinderBind(binder, second, field);
  SayEnabled("rebound: field", field);
  RuntimeUnlockObject(field);
  QNSay("field freed");
  stringBinderReload(binder);
  QNSay("reloaded with no field");
  RuntimeUnlockObject(binder);
  QNSay("binder freed");
  QNSetIntProperty(second, "Value", 0);
  RuntimeUnlockObject(second);
  QNSay("stringBinder done");
}

void AppMain(void) {
  QNStartApp();
  gBox = RuntimeLookupClass(QN_STRING("CheckBox"));
  gButton = RuntimeLookupClass(QN_STRING("PushButton"));
  gField = RuntimeLookupClass(QN_STRING("EditField"));
  EnablingBinder();
  StringBinder();
  QNSay("ended");
  RuntimeExit();
}
