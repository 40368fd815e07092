/* What sample applications with windows and controls declare: the window
 * entry points they call, and a control made with its bounds as compiled
 * code pours them in. */
#ifndef QN_TESTS_APPS_QNWINDOWS_H
#define QN_TESTS_APPS_QNWINDOWS_H

#include "QNRuntime.h"
#include "ui/controlbase/ControlFields.h"

void RuntimeRegisterAppObject(void* app);
void WindowDefaultConstructor(void* window);
void WindowAddControl(void* window, const QNString* name, void* control);
void RuntimeCloseWindow(void* window);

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

#endif
