// What the X server says of a window's keyboard focus, for the popup's
// drop-down list: while the list's grab holds the keyboard, GDK keeps the
// window's focus changes to itself, so the pane reads the X event.
#pragma once

enum FocusChange { kNoFocusChange, kFocusLeftWindow, kFocusInWindow };

// What an X event (GDK's GdkXEvent) of the window tells of the keyboard
// focus while a grab held the keyboard: that it left the window (for
// another window, or an ancestor), or that it is on the window or within
// it after a move.
FocusChange XFocusChangeWhileGrabbed(const void* xevent);
