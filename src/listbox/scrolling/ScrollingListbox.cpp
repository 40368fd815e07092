// The scrolling list box: rectangles, the default row height and the
// scroll bars.
#include "listbox/scrolling/ScrollingListbox.h"

#include <gtk/gtk.h>

#include "graphics/port/Graphics.h"
#include "ui/controlbase/ControlForWindow.h"

// Lays out the list inside its bounds and keeps the scroll bars' ranges in step with its rows and
// columns. The content, header and bar rectangles are computed afresh from Bounds(), the insets
// and whichever bars are visible, while the row height is measured once and cached. Each bar
// narrows the room left for the other, so creating either updates both. Vertical values count rows
// and horizontal ones pixels.
ScrollingListbox::ScrollingListbox(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds)
    : CommonListbox(parent, panelIndex, bounds) {
  CommonListboxUpdateColumnWidths(this);
}

int32_t ScrollingListbox::TotalColumnWidth() {
  int32_t total = 0;
  for (int32_t c = 0; c < ColumnCount(); ++c) total += Column(c).actualWidth;
  return total;
}

// Measures the text height once and keeps it, even if no graphics could be had and the height is
// 0; clearing mRowHeightKnown forces a new measurement.
int32_t ScrollingListbox::MeasuredRowHeight() {
  if (!mRowHeightKnown) {
    int32_t height = 0;
    if (Graphics* port = GraphicsNewForPane(this)) {
      port->SetTextSize(TextSize());
      height = port->TextHeight();
      DisposeGraphics(port);
    }
    mRowHeight = height;
    mRowHeightKnown = true;
  }
  return mRowHeight;
}

int32_t ScrollingListbox::RowHeight(int32_t) { return MeasuredRowHeight(); }

// Never returns 0 or less while the fallback is positive, because VisibleRowCount divides by it.
int32_t ScrollingListbox::CountingRowHeight() {
  int32_t height = RowHeight(-1);
  return height > 0 ? height : kListboxFallbackRowHeight;
}

void ScrollingListbox::InsetListRect(QN::Rect* r, bool borders, bool header) {
  if (borders) {
    r->top = (int16_t)(r->top + InsetTop());
    r->left = (int16_t)(r->left + InsetLeft());
    r->bottom = (int16_t)(r->bottom - InsetBottom());
    r->right = (int16_t)(r->right - InsetRight());
  }
  // Takes off the same height as GetHeaderRect, so the rows begin exactly where the header ends.
  // The casts are needed because the rectangle's fields are 16-bit.
  if (header && HasHeading()) r->top = (int16_t)(r->top + kListboxHeaderHeight - 1);
}

QN::Rect ScrollingListbox::GetContentRect() {
  QN::Rect r = Bounds();
  InsetListRect(&r, true, true);
  // Two more pixels than the bar's width are kept free between it and the rows.
  if (HasVisibleHScrollBar()) r.bottom = (int16_t)(r.bottom - (mBarWidth + 2));
  if (HasVisibleVScrollBar()) r.right = (int16_t)(r.right - (mBarWidth + 2));
  return r;
}

QN::Rect ScrollingListbox::GetHeaderRect() {
  QN::Rect r = {0, 0, 0, 0};
  if (!HasHeading()) return r;
  r = Bounds();
  r.top = (int16_t)(r.top + InsetTop());
  r.left = (int16_t)(r.left + InsetLeft());
  r.right = (int16_t)(r.right - InsetRight());
  r.bottom = (int16_t)(r.top + kListboxHeaderHeight - 1);
  if (HasVisibleVScrollBar()) r.right = (int16_t)(r.right - (mBarWidth + 2));
  return r;
}

// Both bars sit on the outer bounds, without the insets. Each stops short of the other when that
// one is visible, so they do not overlap in the corner.
QN::Rect ScrollingListbox::VBarRect() {
  QN::Rect r = Bounds();
  r.left = (int16_t)(r.right - mBarWidth);
  if (HasVisibleHScrollBar()) r.bottom = (int16_t)(r.bottom - (mBarWidth + 2));
  return r;
}

QN::Rect ScrollingListbox::HBarRect() {
  QN::Rect r = Bounds();
  r.top = (int16_t)(r.bottom - mBarWidth);
  if (HasVisibleVScrollBar()) r.right = (int16_t)(r.right - (mBarWidth + 2));
  return r;
}

int32_t ScrollingListbox::VisibleRowCount() {
  QN::Rect r = Bounds();
  InsetListRect(&r, true, true);
  if (HasVisibleHScrollBar()) r.bottom = (int16_t)(r.bottom - mBarWidth);
  // Only whole rows count: 110 pixels at 20 a row give 5. A list too small for its header gives 0,
  // not a negative number.
  int32_t rows = (r.bottom - r.top) / CountingRowHeight();
  return rows > 0 ? rows : 0;
}

namespace {

// A list's bars are parts of the list, closed with it; they never take the
// keyboard focus, and they follow the list's enabled state.
void PrepareBar(Scroller* bar, bool enabled) {
  bar->SetPartOfParent();
  if (GtkWidget* widget = bar->GetWidget()) GTK_WIDGET_UNSET_FLAGS(widget, GTK_CAN_FOCUS);
  bar->SetEnabled(enabled, false);
}

}  // namespace

void ScrollingListbox::CreateVScrollBar() {
  // The wish is recorded even if creation fails.
  mWantsVBar = true;
  if (mVBar) return;
  mVBar = ScrollerNewVertical(this, this, PanelIndex(), VBarRect(), true, false);
  if (mVBar) PrepareBar(mVBar, Enabled());
  UpdateVScrollBar();
  UpdateHScrollBar();
}

void ScrollingListbox::CreateHScrollBar() {
  mWantsHBar = true;
  if (!mHBar) {
    mHBar = ScrollerNewHorizontal(this, this, PanelIndex(), HBarRect(), true, false);
    if (mHBar) {
      PrepareBar(mHBar, Enabled());
      mHBar->SetLineStep(16);
    }
  }
  UpdateHScrollBar();
  UpdateVScrollBar();
}

void ScrollingListbox::DestroyVScrollBar() {
  mWantsVBar = false;
  if (mVBar) {
    Scroller* bar = mVBar;
    // The member is cleared and the delegate dropped before Close, so nothing that runs during
    // closing reaches the dying bar through the list, or the list through the bar.
    mVBar = nullptr;
    bar->ForgetDelegate();
    bar->Close();
  }
  // Without the vertical bar the view is wider, so the horizontal range shrinks.
  UpdateHScrollBar();
}

void ScrollingListbox::DestroyHScrollBar() {
  mWantsHBar = false;
  if (!mHBar) return;
  Scroller* bar = mHBar;
  mHBar = nullptr;
  bar->ForgetDelegate();
  bar->Close();
}

void ScrollingListbox::UpdateVScrollBar() {
  RowHeight(-1);
  if (mVBar) {
    int32_t visible = VisibleRowCount();
    int32_t rows = RowCount();
    int32_t maximum = rows - visible;
    // The current top row stays reachable while rows go.
    int32_t value = mVBar->GetValue();
    // With 20 rows visible and the list cut from 100 rows to 50, the maximum would be 30; a bar at
    // 40 raises it to 40, so the view does not jump. At 60, past the last row, it stays 30.
    if (value < rows && value > maximum) maximum = value;
    mVBar->SetMaximum(maximum < 1 ? 0 : maximum);
    // A page is one row less than the view, so one row stays in sight as a landmark.
    if (visible > 1) {
      mVBar->SetPageStep(visible - 1);
      mVBar->SetWheelSteps(mVBar->WheelStep(), visible - 1);
    } else {
      mVBar->SetWheelSteps(mVBar->WheelStep(), 1);
    }
  }
  SetLayoutChanged(false);
}

void ScrollingListbox::UpdateHScrollBar() {
  if (mHBar) {
    mHBar->SetMinimum(0);
    // Columns 500 pixels wide in a 300 pixel view scroll by at most 200. Columns that fit give a
    // maximum of 0.
    int32_t view = Width() - InsetLeft() - InsetRight();
    if (HasVisibleVScrollBar()) view -= mBarWidth;
    mHBar->SetPageStep(view - 20);
    int32_t maximum = TotalColumnWidth() - view;
    mHBar->SetMaximum(maximum < 1 ? 0 : maximum);
  }
  SetHeaderChanged(false);
}

bool ScrollingListbox::MouseWheel(int32_t x, int32_t y, int32_t delta) {
  return mVBar && mVBar->MouseWheel(x, y, delta);
}

// A wheel turn over a bar arrives in the bar's coordinates; adding its position makes them the
// list's before the event is offered on.
bool ScrollingListbox::MouseWheel(Scroller* bar, int32_t x, int32_t y, int32_t delta) {
  return ControlOfferWheel(this, x + bar->Left(), y + bar->Top(), delta);
}

bool ScrollingListbox::DragOver(int32_t x, int32_t y, RuntimeObject* dragItem) {
  if (mVBar) {
    int32_t step = mVBar->GetLineStep();
    int32_t value = mVBar->GetValue();
    // The top four pixels and the bottom three, and anything beyond them, scroll by one line step
    // on each call.
    if (y < 4)
      mVBar->SetValue(value - step);
    else if (y >= Height() - 3)
      mVBar->SetValue(value + step);
  }
  return CommonListbox::DragOver(x, y, dragItem);
}
