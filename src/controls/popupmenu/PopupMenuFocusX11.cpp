// Xlib's names stay in this file: they clash with the runtime's own.
#include <X11/Xlib.h>

#include "controls/popupmenu/PopupMenuFocusX11.h"

// Out with Inferior: the focus moved within the window; Pointer: the
// pointer moved while the focus follows it from the root, which takes no
// window's focus. In with any detail but Pointer: the focus is on the
// window or one of its descendants now.
FocusChange XFocusChangeWhileGrabbed(const void* xevent) {
  const XEvent* event = static_cast<const XEvent*>(xevent);
  if ((event->type != FocusOut && event->type != FocusIn) ||
      event->xfocus.mode != NotifyWhileGrabbed || event->xfocus.detail == NotifyPointer)
    return kNoFocusChange;
  if (event->type == FocusIn) return kFocusInWindow;
  return event->xfocus.detail == NotifyInferior ? kNoFocusChange : kFocusLeftWindow;
}
