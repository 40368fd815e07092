/* What sample applications with windows and controls declare: the window,
 * menu and application entry points they call, and helpers for what most
 * of them do alike: a line of output, a window's place, a menu item, a
 * Timer of the application, and a control made with its bounds as compiled
 * code pours them in. */
#ifndef QN_TESTS_APPS_QNWINDOWS_H
#define QN_TESTS_APPS_QNWINDOWS_H

#include "QNRuntime.h"
#include "ui/controlbase/ControlFields.h"

void RuntimeRegisterAppObject(void* app);
void WindowDefaultConstructor(void* window);
void WindowAddControl(void* window, const QNString* name, void* control);
void RuntimeCloseWindow(void* window);
void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
int32_t WindowHandleGetter(void* window, int32_t parameter);
void WindowMenuBarSetter(void* window, int32_t parameter, void* menuBar);
void* getAppObject(void);
void QN_ApplicationQuit(void* app);
void ControlClose(void* control);
void RuntimeInstallInstanceEventHandler(void* target, const QNString* eventName, void* handler);
void RuntimeMenuItemTextSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemNameSetter(void* item, int32_t parameter, const QNString* value);
void RuntimeMenuItemAppend(void* menu, void* item);

/* A new control of the class at left, top of width x height, enabled,
 * visible or not. */
static inline void* QNNewControl(RuntimeClass* c, int32_t left, int32_t top, int32_t width,
                                 int32_t height, int visible) {
  void* control = RuntimeNewObject(c);
  ControlObject* f = (ControlObject*)control;
  f->bounds.left = (int16_t)left;
  f->bounds.top = (int16_t)top;
  f->bounds.right = (int16_t)(left + width);
  f->bounds.bottom = (int16_t)(top + height);
  f->enabled = 1;
  f->visible = (uint8_t)(visible != 0);
  return control;
}

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

/* Starts the runtime of an application with windows, as compiled code
 * does before anything else: the runtime, the classes of its plug-ins,
 * and the Application object. */
static inline void QNStartApp(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeRegisterAppObject(0);
}

/* The text and a new line, written out at once (a driver waits for it). */
static inline void QNSay(const char* text) {
  lib_printf("%s\n", text);
  lib_fflush(0);
}

/* A window's title and place, as its Layout sets them; the caller sets
 * what else it wants (Visible last). */
static inline void QNPlaceWindow(void* window, const QNString* title, int32_t left, int32_t top,
                                 int32_t width, int32_t height) {
  windowTitleSetter(window, 0, title);
  QNSetIntProperty(window, "Left", left);
  QNSetIntProperty(window, "Top", top);
  QNSetIntProperty(window, "Width", width);
  QNSetIntProperty(window, "Height", height);
}

/* A new menu item of the class (MenuItem, QuitMenuItem, ...) with its text
 * and name. */
static inline void* QNMenuItem(RuntimeClass* c, const QNString* text, const QNString* name) {
  void* item = RuntimeNewObject(c);
  RuntimeMenuItemTextSetter(item, 0, text);
  RuntimeMenuItemNameSetter(item, 0, name);
  return item;
}

/* A running Timer of the application's own subclass name whose Action is
 * action, every period milliseconds in the mode (1 once, 2 multiple). */
static inline void* QNStartTimer(const QNString* name, void (*action)(void*), int32_t period,
                                 int32_t mode) {
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(QN_STRING("Timer")), name);
  QNSetEventHandler(c, "Action", (void*)action);
  void* timer = RuntimeNewObject(c);
  QNSetIntProperty(timer, "Period", period);
  QNSetIntProperty(timer, "Mode", mode);
  return timer;
}


/* A subclass name of base (Window, ContainerControl, ...) whose Layout,
 * CreateControls and Open are the routines given (0: the event is not
 * handled); the caller installs any other handlers before it makes the
 * window. */
static inline RuntimeClass* QNWindowSubclass(RuntimeClass* base, const QNString* name,
                                             void* layout, void* controls, void* open) {
  RuntimeClass* c = QNSubclass(base, name);
  if (layout) QNSetEventHandler(c, "Layout", layout);
  if (controls) QNSetEventHandler(c, "CreateControls", controls);
  if (open) QNSetEventHandler(c, "Open", open);
  return c;
}

/* The same, a subclass of Window. */
static inline RuntimeClass* QNWindowClass(const QNString* name, void* layout, void* controls,
                                          void* open) {
  return QNWindowSubclass(RuntimeLookupClass(QN_STRING("Window")), name, layout, controls, open);
}

/* A window's size, as its Layout sets it (Width, then Height). */
static inline void QNSizeWindow(void* window, int32_t width, int32_t height) {
  QNSetIntProperty(window, "Width", width);
  QNSetIntProperty(window, "Height", height);
}

/* A new window of the class, made as a window without a constructor of
 * its own is: its Layout, CreateControls and Open run now, so the window
 * is stored first into *holder (when given), where its handlers may look
 * for it. Answers the window (the caller's reference). */
static inline void* QNOpenWindow(RuntimeClass* c, void** holder) {
  void* window = RuntimeNewObject(c);
  if (holder) *holder = window;
  WindowDefaultConstructor(window);
  return window;
}

/* Whether the runtime has a class of each name of the list (which ends
 * with 0); when one is missing, says missing and ends the runtime. */
static inline int QNHasClasses(const QNString* const* names, const char* missing) {
  for (; *names; ++names) {
    if (RuntimeLookupClass(*names)) continue;
    QNSay(missing);
    RuntimeExit();
    return 0;
  }
  return 1;
}

/* A handler of a window class of the application: the event's name and
 * the routine; a list of them ends with a row without a name. */
typedef struct {
  const char* event;
  void* handler;
} QNHandler;

/* Runs an application of one window, a subclass name of Window with the
 * handlers, that ends when the window closes (AutoQuit); says "loop ended"
 * once the loop has returned. */
static inline void QNRunOneWindow(const QNString* name, const QNHandler* handlers) {
  RuntimeRegisterAppObject(0);
  QNSetIntProperty(getAppObject(), "AutoQuit", 1);
  RuntimeClass* c = QNSubclass(RuntimeLookupClass(QN_STRING("Window")), name);
  for (; handlers->event; ++handlers) QNSetEventHandler(c, handlers->event, handlers->handler);
  void* w = RuntimeNewObject(c);
  WindowDefaultConstructor(w);
  RuntimeRun();
  lib_printf("loop ended\n");
  RuntimeUnlockObject(w);
  RuntimeExit();
}

#endif
