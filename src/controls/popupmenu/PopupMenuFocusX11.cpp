// Xlib's names stay in this file: they clash with the runtime's own.
#include <X11/Xlib.h>

#include "controls/popupmenu/PopupMenuFocusX11.h"

// Inferior: the focus moved within the window; Pointer: the pointer moved
// while the focus follows it from the root, which takes no window's focus.
bool XEventLosesFocusWhileGrabbed(const void* xevent) {
  const XEvent* event = static_cast<const XEvent*>(xevent);
  return event->type == FocusOut && event->xfocus.mode == NotifyWhileGrabbed &&
         event->xfocus.detail != NotifyInferior && event->xfocus.detail != NotifyPointer;
}
