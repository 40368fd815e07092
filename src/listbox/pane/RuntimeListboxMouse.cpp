// The mouse on the list box: the application's MouseDown, MouseDrag and
// MouseUp, the header and the scroll bars, clicks on rows (folders'
// triangles, the start of a drag), and reordering rows by dragging them.
#include "listbox/core/CommonListboxHeader.h"
#include "listbox/pane/RuntimeListbox.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/drag/DragDrop.h"
#include "ui/drag/DragItem.h"
#include "ui/subpane/PaneCall.h"

namespace {

// Routes pointer events over the list to the application, the header, a scroll bar, a folder's
// triangle or a row drag. MouseDown offers the press to the application first, and
// mMouseDownClaimed then sends the later drag and release the same way; an unclaimed press goes to
// the base class, whose click handling calls RowClick. StartDrag records the selected rows in
// mDraggedRows and sets mDragReorder, DragOver keeps mDropRow and mDropDepth up to date through
// ComputeDrop, and NotifyDelegate turns them into a move. Handlers may close the list, so
// EventsHeld or the call's result is tested before going on.
enum : int32_t { kModShift = 0x200, kModControl = 0x1000 };

constexpr int32_t kIndent = 12;
constexpr int32_t kFolderContent = 20;
constexpr int32_t kTriangleBox = 12;

}  // namespace

// Subtracts column widths until the remainder falls inside one. With widths 50 and 80 and no
// scrolling, x = 61 gives distance 60, then 10, so column 1. A point past the last column gives
// ColumnCount(), which is not a valid index.
int32_t RuntimeListbox::ColumnAtRowX(int32_t x) {
  int32_t distance = x + HScrollOffset() - 1;
  int32_t c = 0;
  for (; c < ColumnCount(); ++c) {
    int32_t width = Column(c).actualWidth;
    if (width > distance) break;
    distance -= width;
  }
  return c;
}

// Takes a point relative to the list and adds Left() and Top() for the hit test. On false, *row
// and *column are left untouched.
bool RuntimeListbox::CellAtPoint(int32_t x, int32_t y, int32_t* row, int32_t* column) {
  int32_t r = -1, xInRow = 0, yInRow = 0;
  if (!NuListboxRowAt(this, x + Left(), y + Top(), &r, &xInRow, &yInRow)) return false;
  QN::Rect rows, visible;
  if (!NuListboxRowsRect(this, r, 1, &rows, &visible)) return false;
  *row = r;
  *column = ColumnAtRowX(xInRow);
  return true;
}

bool RuntimeListbox::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  // A claim left from an earlier press must not steer this one's drag and release.
  mMouseDownClaimed = false;
  if (auto handler = reinterpret_cast<ListboxPointHandler>(Handler(kListboxMouseDown))) {
    bool claimed = false;
    // MouseDown, MouseDrag and MouseUp get points that still include Left() and Top(), so these
    // are subtracted for the handler. After kDied no member may be touched, hence the immediate
    // return.
    switch (PaneCallApplication(this, [&] { claimed = handler(mOwnerObject, x - Left(), y - Top()); })) {
      case PaneCallResult::kRefused: return false;
      case PaneCallResult::kDied: return true;
      case PaneCallResult::kAlive: break;
    }
    mMouseDownClaimed = claimed;
    if (claimed) {
      RuntimeSetTrackingView(this);
      return true;
    }
  }
  return NuListbox::MouseDown(x, y, modifiers);
}

// The application's claim comes before header tracking, and the base class sees the drag only when
// neither holds. The first two cases return y unchanged.
int32_t RuntimeListbox::MouseDrag(int32_t x, int32_t y) {
  if (mMouseDownClaimed) {
    if (auto handler = reinterpret_cast<ListboxPointVoidHandler>(Handler(kListboxMouseDrag)))
      if (PaneCallApplication(this, [&] { handler(mOwnerObject, x - Left(), y - Top()); }) ==
          PaneCallResult::kDied)
        return y;
    return y;
  }
  if (HeaderTracking()) {
    CommonListboxHeaderMouseDrag(FirstHeader(), x, y);
    return y;
  }
  return NuListbox::MouseDrag(x, y);
}

void RuntimeListbox::MouseUp(int32_t x, int32_t y) {
  // The release ends the click's selection change: Change may close the
  // list.
  ListboxHold hold(this);
  if (EventsHeld()) return;
  // Both states are copied before anything is cleared or called, so the branch taken below depends
  // on the press and not on what a handler changes.
  bool claimed = mMouseDownClaimed, header = HeaderTracking();
  mMouseDownClaimed = false;
  if (claimed) {
    if (auto handler = reinterpret_cast<ListboxPointVoidHandler>(Handler(kListboxMouseUp)))
      if (PaneCallApplication(this, [&] { handler(mOwnerObject, x - Left(), y - Top()); }) ==
          PaneCallResult::kDied)
        return;
  } else if (header) {
    CommonListboxHeaderMouseUp(FirstHeader(), x, y);
  } else {
    NuListbox::MouseUp(x, y);
    if (EventsHeld()) return;
  }
  SetHeaderTracking(false);
}

// Here the point is relative to the list, unlike in MouseDown, so Left() and Top() are added.
// Leaving the header strip downwards counts as an exit for the header.
void RuntimeListbox::MouseMove(int32_t x, int32_t y) {
  if (!FirstHeader()) return;
  if (y <= kListboxHeaderHeight)
    CommonListboxHeaderMouseMove(FirstHeader(), x + Left(), y + Top());
  else
    CommonListboxHeaderMouseExit(FirstHeader());
}

void RuntimeListbox::MouseExit() {
  if (FirstHeader()) CommonListboxHeaderMouseExit(FirstHeader());
}

// Sorts a press by where it lies around the content rectangle: right of it is the vertical bar,
// below it the horizontal bar, above it the header. A press on a bar's strip ends here even if the
// bar is absent or not shown.
void RuntimeListbox::HeaderClick(int32_t x, int32_t y, int32_t modifiers) {
  QN::Rect content = GetContentRect();
  if (x >= content.right && y >= content.top && y < content.bottom) {
    if (Scroller* bar = VScrollBar())
      if (bar->Shown()) bar->MouseDown(x, y, modifiers);
    return;
  }
  if (y >= content.bottom && x >= content.left && x < content.right) {
    if (Scroller* bar = HScrollBar())
      if (bar->Shown()) bar->MouseDown(x, y, modifiers);
    return;
  }
  if (y < content.top) {
    if (FirstHeader()) CommonListboxHeaderMouseDown(FirstHeader(), x, y, modifiers);
    // Tracking starts only if this list is still the tracking view after the header has handled
    // the press; MouseDrag and MouseUp then go to the header.
    if (RuntimeGetTrackingView() == this) SetHeaderTracking(true);
    return;
  }
  // Reached, for example, by the corner below and to the right of the content, which belongs to
  // neither bar.
  SetHeaderTracking(false);
  SubPane::MouseDown(x, y, modifiers);
}

// Here y counts from the row's top while x counts from the list's left edge, so each gets a
// different offset. Returns true only if the point hit the triangle's box, whether or not the row
// then changed state.
bool RuntimeListbox::DisclosureClick(int32_t row, int32_t x, int32_t y) {
  RowEntry* entry = RowEntryAt(row);
  if (!entry || !entry->IsFolder()) return false;
  QN::Rect rows, visible;
  if (!NuListboxRowsRect(this, row, 1, &rows, &visible)) return false;
  int32_t px = x + Left(), py = y + rows.top;
  // At depth 2 the box starts 12 * 2 + 4 = 28 pixels right of the column's left edge and covers 28
  // to 39. In a row 20 pixels high it is centred at 4 to 15.
  int32_t left = Column(0).left + kIndent * entry->depth + 4;
  int32_t top = rows.top + (rows.bottom - rows.top - kTriangleBox) / 2;
  if (px < left || px >= left + kTriangleBox || py < top || py >= top + kTriangleBox) return false;
  if (entry->folder == kRowExpanded)
    CollapseRow(row);
  else
    ExpandRow(row);
  return true;
}

// Called from the engine's click, which holds the list: after each call
// that may reach the application a closed list takes the click.
bool RuntimeListbox::RowClick(int32_t row, int32_t x, int32_t y, int32_t modifiers) {
  // The edit ends as the focus leaves it (CellAction, CellLostFocus).
  if (mEditRow >= 0) WindowClearKeyboardFocus();
  if (EventsHeld()) return true;
  // The cell's own rule comes before triangles and drags, and may itself reach the application, so
  // the hold is tested even when it returns false.
  if (CellClickRule(row, ColumnAtRowX(x), x, y) || EventsHeld()) return true;
  if (Bound()) return false;
  if (mHierarchical && DisclosureClick(row, x, y)) return true;
  // With Shift or Control down no drag starts, and the click goes back to the caller as not taken.
  if ((EnableDrag() || EnableDragReorder()) && !(modifiers & (kModShift | kModControl)))
    return StartDrag(row, modifiers);
  return false;
}

// Dragging rows

bool RuntimeListbox::StartDrag(int32_t row, int32_t) {
  SetCaret(-1);
  // A drag from an unselected row selects that row alone; one from a selected row keeps the whole
  // selection. The nesting count is raised only around this change, and a completed drag calls
  // NotifySelectionChanged at the end.
  if (!NuListboxRowIsSelected(this, row)) {
    SetSelectionChangeNesting(SelectionChangeNesting() + 1);
    NuListboxSelectOnlyRow(this, row, true);
    SetSelectionChangeNesting(SelectionChangeNesting() - 1);
  }
  bool stillDown = StillDownAfterDelay();
  if (EventsHeld()) return true;
  // Released before the delay ran out: this is a plain click, so the caret goes to the row and
  // false lets the caller carry on.
  if (!stillDown) {
    if (NuListboxRowIsSelected(this, row)) SetCaret(row);
    return false;
  }
  if (EnableDragReorder()) {
    // No row is -1, so the first DragOver finds a new target and repaints. The list of rows must
    // be in ascending order, because MoveDraggedRows corrects each index by the rows already
    // removed.
    mDropRow = -1;
    delete mDraggedRows;
    mDraggedRows = new std::vector<int32_t>();
    for (int32_t r = -1; NuListboxNextSelectedRow(this, &r);) mDraggedRows->push_back(r);
    mDragReorder = true;
  }
  QN::Rect rows = {0, 0, 0, 0}, visible = {0, 0, 0, 0};
  // The drag item gets an empty rectangle when only reordering is enabled or the row has no
  // rectangle.
  if (!EnableDrag() || !NuListboxRowsRect(this, row, 1, &rows, &visible))
    visible = QN::Rect{0, 0, 0, 0};
  RuntimeObject* drag = DragItemNewUnowned(visible.left, visible.top, visible.right - visible.left,
                                           visible.bottom - visible.top);
  if (drag) DragItemFields(drag)->dragReorder = EnableDragReorder() ? 1 : 0;
  bool drags = FireDragRow(drag, row);
  // Reordering runs the drag even if the application's DragRow handler returned false.
  if (!EventsHeld() && (drags || EnableDragReorder()) && drag) DragItemDrag(drag);
  if (EventsHeld()) {
    if (drag) RuntimeUnlockObject(drag);
    return true;
  }
  // The reorder state must go before later drags, or DragOver and NotifyDelegate would treat them
  // as reorders.
  if (mDragReorder) {
    delete mDraggedRows;
    mDraggedRows = nullptr;
    mDragReorder = false;
  }
  if (drag) RuntimeUnlockObject(drag);
  InvalidateCells(-1, -1);
  EndRowDrag(ClickTime());
  NotifySelectionChanged();
  return true;
}

void RuntimeListbox::ComputeDrop(int32_t x, int32_t y, int32_t* dropRow, int32_t* dropDepth) {
  int32_t r = -1, xInRow = x, yInRow = 0;
  // A point that hits no row drops after the last one.
  int32_t row = RowCount();
  QN::Rect content = GetContentRect();
  if (y + Top() < content.top) {
    row = NuListboxTopRow(this) < RowCount() ? NuListboxTopRow(this) : RowCount();
  } else if (NuListboxRowAt(this, x + Left(), y + Top(), &r, &xInRow, &yInRow)) {
    // In a row 20 pixels high, yInRow 9 drops before the row and 12 after it.
    row = yInRow >= RowHeight(r) / 2 ? r + 1 : r;
  }
  // The depth may run from that of the row now at the drop position to that of the row above, or
  // one deeper if that is a folder.
  int32_t greatest = 0, least = 0;
  if (row > 0) {
    RowEntry* above = RowEntryAt(row - 1);
    if (above) greatest = above->depth + (above->IsFolder() ? 1 : 0);
  }
  if (row < RowCount())
    if (RowEntry* at = RowEntryAt(row)) least = at->depth;
  int32_t depth = least;
  if (greatest > least) {
    // The indentation relative to the row's left, as the hit test gives x.
    int32_t base = Column(0).left - Left();
    auto indent = [&](int32_t d) { return base + (mHierarchical ? kIndent * d + kFolderContent : 4); };
    int32_t step = (indent(greatest) - indent(least)) / (greatest - least);
    if (step > 0) {
      // Rounds to the nearest indent. With base 0, least 0 and greatest 2, step is 12 and
      // indent(0) is 20, so xInRow 35 gives (15 + 6) / 12 = 1. In a flat list all indents are
      // equal, step is 0 and the least depth stands.
      depth = least + ((xInRow - indent(least)) + step / 2) / step;
      if (depth < least) depth = least;
      if (depth > greatest) depth = greatest;
    }
  }
  *dropRow = row;
  *dropDepth = depth;
}

SubPane* RuntimeListbox::FindDropTarget(int32_t x, int32_t y) {
  if (mDragReorder) return this;
  return NuListbox::FindDropTarget(x, y);
}

bool RuntimeListbox::DragOver(int32_t x, int32_t y, RuntimeObject* dragItem) {
  if (mDragReorder) {
    // Near the top or bottom edge each call scrolls by one row, within the bar's range; the band
    // grows to cover the header or the horizontal bar.
    int32_t top = HasHeading() ? kListboxHeaderHeight : 5;
    int32_t bottom = HScrollBar() && HasVisibleHScrollBar() ? ScrollBarWidth() : 5;
    if (Scroller* bar = VScrollBar()) {
      int32_t value = bar->GetValue();
      if (y < top && value > 0)
        bar->SetValue(value - 1);
      else if (y >= Height() - bottom && value < bar->GetMaximum())
        bar->SetValue(value + 1);
    }
    int32_t row = -1, depth = 0;
    ComputeDrop(x, y, &row, &depth);
    // The rows are repainted only when the target changes, which removes the old marker; the
    // marker itself is drawn on every call.
    if (row != mDropRow || depth != mDropDepth) {
      mDropRow = row;
      mDropDepth = depth;
      InvalidateCells(-1, -1);
    }
    DrawDropMarker();
  }
  return NuListbox::DragOver(x, y, dragItem);
}

void RuntimeListbox::DragExit(RuntimeObject* dragItem) {
  if (mDragReorder) InvalidateCells(-1, -1);
  NuListbox::DragExit(dragItem);
}

void RuntimeListbox::NotifyDelegate(int32_t what, int32_t value) {
  if (!mDragReorder || !mDraggedRows || !CurrentDragItem()) {
    NuListbox::NotifyDelegate(what, value);
    return;
  }
  const std::vector<int32_t>& dragged = *mDraggedRows;
  auto isDragged = [&](int32_t r) {
    for (int32_t d : dragged)
      if (d == r) return true;
    return false;
  };
  // Between two adjacent dragged rows the drop would change nothing, so no one is told.
  if (isDragged(mDropRow) && isDragged(mDropRow - 1)) return;
  int32_t parent = -1;
  // The new parent is the nearest row above the drop with a smaller depth; -1 means top level.
  for (int32_t r = mDropRow - 1; r >= 0; --r)
    if (RowDepth(r) < mDropDepth) {
      parent = r;
      break;
    }
  int32_t newPosition = mDropRow, parentRow = parent;
  // Both indices are given as if the dragged rows were already gone. Dragging rows 1 and 3 to 5
  // under parent 2 gives position 3 and parent 1.
  for (int32_t d : dragged) {
    if (parent >= 0 && d < parent) parentRow--;
    if (d < mDropRow) newPosition--;
  }
  ListboxHold hold(this);
  bool taken = FireDragReorderRows(newPosition, parentRow);
  if (EventsHeld()) return;
  // The list moves the rows itself only if it is flat and the handler did not take the drop.
  if (!taken && !mHierarchical && mDropRow >= 0) MoveDraggedRows();
  NuListbox::NotifyDelegate(what, value);
}

void RuntimeListbox::MoveDraggedRows() {
  if (!mDraggedRows) return;
  // Selection goes by index, so it is cleared before the records move and set again at their new
  // places.
  NuListboxSelectOnlyRow(this, -1, false);
  std::vector<RowEntry*> taken;
  int32_t at = mDropRow;
  for (int32_t d : *mDraggedRows) {
    // Each removal shifts later rows up by one: for rows 1 and 3 the indices are 1 and then 2.
    // Dropping at 5 in A B C D E lowers at to 3, giving A C E B D.
    int32_t index = d - (int32_t)taken.size();
    RowEntry* entry = RowEntryAt(index);
    if (!entry) continue;
    taken.push_back(entry);
    DynamicArrayRemoveAt(&mRows, index);
    if (d < mDropRow) at--;
  }
  if (at < 0) at = 0;
  if (at > DynamicArrayCount(&mRows)) at = DynamicArrayCount(&mRows);
  for (size_t i = 0; i < taken.size(); ++i)
    DynamicArrayInsertAt(&mRows, at + (int32_t)i, reinterpret_cast<int32_t>(taken[i]));
  for (size_t i = 0; i < taken.size(); ++i) NuListboxSetRowSelected(this, at + (int32_t)i, true);
  SetCaret(at);
  InvalidateCells(-1, -1);
}
