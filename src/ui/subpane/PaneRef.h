// A reference to a pane that outlives it: every PaneRef naming a SubPane
// becomes null when that pane is destroyed. Code that must survive the
// death of a pane it remembers holds one instead of a bare pointer.
#pragma once

class SubPane;

class PaneRef {
 public:
  explicit PaneRef(SubPane* pane = nullptr);
  PaneRef(const PaneRef& other) : PaneRef(other.mPane) {}
  PaneRef& operator=(const PaneRef& other) {
    mPane = other.mPane;
    return *this;
  }
  PaneRef& operator=(SubPane* pane) {
    mPane = pane;
    return *this;
  }
  ~PaneRef();

  SubPane* Get() const { return mPane; }
  SubPane* operator->() const { return mPane; }
  explicit operator bool() const { return mPane != nullptr; }

  // Called by the SubPane destructor.
  static void ClearAll(SubPane* pane);

 private:
  PaneRef* mNext;
  SubPane* mPane;
};
