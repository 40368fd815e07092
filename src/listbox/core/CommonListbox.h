// The core of every list box: a container pane that owns the column table
// (64 columns, the limit of every list box), the headings, each column's
// sort direction, the header of heading buttons and the geometry of the
// list area. It draws nothing and holds no rows: the classes above it add
// the scroll bars, the rows and selection, and the drawing, cells and
// events, and supply the operations left abstract here.
//
// Every column record exists at all times; the column count says how many
// take part in the layout, the width computation (ColumnWidths.h) and the
// header (CommonListboxHeader.h).
#pragma once
#include <stdint.h>

#include "support/strings/String.h"
#include "support/memory/Toolbox.h"
#include "ui/subpane/SubPane.h"

class CommonListboxHeader;
struct GTKCursor;

constexpr int32_t kListboxMaxColumns = 64;
// The header's height, from the top of its buttons to the first row.
constexpr int32_t kListboxHeaderHeight = 23;

struct CommonListboxColumn {
  // The pixel field was set directly: the expression is rebuilt from it on
  // its next read.
  bool widthStale = false;
  bool minStale = false;
  bool maxStale = false;
  // The user may drag the divider at the column's right edge.
  bool userResizable = false;
  string widthExpression;  // empty: one asterisk share
  string minWidthExpression = string("0");
  string maxWidthExpression = string("-1");  // negative: no maximum
  int32_t actualWidth = 0;
  int32_t minWidth = 0;
  int32_t maxWidth = -1;  // -1: none
  // The column's edges in window-content coordinates, 16-bit values.
  int32_t left = 0;
  int32_t right = 0;
  int32_t alignment = 0;
  int32_t alignmentOffset = 0;
};

class CommonListbox : public ContainerPane {
 public:
  CommonListbox(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds);
  ~CommonListbox() override;

  // Supplied by the classes above.
  // The rectangle of the rows; that of the header (empty without one).
  virtual QN::Rect GetContentRect() = 0;
  virtual QN::Rect GetHeaderRect() = 0;
  virtual void UpdateHScrollBar() = 0;
  // Row and column -1: all rows, all columns.
  virtual void InvalidateCells(int32_t row, int32_t column) = 0;
  virtual void InvalidateRow(int32_t row) = 0;
  virtual void ColumnAlignmentChanged(int32_t column) = 0;
  virtual void RowsChanged(int32_t firstRow) = 0;
  virtual void ColumnWidthChanged(int32_t column) = 0;
  // Sorting the rows, and the press of a column's heading (which fires the
  // application's event and sorts): nothing in the core.
  virtual void SortByColumn(int32_t column) {}
  virtual void HeaderPressed(int32_t column) {}

  // SubPane
  // The header's buttons go first.
  void Close() override;
  // With asterisk columns the widths are computed again; the columns and
  // the header follow the list's new place in every case.
  void SetBounds(const QN::Rect& rect, bool redraw) override;
  // The header's cursor while it shows one, else the pane's own.
  GTKCursor* CursorAt(int32_t x, int32_t y) override;
  // The header's rule is asked first while the header tracks the mouse, or
  // above the rows while nothing else tracks it (its dividers' cursors win
  // there); otherwise, or when it declines, the pane's own rule.
  bool AdjustCursor(int32_t x, int32_t y) override;
  // The list's frame is its outermost pixel: its area within is the bounds
  // inset by one pixel on each side.
  void GetBounds(QN::Rect* out) override {
    *out = Bounds();
    QN::InsetRect(out, 1, 1);
  }

  // Column c (0 to 63; callers check the bound).
  CommonListboxColumn& Column(int32_t c) { return mColumns[c]; }
  const CommonListboxColumn& Column(int32_t c) const { return mColumns[c]; }
  int32_t ColumnCount() const { return mColumnCount; }
  // Kept within 0 to 64.
  void SetColumnCount(int32_t count);
  const string& Heading(int32_t c) const { return mHeadings[c]; }
  void StoreHeading(int32_t c, const string& text) { mHeadings[c] = text; }
  int32_t SortDirection(int32_t c) const { return mSortDirections[c]; }
  void StoreSortDirection(int32_t c, int32_t direction) { mSortDirections[c] = direction; }
  int32_t SortedColumn() const { return mSortedColumn; }
  void StoreSortedColumn(int32_t column) { mSortedColumn = column; }

  bool HasHeading() const { return mHasHeading; }
  void SetHasHeading(bool on) { mHasHeading = on; }
  CommonListboxHeader* FirstHeader() const { return mFirstHeader; }
  void SetFirstHeader(CommonListboxHeader* node) { mFirstHeader = node; }
  // A divider of the header is being dragged: set by the header's mouse-down
  // on a resizable divider, cleared by the mouse-up.
  bool HeaderTracking() const { return mHeaderTracking; }
  void SetHeaderTracking(bool on) { mHeaderTracking = on; }
  // The cursor that the header chose (null: the default); it shows at once.
  void SetHeaderCursor(GTKCursor* cursor);
  GTKCursor* HeaderCursor() const { return mHeaderCursor; }

  bool LayoutChanged() const { return mLayoutChanged; }
  void SetLayoutChanged(bool on) { mLayoutChanged = on; }
  bool HeaderChanged() const { return mHeaderChanged; }
  void SetHeaderChanged(bool on) { mHeaderChanged = on; }
  int32_t LastStarShare() const { return mLastStarShare; }
  void SetLastStarShare(int32_t share) { mLastStarShare = share; }
  double TotalStarWeight() const { return mTotalStarWeight; }
  void SetTotalStarWeight(double weight);
  int32_t HScrollOffset() const { return mHScrollOffset; }
  void SetHScrollOffset(int32_t x) { mHScrollOffset = x; }
  // Border insets: top, left, bottom, right (1, 1, 2, 2).
  int32_t InsetTop() const { return mInsets[0]; }
  int32_t InsetLeft() const { return mInsets[1]; }
  int32_t InsetBottom() const { return mInsets[2]; }
  int32_t InsetRight() const { return mInsets[3]; }

 private:
  CommonListboxColumn mColumns[kListboxMaxColumns];
  bool mLayoutChanged = false;
  bool mHeaderChanged = false;
  bool mHasHeading = false;
  bool mHeaderTracking = false;
  int32_t mColumnCount = 1;
  CommonListboxHeader* mFirstHeader = nullptr;
  GTKCursor* mHeaderCursor = nullptr;
  string mHeadings[kListboxMaxColumns];
  int32_t mSortDirections[kListboxMaxColumns];
  int32_t mLastStarShare = 0;
  int32_t mHScrollOffset = 0;
  int32_t mSortedColumn = 0;
  int32_t mInsets[4] = {1, 1, 2, 2};
  double mTotalStarWeight = 0.0;
};

// Lays the columns out from the row area's left (less the horizontal
// scroll offset): each column's left edge is the previous one's right, all
// 64 of them, in 16-bit arithmetic. Nothing with no column.
void CommonListboxUpdateColumnWidths(CommonListbox* list);
// Column c's actual width.
int32_t CommonListboxColumnAt(CommonListbox* list, int32_t c);
// The minimum and maximum width set in pixels: the expression is rebuilt
// from them on its next read.
void CommonListboxSetMinWidth(CommonListbox* list, int32_t c, int32_t pixels);
void CommonListboxSetMaxWidth(CommonListbox* list, int32_t c, int32_t pixels);
// The user-resizable flag of all 64 columns.
void CommonListboxSetUserResizable(CommonListbox* list, bool resizable);

// How the headings, sort directions and alignments reach the heading
// buttons is the header's concern: the functions below are defined with it
// (ColumnHeadings.cpp).
//
// A column's caption and cell alignment and its offset (also given to its
// heading); a column outside 0 to 63 changes nothing.
void CommonListboxSetColumnAlignment(CommonListbox* list, int32_t c, int32_t alignment,
                                     int32_t offset);
void CommonListboxSetColumnAlignmentOnly(CommonListbox* list, int32_t c, int32_t alignment);
void CommonListboxSetColumnAlignmentOffset(CommonListbox* list, int32_t c, int32_t offset);
// One heading (0 to 63; an empty text gives the column's number), or with
// column -1 every heading from the tab-separated fields of the text's first
// line (up to a carriage return). Any other column is ignored. A list with a
// heading lays its columns out again and rebuilds the header.
void CommonListboxSetHeading(CommonListbox* list, int32_t column, const string& text);
// Marks the column's heading as the sorted one (a second time flips its
// sort direction) and, for a column of the list, tells HeaderPressed.
void CommonListboxSetSortedColumn(CommonListbox* list, int32_t column);
// The column's sort direction (1 or -1), also on its heading; unless
// forced, the same direction again does nothing.
void CommonListboxSetSortDirection(CommonListbox* list, int32_t column, int32_t direction,
                                   bool force);

// Defined with the widths (ColumnWidths.cpp); the core asks again when the
// list's bounds change: every column's width, minimum and maximum in
// pixels, then the layout and (with a heading) the header.
void CommonListboxComputeColumnWidths(CommonListbox* list);

// Defined with the header (CommonListboxHeader.cpp), which the core and
// the widths rebuild after headings or widths change.
// Builds or updates the nodes and buttons from the columns' edges and
// headings, and sets the list's has-heading flag (clears it, and builds
// nothing, with no column).
void CommonListboxBuildHeader(CommonListbox* list);
// Closes every heading button and frees the nodes; the list has no header
// node afterwards, and no divider drag or header cursor.
void CommonListboxDeleteHeader(CommonListbox* list);
// The same without touching the cursor or the drag (the list is going).
void CommonListboxFreeHeaderNodes(CommonListbox* list);
