// Fixtures shared by the pane tests (the pane base and the SubPane tree
// without a display, panes with real widgets on one): rectangles written
// edge by edge, and the log of what the panes of a test were asked
// (controls with lock flags for the layout: LockedControls.h).
#pragma once
#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "objects/core/ObjectRecords.h"
#include "support/memory/Toolbox.h"

// A rectangle from its left, top, right and bottom edges.
inline QN::Rect R(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  QN::Rect r;
  QN::SetRect(&r, left, top, right, bottom);
  return r;
}

// The edges of a rectangle as "left,top,right,bottom", for comparisons that
// show both sides.
inline std::string Edges(const QN::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// What the panes and hooks of a test did, in order; a test clears it first.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// The panes a test makes inside a window pane of its own on the stack: a
// deleted pane leaves its children, so the window going does not take them
// along. Declared after the window pane, this deletes them first, the last
// made first (children before their parents): pane = owned(new ...).
class OwnedPanes {
 public:
  OwnedPanes() = default;
  OwnedPanes(const OwnedPanes&) = delete;
  OwnedPanes& operator=(const OwnedPanes&) = delete;
  ~OwnedPanes() {
    for (auto it = mDeletes.rbegin(); it != mDeletes.rend(); ++it) (*it)();
  }
  template <typename P>
  P* operator()(P* pane) {
    mDeletes.push_back([pane] { delete pane; });
    return pane;
  }

 private:
  std::vector<std::function<void()>> mDeletes;
};
