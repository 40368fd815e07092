// What the X server says of a window's keyboard focus, for the popup's
// drop-down list: while the list's grab holds the keyboard, GDK keeps the
// window's focus changes to itself, so the pane reads the X event.
#pragma once

// True for an X event (GDK's GdkXEvent) telling that the keyboard focus
// left the window for another window while a grab held the keyboard.
bool XEventLosesFocusWhileGrabbed(const void* xevent);
