/*
 * Keeps the state of an MDIWindow as plain values in the object, with no native window behind
 * them. The constructor sets the defaults, and the position and visible accessors then read and
 * write those fields, answering 0 or doing nothing for a null object.
 */
#include "ui/windows/MDIWindow.h"

#include "objects/classes/DefinitionConverter.h"
#include "ui/windows/WindowObject.h"

namespace {

MDIWindowObject* Fields(RuntimeObject* window) {
  return reinterpret_cast<MDIWindowObject*>(window);
}

}  // namespace

RuntimeObject* MDIWindowNew() { return DefinitionNewInstance(MDIWindowClassDefinition()); }

extern "C" {

void MDIWindowConstructor(RuntimeObject* window) {
  MDIWindowObject* w = Fields(window);
  w->minWidth = w->minHeight = 64;
  w->maxWidth = w->maxHeight = 32000;
  w->visible = 1;
  w->bounds = QN::Rect{0, 0, 0, 0};
}

void MDIWindowDestructor(RuntimeObject*) {}

int32_t MDIWindowPosGetter(RuntimeObject* window, int32_t which) {
  return window ? WindowRectPart(Fields(window)->bounds, which) : 0;
}

// Only the rectangle is handed on, so the size limits play no part: a width of 10 is not raised to
// the minimum of 64.
void MDIWindowPosSetter(RuntimeObject* window, int32_t which, int32_t value) {
  if (!window) return;
  WindowSetRectPart(&Fields(window)->bounds, which, value);
}

stringStorage* MDIWindowTitleGetter(RuntimeObject*, int32_t) { return nullptr; }
void MDIWindowTitleSetter(RuntimeObject*, int32_t, stringStorage*) {}

int32_t MDIWindowVisibleGetter(RuntimeObject* window, int32_t) {
  return window ? Fields(window)->visible : 0;
}

// Any nonzero value is stored as 1, so 5 reads back as 1.
void MDIWindowVisibleSetter(RuntimeObject* window, int32_t, int32_t value) {
  if (window) Fields(window)->visible = value ? 1 : 0;
}

int32_t MDIWindowHandleGetter(RuntimeObject*, int32_t) { return 0; }
void MDIWindowMaximize(RuntimeObject*) {}
void MDIWindowMinimize(RuntimeObject*) {}
void MDIWindowRestore(RuntimeObject*) {}

}  // extern "C"
