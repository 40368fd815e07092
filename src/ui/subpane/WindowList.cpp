/*
 * Holds the open windows as bare pointers in one vector, which WindowListUpdate changes and the
 * lookups read afresh on each call, so an index is good only until the next update.
 */
#include "ui/subpane/WindowList.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<WindowPane*>& Windows() {
  static std::vector<WindowPane*> windows;
  return windows;
}

}  // namespace

int32_t WindowListCount() { return (int32_t)Windows().size(); }

WindowPane* WindowListAt(int32_t n) {
  return n >= 0 && n < WindowListCount() ? Windows()[n] : nullptr;
}

WindowPane* WindowListFront() { return WindowListAt(0); }

WindowPane* WindowListFrontOther(WindowPane* window) {
  WindowPane* front = WindowListFront();
  return front == window ? nullptr : front;
}

void WindowListUpdate(WindowPane* window, int32_t operation) {
  std::vector<WindowPane*>& list = Windows();
  auto at = std::find(list.begin(), list.end(), window);
  bool listed = at != list.end();
  switch (operation) {
    case kWindowListInsert:
      list.insert(list.begin(), window);
      break;
    case kWindowListToFront:
      // The windows ahead of it each drop one place and keep their order: A B C with C becomes C A
      // B.
      if (listed) std::rotate(list.begin(), at, at + 1);
      break;
    case kWindowListForward:
      if (listed && at != list.begin()) std::iter_swap(at, at - 1);
      break;
    case kWindowListBackward:
      if (listed && at + 1 != list.end()) std::iter_swap(at, at + 1);
      break;
    case kWindowListRemove:
      // Takes out one entry; an insert does not check for duplicates, so ~WindowPane repeats this
      // until the count stops falling.
      if (listed) list.erase(at);
      break;
    default:
      break;
  }
}
