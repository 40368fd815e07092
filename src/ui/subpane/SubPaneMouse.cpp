// SubPane: mouse routing to the child under the pointer, the cursor, and
// the drop types a pane accepts (taking them on is done with the drops,
// ui/drag/DragDrop.cpp).
#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include "pane/PaneDelegate.h"
#include "ui/gtk/GTKCursor.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/SubPane.h"
#include "ui/subpane/WindowPane.h"

namespace {

// The child's bounds as its delegate wants them hit-tested.
QN::Rect AdjustedBounds(SubPane* child) {
  QN::Rect r = child->Bounds();
  if (PaneDelegate* delegate = child->Delegate()) delegate->AdjustRect(child, &r);
  return r;
}

bool Holds(const QN::Rect& r, int32_t x, int32_t y) {
  QN::Point p = {y, x};
  return QN::PtInRect(p, &r);
}

}  // namespace

// The walks below go over a copy of the children, and the application's
// handler called for one child may close another: a child that is no
// longer among the children is passed over (it may be gone).
bool SubPane::ShownChildHolds(SubPane* child, int32_t x, int32_t y) {
  return HasDescendant(child, false) && child->Shown() && Holds(AdjustedBounds(child), x, y);
}

bool SubPane::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  SubPane* target = MouseTarget();
  return target && target != this && target->MouseDown(x, y, modifiers);
}

bool SubPane::MouseWheel(int32_t x, int32_t y, int32_t delta) {
  SubPane* target = MouseTarget();
  return target && target != this && target->MouseWheel(x, y, delta);
}

SubPane* SubPane::ShownChildAt(int32_t x, int32_t y) {
  for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
    if (ShownChildHolds(*it, x, y)) return *it;
  return nullptr;
}

bool SubPane::ContextClick(int32_t x, int32_t y, int32_t modifiers) {
  std::vector<SubPane*> children = mChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (ShownChildHolds(*it, x, y) && (*it)->ContextClick(x, y, modifiers)) return true;
  return false;
}

void SubPane::MouseMove(int32_t x, int32_t y) {
  if (!IsWindow()) {
    x += Left();
    y += Top();
  }
  std::vector<SubPane*> children = mChildren;
  // Every exit goes out before any enter.
  for (SubPane* child : children) {
    if (!HasDescendant(child, false) || !child->MouseInside()) continue;
    if (!ShownChildHolds(child, x, y)) {
      child->SetMouseInside(false);
      child->MouseExit();
    }
  }
  for (SubPane* child : children) {
    if (!HasDescendant(child, false) || !child->Shown()) continue;
    QN::Rect r = AdjustedBounds(child);
    if (!Holds(r, x, y)) continue;
    if (!child->MouseInside()) {
      child->SetMouseInside(true);
      child->MouseEnter();
      if (!HasDescendant(child, false)) continue;
    }
    child->MouseMove(x - r.left, y - r.top);
  }
}

bool SubPane::AdjustCursor(int32_t x, int32_t y) {
  std::vector<SubPane*> children = mChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (ShownChildHolds(*it, x, y) && (*it)->AdjustCursor(x, y)) return true;
  if (!mCursor) return false;
  GTKCursorSetCurrent(mCursor);
  return true;
}

void SubPane::SetCursor(SubPane* pane, GTKCursor* cursor) {
  // Takes effect at the next AdjustCursor.
  pane->mCursor = cursor;
}

// A tracking pane whose events are held hears no drag.
bool SubPane::MouseButtonHeld(int32_t* horizontal, int32_t* vertical) {
  if (EventsHeld() || !PaneIsMouseDown(this)) return false;
  QN::Point where;
  PaneMouseLocation(this, &where);
  *horizontal = where.h;
  *vertical = where.v;
  return true;
}

bool SubPane::StillDownAfterDelay() {
  uint32_t deadline = QN::TickCount() + 30;
  QN::Point start;
  PaneMouseLocation(this, &start);
  while (QN::TickCount() < deadline && PaneIsMouseDown(this)) {
    QN::Point now;
    PaneMouseLocation(this, &now);
    if (now.h != start.h || now.v != start.v) break;
    gtk_main_iteration_do(FALSE);
  }
  return PaneIsMouseDown(this);
}

// Drops

bool SubPane::AddDropType(const string& type) {
  if (AcceptsDropType(this, type)) return false;
  mDropTypes.insert(mDropTypes.begin(), type);
  return true;
}

bool SubPane::AddFileDropType(const string& type) {
  for (const string& known : mFileDropTypes)
    if (known.Compare(type) == 0) return false;
  mFileDropTypes.insert(mFileDropTypes.begin(), type);
  return true;
}

bool SubPane::AcceptsDropType(SubPane* pane, const string& type) {
  for (const string& known : pane->mDropTypes)
    if (known.Compare(type) == 0) return true;
  return false;
}

SubPane* SubPane::FindDropTarget(int32_t x, int32_t y) {
  std::vector<SubPane*> children = mChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    SubPane* child = *it;
    if (child->GetParent() != this || !child->Shown() || !Holds(child->Bounds(), x, y)) continue;
    if (SubPane* target = child->FindDropTarget(x, y)) return target;
  }
  return HasDropTypes() ? this : nullptr;
}
