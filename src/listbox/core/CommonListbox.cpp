// The list box core: construction, closing, bounds, and the column layout.
#include "listbox/core/CommonListbox.h"

#include <math.h>

#include "listbox/core/CommonListboxHeader.h"
#include "runtime/loop/MainLoopViews.h"

CommonListbox::CommonListbox(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds)
    : ContainerPane(parent, panelIndex, bounds) {
  for (int32_t& direction : mSortDirections) direction = 1;
  mColumns[0].actualWidth = bounds.right - bounds.left;
}

CommonListbox::~CommonListbox() {
  // Closing deletes the header; a list deleted without closing leaves no
  // nodes behind either (their buttons go with the list's children).
  CommonListboxFreeHeaderNodes(this);
}

void CommonListbox::Close() {
  CommonListboxDeleteHeader(this);
  ContainerPane::Close();
}

void CommonListbox::SetBounds(const QN::Rect& rect, bool redraw) {
  if (QN::EqualRect(&rect, &Bounds())) return;
  ContainerPane::SetBounds(rect, redraw);
  if (mTotalStarWeight > 0) {
    CommonListboxComputeColumnWidths(this);
    return;
  }
  // Pixel and percent columns keep their widths; their edges and the
  // header's buttons follow the row area.
  CommonListboxUpdateColumnWidths(this);
  if (mHasHeading) CommonListboxBuildHeader(this);
}

GTKCursor* CommonListbox::CursorAt(int32_t x, int32_t y) {
  return mHeaderCursor ? mHeaderCursor : ContainerPane::CursorAt(x, y);
}

bool CommonListbox::AdjustCursor(int32_t x, int32_t y) {
  if (CommonListboxHeader* first = FirstHeader()) {
    bool aboveRows = y < GetContentRect().top;
    bool listTracks = RuntimeGetTrackingView() == this;
    if ((HeaderTracking() || (aboveRows && !listTracks)) &&
        CommonListboxHeaderAdjustCursor(first, x, y))
      return true;
  }
  return ContainerPane::AdjustCursor(x, y);
}

void CommonListbox::SetColumnCount(int32_t count) {
  mColumnCount = count < 0 ? 0 : count > kListboxMaxColumns ? kListboxMaxColumns : count;
}

void CommonListbox::SetTotalStarWeight(double weight) {
  // Adding and taking away fractional weights leaves dust where no
  // asterisk column is left: that is no weight.
  mTotalStarWeight = fabs(weight) < 1e-9 ? 0.0 : weight;
}

void CommonListboxUpdateColumnWidths(CommonListbox* list) {
  if (list->ColumnCount() == 0) return;
  QN::Rect content = list->GetContentRect();
  int16_t x = (int16_t)(content.left - list->HScrollOffset());
  for (int32_t c = 0; c < kListboxMaxColumns; ++c) {
    CommonListboxColumn& column = list->Column(c);
    column.left = x;
    x = (int16_t)(x + column.actualWidth);
    column.right = x;
  }
}

int32_t CommonListboxColumnAt(CommonListbox* list, int32_t c) {
  return list->Column(c).actualWidth;
}

void CommonListboxSetMinWidth(CommonListbox* list, int32_t c, int32_t pixels) {
  list->Column(c).minWidth = pixels;
  list->Column(c).minStale = true;
}

void CommonListboxSetMaxWidth(CommonListbox* list, int32_t c, int32_t pixels) {
  list->Column(c).maxWidth = pixels;
  list->Column(c).maxStale = true;
}

void CommonListboxSetUserResizable(CommonListbox* list, bool resizable) {
  for (int32_t c = 0; c < kListboxMaxColumns; ++c) list->Column(c).userResizable = resizable;
}
