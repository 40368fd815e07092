// Fixtures shared by the pane tests (the pane base and the SubPane tree
// without a display, panes with real widgets on one): rectangles written
// edge by edge, the log of what the panes of a test were asked, and fake
// controls with lock flags for the layout.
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

// Lock flags of fake controls, by control pointer.
inline std::map<RuntimeObject*, uint32_t>& ControlLocks() {
  static std::map<RuntimeObject*, uint32_t> locks;
  return locks;
}

// A fake control with those lock flags: a pointer of its own that is never
// read, for SetRunControl. The tests register ControlLockFlags and
// IgnoreControlBounds as the panes' view of their controls
// (RegisterPaneControlFields).
inline RuntimeObject* FakeControl(uint32_t lockFlags) {
  RuntimeObject* control = reinterpret_cast<RuntimeObject*>(0x1000 + 16 * ControlLocks().size());
  ControlLocks()[control] = lockFlags;
  return control;
}
inline uint32_t ControlLockFlags(RuntimeObject* control) { return ControlLocks()[control]; }
inline void IgnoreControlBounds(RuntimeObject*, const QN::Rect&) {}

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
