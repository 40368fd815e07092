// The list box with its scroll bars: an optional vertical and an optional
// horizontal bar (scroller panes, children of the list, reporting to the
// list's ScrollerDelegate part). It divides the bounds into header, row
// area and bars, measures the default row height, counts the rows that fit
// and keeps the bars' ranges and steps in line with the row count
// (vertical, in rows) and the total width of the columns (horizontal, in
// pixels). Turning the bars' reports into scrolling is the row engine's
// concern (listbox/engine).
//
// A wanted bar counts as shown from the moment it is asked for: the
// rectangles follow the wants, not the bar panes.
#pragma once
#include <stdint.h>

#include "controls/scrollbar/ScrollerPane.h"
#include "listbox/core/CommonListbox.h"

// The height used in place of a row height of 0 or less wherever rows are
// counted by dividing a height.
constexpr int32_t kListboxFallbackRowHeight = 12;

class ScrollingListbox : public CommonListbox, public ScrollerDelegate {
 public:
  ScrollingListbox(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds);

  // The sum of the actual widths of the list's columns.
  virtual int32_t TotalColumnWidth();
  // The height of the row (-1: the default height). Here every row has
  // the measured default height.
  virtual int32_t RowHeight(int32_t row);
  // Shrinks the rectangle by the border insets and, with a heading, by the
  // header's height.
  virtual void InsetListRect(QN::Rect* rect, bool borders, bool header);
  // The text size changed: the default height is measured again.
  virtual void InvalidateRowHeight() { mRowHeightKnown = false; }
  virtual int32_t RowCount() = 0;

  // CommonListbox
  QN::Rect GetContentRect() override;
  QN::Rect GetHeaderRect() override;
  void UpdateHScrollBar() override;

  // SubPane
  bool MouseWheel(int32_t x, int32_t y, int32_t delta) override;
  bool DragOver(int32_t x, int32_t y, RuntimeObject* dragItem) override;
  // ScrollerDelegate: GTK gives the wheel over one of the list's bars to
  // the bar, not to the window; it is the wheel over the list all the
  // same, so the list's control hears it first (True keeps the bar still).
  bool MouseWheel(Scroller* bar, int32_t x, int32_t y, int32_t delta) override;

  void CreateVScrollBar();
  void CreateHScrollBar();
  void DestroyVScrollBar();
  void DestroyHScrollBar();
  // The vertical bar's maximum and page step from the row count and the
  // rows that fit; clears the layout-changed flag, also without a bar.
  void UpdateVScrollBar();
  // The rows that fit in the row area (a row height of 0 or less counts as
  // kListboxFallbackRowHeight).
  int32_t VisibleRowCount();
  bool HasVisibleHScrollBar() const { return mWantsHBar; }
  bool HasVisibleVScrollBar() const { return mWantsVBar; }
  int32_t ScrollBarWidth() const { return mBarWidth; }
  Scroller* VScrollBar() const { return mVBar; }
  Scroller* HScrollBar() const { return mHBar; }

  // The default row height measured with the pane's text size (once, until
  // InvalidateRowHeight); 0 or less when no port could measure it.
  int32_t MeasuredRowHeight();
  // RowHeight(-1), or kListboxFallbackRowHeight when that is 0 or less:
  // the height that rows are counted with.
  int32_t CountingRowHeight();
  // The scrolling list's top row.
  int32_t ScrollTopRow() const { return mTopRow; }
  void StoreScrollTopRow(int32_t row) { mTopRow = row; }

 protected:
  QN::Rect VBarRect();
  QN::Rect HBarRect();

 private:
  bool mRowHeightKnown = false;
  int32_t mRowHeight = 0;
  int32_t mTopRow = 0;
  bool mWantsHBar = false;
  bool mWantsVBar = false;
  Scroller* mVBar = nullptr;
  Scroller* mHBar = nullptr;
  int32_t mBarWidth = 16;
};
