// The runtime's open windows, front first (index 0 is the frontmost).
// Windows keep it up to date as they open, activate, reorder and close.
#pragma once
#include <stdint.h>

class WindowPane;

enum {
  kWindowListInsert = 0,    // inserts the window at the front
  kWindowListToFront = 1,   // moves a listed window to the front
  kWindowListForward = 2,   // one place toward the front
  kWindowListBackward = 3,  // one place toward the back
  kWindowListRemove = 4,
};

int32_t WindowListCount();
WindowPane* WindowListAt(int32_t n);  // null out of range
WindowPane* WindowListFront();
// The front window, or null when the front window is the given one.
WindowPane* WindowListFrontOther(WindowPane* window);
void WindowListUpdate(WindowPane* window, int32_t operation);
