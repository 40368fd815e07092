/* What the applications of libQNControlKit's controls share: one white
 * window of their own class "KitWindow" that says where it was clicked,
 * the controls added to it, and an application that ends when the window
 * closes. */
#ifndef QN_TESTS_APPS_QNCONTROLKIT_H
#define QN_TESTS_APPS_QNCONTROLKIT_H

#include "QNWindows.h"

/* The window's Layout: its title, width x height, a white background,
 * visible. */
static inline void QNKitWindowLayout(void* self, const QNString* title, int32_t width,
                                     int32_t height) {
  windowTitleSetter(self, 0, title);
  QNSizeWindow(self, width, height);
  QNSetIntProperty(self, "HasBackColor", 1);
  QNSetIntProperty(self, "BackColor", 0xFFFFFF);
  QNSetIntProperty(self, "Visible", 1);
}

/* A new visible control of the class named className at left, top of
 * width x height, enabled or not, added to the window under name (the
 * caller's reference). */
static inline void* QNKitControl(void* window, const QNString* className, const QNString* name,
                                 int32_t left, int32_t top, int32_t width, int32_t height,
                                 int enabled) {
  RuntimeClass* c = RuntimeLookupClass(className);
  void* control = QNNewControl(c, left, top, width, height, 1);
  ((ControlObject*)control)->enabled = (uint8_t)enabled;
  WindowAddControl(window, name, control);
  return control;
}

/* What the window's MouseDown says first. */
static inline void QNKitSayMouseDown(int32_t x, int32_t y) {
  lib_printf("window: MouseDown at %d,%d\n", x, y);
  lib_fflush(0);
}

/* Starts the runtime and, when it has the Window class and each class of
 * needed (a list ending with 0), runs the window with the handlers given
 * to its end; else says that they are missing. */
static inline void QNRunKitWindow(const QNString* const* needed, void* layout, void* controls,
                                  void* open, void* mouseDown) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  const QNString* const window[] = {QN_STRING("Window"), 0};
  const char* missing = "the plug-in's controls or the Window class are missing";
  if (!QNHasClasses(window, missing) || !QNHasClasses(needed, missing)) return;
  const QNHandler handlers[] = {{"Layout", layout},
                                {"CreateControls", controls},
                                {"Open", open},
                                {"MouseDown", mouseDown},
                                {0, 0}};
  QNRunOneWindow(QN_STRING("KitWindow"), handlers);
}

#endif
