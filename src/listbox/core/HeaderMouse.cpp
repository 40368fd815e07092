// The mouse in a list box header: hit testing the buttons and dividers,
// presses, hover, and dragging a divider to resize a column.
#include "listbox/core/CommonListbox.h"
#include "listbox/core/CommonListboxHeader.h"
#include "listbox/core/ColumnWidths.h"
#include "listbox/core/WidthExpression.h"
#include "runtime/loop/MainLoopViews.h"

namespace {

// How far from a divider, on either side, the pointer is on it.
constexpr int32_t kDividerReach = 3;

bool Holds(BevelButton* button, int32_t x, int32_t y) {
  QN::Point p = {y, x};
  return button && QN::PtInRect(p, &button->Bounds());
}

// Every column's heading but keep shows no hover.
void ClearHover(CommonListboxHeader* first, BevelButton* keep) {
  for (CommonListboxHeader* node = first; node; node = node->Next()) {
    BevelButton* button = node->Button();
    if (button && button != keep && button->Hover()) button->MouseExit();
  }
}

}  // namespace

int32_t CommonListboxHeaderHitTest(CommonListboxHeader* first, int32_t x, int32_t y,
                                   CommonListboxHeader** nodeOut, bool* onResizableDivider) {
  *nodeOut = nullptr;
  *onResizableDivider = false;
  if (!first) return -1;
  CommonListbox* list = first->Owner();
  int32_t n = 0;
  for (CommonListboxHeader* node = first; node; node = node->Next()) {
    if (node->IsFiller()) continue;
    BevelButton* button = node->Button();
    CommonListboxHeader* next = node->Next();
    BevelButton* nextButton = next ? next->Button() : nullptr;
    if (button && nextButton && button->Bounds().right - kDividerReach <= x &&
        x < nextButton->Bounds().left + kDividerReach) {
      // On the divider right of column n. Columns of no width right of it
      // share the divider: the last that may be dragged takes it, so that
      // it can be pulled open again.
      int32_t column = n;
      CommonListboxHeader* hit = node;
      if (WidthExpressionKind(list->Column(n).widthExpression) != kWidthAsterisk) {
        int32_t m = n;
        for (CommonListboxHeader* after = next; after && !after->IsFiller(); after = after->Next()) {
          ++m;
          if (m >= list->ColumnCount() || list->Column(m).actualWidth > 0) break;
          if (list->Column(m).userResizable) {
            column = m;
            hit = after;
          }
        }
      }
      *nodeOut = hit;
      *onResizableDivider = list->Column(column).userResizable;
      return column;
    }
    if (Holds(button, x, y)) {
      *nodeOut = node;
      return n;
    }
    ++n;
  }
  return -1;
}

bool CommonListboxHeaderMouseDown(CommonListboxHeader* first, int32_t x, int32_t y,
                                  int32_t modifiers) {
  if (!first) return false;
  CommonListbox* list = first->Owner();
  first->SetResizeTarget(nullptr);
  CommonListboxHeader* node = nullptr;
  bool onDivider = false;
  if (CommonListboxHeaderHitTest(first, x, y, &node, &onDivider) < 0 || !node) return false;
  if (onDivider) {
    // The drag follows the pointer from where it took the divider: a press
    // that does not move leaves the width as it was.
    BevelButton* button = node->Button();
    first->SetGrabOffset(button ? x - button->Bounds().right : 0);
    first->SetResizeTarget(node);
    list->SetHeaderTracking(true);
    RuntimeSetTrackingView(list);
    return true;
  }
  BevelButton* button = node->Button();
  return button && button->MouseDown(x, y, modifiers);
}

void CommonListboxHeaderMouseDrag(CommonListboxHeader* first, int32_t x, int32_t y) {
  if (!first) return;
  CommonListbox* list = first->Owner();
  CommonListboxHeader* target = first->ResizeTarget();
  int32_t column = target ? CommonListboxHeaderColumnOf(list, target) : -1;
  BevelButton* button = target ? target->Button() : nullptr;
  if (column < 0 || !button) return;
  int32_t actual = list->Column(column).actualWidth;
  int32_t width = actual - (button->Bounds().right - (x - first->GrabOffset()));
  CommonListboxConstrainColumnWidth(list, column, &width, x);
  if (width != actual) CommonListboxSetActualWidth(list, column, width);
  // Setting the width may rebuild the header: start from the list again.
  if (CommonListboxHeader* now = list->FirstHeader()) CommonListboxHeaderAdjustCursor(now, x, y);
}

void CommonListboxHeaderMouseUp(CommonListboxHeader* first, int32_t x, int32_t y) {
  if (!first) return;
  CommonListbox* list = first->Owner();
  list->SetHeaderTracking(false);
  first->SetResizeTarget(nullptr);
  first->SetGrabOffset(0);
  CommonListboxHeaderAdjustCursor(first, x, y);
}

void CommonListboxHeaderMouseMove(CommonListboxHeader* first, int32_t x, int32_t y) {
  if (!first) return;
  CommonListbox* list = first->Owner();
  if (list->HeaderTracking() && first->ResizeTarget()) return;
  CommonListboxHeader* node = nullptr;
  bool onDivider = false;
  int32_t column = CommonListboxHeaderHitTest(first, x, y, &node, &onDivider);
  BevelButton* button = node ? node->Button() : nullptr;
  if (column < 0 || onDivider || !button) {
    ClearHover(first, nullptr);
  } else {
    ClearHover(first, button);
    button->MouseMove(x - button->Left(), y - button->Top());
  }
  // The button's report may have rebuilt the header.
  if (CommonListboxHeader* now = list->FirstHeader()) CommonListboxHeaderAdjustCursor(now, x, y);
}

void CommonListboxHeaderMouseExit(CommonListboxHeader* first) {
  if (!first) return;
  ClearHover(first, nullptr);
  CommonListboxHeaderAdjustCursor(first, -1, -1);
}
