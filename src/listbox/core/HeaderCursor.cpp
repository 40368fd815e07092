// The header's cursor: the resize cursors over a divider that can be
// dragged (both ways, only narrower at the maximum, only wider at the
// minimum), the default elsewhere. The list shows the chosen cursor at
// once, and keeps showing it while the pointer stays over it.
#include "listbox/core/CommonListbox.h"
#include "listbox/core/CommonListboxHeader.h"
#include "listbox/core/ColumnWidths.h"
#include "ui/gtk/GTKCursor.h"
#include "ui/subpane/WindowPane.h"
#include "ui/windows/WindowSignals.h"

namespace {

// One record of each resize cursor for the process.
GTKCursor* ResizeCursor(int32_t number) {
  static GTKCursor* cursors[3] = {nullptr, nullptr, nullptr};
  GTKCursor*& cursor = cursors[number - kHeaderCursorBoth];
  if (!cursor) cursor = GTKCursorNewStandard(number);
  return cursor;
}

}  // namespace

// The cursor is the list's own while the pointer is over it (CursorAt), as
// any pane's: the application's current cursor, which the windows show
// again after a drag, stays as it is.
void CommonListbox::SetHeaderCursor(GTKCursor* cursor) {
  if (cursor == mHeaderCursor) return;
  mHeaderCursor = cursor;
  WindowUpdateCursor(GetOwnerWindow(this));
}

bool CommonListboxHeaderAdjustCursor(CommonListboxHeader* node, int32_t x, int32_t y) {
  CommonListbox* list = node->Owner();
  CommonListboxHeader* first = list->FirstHeader();
  if (!first) {
    list->SetHeaderCursor(nullptr);
    return true;
  }
  bool dragging = list->HeaderTracking() && first->ResizeTarget();
  int32_t column;
  bool onDivider = false;
  if (dragging) {
    column = CommonListboxHeaderColumnOf(list, first->ResizeTarget());
  } else {
    CommonListboxHeader* hit = nullptr;
    column = CommonListboxHeaderHitTest(first, x, y, &hit, &onDivider);
    first->SetResizeTarget(nullptr);
  }
  GTKCursor* cursor = nullptr;
  if (column >= 0 && (onDivider || dragging)) {
    bool lastStarColumn = list->TotalStarWeight() != 0 && column == list->ColumnCount() - 1;
    if (!lastStarColumn) {
      int32_t width = list->Column(column).actualWidth;
      switch (CommonListboxConstrainColumnWidth(list, column, &width, x)) {
        case kWidthFree: cursor = ResizeCursor(kHeaderCursorBoth); break;
        case kWidthAtMaximum: cursor = ResizeCursor(kHeaderCursorAtMaximum); break;
        default: cursor = ResizeCursor(kHeaderCursorAtMinimum); break;
      }
    }
  }
  list->SetHeaderCursor(cursor);
  return true;
}
