// The row and selection engine of the list box: how many rows there are,
// which are selected, which is the top row, and how the mouse, the keys and
// the wheel change the selection and the scrolling. It holds no cell data
// and draws nothing: row contents and drawing come from its provider, and
// selection changes, double clicks and scrolling go to its delegate (the
// list box pane is both, and also the engine's subclass).
//
// The selection is a singly linked list of ranges of rows, null when
// nothing is selected. Ranges never overlap; they may touch (neighbours are
// never merged) and are in no particular order: a newly selected row that
// extends no range goes to the front.
//
// Rows outside 0 to row count - 1 are ignored by every selection
// operation. A selection change sends SelectionChanging before and
// SelectionChanged after, only for the outermost change: a mouse-down that
// starts tracking the mouse keeps its change open until the mouse-up.
#pragma once
#include <stdint.h>

#include "listbox/scrolling/ScrollingListbox.h"

class Graphics;
class NuListbox;

struct NuListboxRange {
  NuListboxRange* next;
  int32_t first;
  // At least 1, except for the one range that selecting all rows of an
  // empty list makes (it selects nothing).
  int32_t count;
};

// What the engine reports; the base does nothing.
class NuListboxDelegate {
 public:
  virtual ~NuListboxDelegate() = default;
  // A second click on the same row within the double-click time.
  virtual void DoubleClick(NuListbox* list) {}
  virtual void SelectionChanging(NuListbox* list) {}
  virtual void SelectionChanged(NuListbox* list) {}
  // The rows moved vertically by that many pixels (positive: down).
  virtual void ScrollBy(NuListbox* list, int32_t pixels) {}
  // Never called by the engine: the list box pane gives it its meaning.
  virtual bool DelegateOperation5(NuListbox* list, int32_t a, int32_t b, int32_t c) {
    return false;
  }
};

// Where rows come from.
class NuListboxProvider {
 public:
  virtual ~NuListboxProvider() = default;
  // The list box pane's own drawing; the engine never calls them.
  virtual void EraseRect(const QN::Rect& rect) = 0;
  virtual void DrawRow(int32_t row) = 0;
  virtual void DrawRowInto(Graphics* port, int32_t row) = 0;
  // A mouse-down above the row area.
  virtual void HeaderClick(int32_t x, int32_t y, int32_t modifiers) = 0;
  // A mouse-down on a row (the point relative to the row's top left): true
  // when the provider took it (a check box, a disclosure triangle), so that
  // the selection does not change.
  virtual bool RowClick(int32_t row, int32_t x, int32_t y, int32_t modifiers) = 0;
};

class NuListbox : public ScrollingListbox {
 public:
  // A null provider is a failure report.
  NuListbox(NuListboxDelegate* delegate, NuListboxProvider* provider, SubPane* parent,
            int32_t panelIndex, const QN::Rect& bounds, bool constantRowHeight,
            bool multipleSelection);
  ~NuListbox() override;

  virtual bool TakesFocusOnClick() { return true; }
  // A scroll bar's value changed: the vertical bar moves the top row, the
  // horizontal one goes to HScrollChanged.
  virtual void ScrollerValueChanged(Scroller* bar, int32_t oldValue, int32_t newValue);
  virtual void HScrollChanged(int32_t value) {}
  virtual void SetScrollPositionX(int32_t x) {}
  // Takes the rows out and keeps the selection on the rows that stay.
  virtual void RemoveRows(int32_t first, int32_t count);
  // The focus ring: drawn by the list box pane.
  virtual void DrawFocus(Graphics* port) {}

  // ScrollingListbox
  int32_t RowCount() override { return m.mRowCount; }
  int32_t TotalColumnWidth() override { return 0; }
  // ScrollerDelegate
  void ValueChanged(Scroller* bar, int32_t oldValue, int32_t newValue) override {
    ScrollerValueChanged(bar, oldValue, newValue);
  }

  // Pane and SubPane
  void SetTextSize(int32_t size) override;
  // Button 1, and button 3 (the contextual click).
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  bool ContextClick(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  bool KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) override;
  void FocusLost() override;
  void FocusGained() override;
  bool CanTakeFocus() override;
  void SetBounds(const QN::Rect& rect, bool redraw) override;
  int32_t ChangeState(int32_t code) override;
  void DrawChildren(Graphics* port) override;
  bool MouseWheel(int32_t x, int32_t y, int32_t delta) override;
  // Invalidation takes in 4 pixels around the bounds: room for the ring.
  bool AdjustInvalidRect(QN::Rect* rect) override;

  // State that the list box pane reads and sets.
  NuListboxRange* Selection() const { return m.mSelection; }
  bool ConstantRowHeight() const { return m.mConstantRowHeight; }
  bool MultipleSelection() const { return m.mMultipleSelection; }
  void SetContentInvalidated(bool on) { m.mContentInvalidated = on; }
  int32_t Caret() const { return m.mCaret; }
  void SetCaret(int32_t row) { m.mCaret = row; }
  bool Focused() const { return m.mFocused; }
  bool EnableDrag() const { return m.mEnableDrag; }
  void SetEnableDrag(bool on) { m.mEnableDrag = on; }
  bool DrawFocusRing() const { return m.mDrawFocus; }
  void SetDrawFocusRing(bool on) { m.mDrawFocus = on; }
  bool EnableDragReorder() const { return m.mEnableDragReorder; }
  void SetEnableDragReorder(bool on) { m.mEnableDragReorder = on; }
  bool RequiresSelection() const { return m.mRequiresSelection; }
  void SetRequiresSelection(bool on) { m.mRequiresSelection = on; }
  bool SuppressRowInvalidation() const { return m.mSuppressRowInvalidation; }
  void SetSuppressRowInvalidation(bool on) { m.mSuppressRowInvalidation = on; }
  int32_t SelectionChangeNesting() const { return m.mChangeNesting; }
  // A drag of rows selects its row with the count raised, so that nothing
  // is told; afterwards the click is no double click, and counts from now.
  void SetSelectionChangeNesting(int32_t n) { m.mChangeNesting = (int16_t)n; }
  void EndRowDrag(uint32_t time) {
    m.mMovedDuringClick = true;
    m.mLastClickTime = time;
  }

 protected:
  // The time of the current event in milliseconds (the GTK event time, or
  // the monotonic clock outside an event).
  virtual uint32_t ClickTime();
  // The double-click time in milliseconds.
  virtual uint32_t DoubleClickTime();

 private:
  bool Click(int32_t x, int32_t y, int32_t modifiers, bool contextual);
  bool ClickSelect(int32_t x, int32_t y, int32_t modifiers, bool contextual);
  int32_t DragSelect(int32_t x, int32_t y);
  bool KeySelect(int32_t character, int32_t modifiers, int32_t keyCode);
  bool ArrowKey(bool down, int32_t modifiers);
  // The caret was at the row from before a click, a drag or a key: when it
  // moved, both rows are drawn again, so that the focus ring shows on the
  // new one only.
  void CaretMoved(int32_t from);

 public:
  // The engine's state, for the engine's own functions (listbox/engine).
  struct Fields {
    NuListboxRange* mSelection = nullptr;
    bool mDeselectingDrag = false;
    int32_t mRowCount = 0;
    bool mContentInvalidated = true;
    int32_t mTopRow = 0;
    bool mConstantRowHeight = true;
    NuListboxProvider* mProvider = nullptr;
    int32_t mCaret = 0;
    bool mFocused = false;
    bool mMovedDuringClick = false;
    bool mLastClickContextual = false;
    bool mMultipleSelection = false;
    uint32_t mLastClickTime = 0;
    int32_t mLastClickedRow = -1;
    int32_t mLastClickModifiers = 0;
    int32_t mAnchorRow = -1;
    bool mEnableDrag = false;
    bool mDrawFocus = true;
    bool mEnableDragReorder = false;
    bool mRequiresSelection = false;
    int16_t mChangeNesting = 0;
    bool mSuppressRowInvalidation = false;
    NuListboxDelegate* mDelegate = nullptr;
  };

 private:
  friend struct NuListboxAccess;
  Fields m;
};

// Queries.
int32_t NuListboxRowCount(NuListbox* list);
bool NuListboxRowIsSelected(NuListbox* list, int32_t row);
int32_t NuListboxSelectedCount(NuListbox* list);
// The smallest first row of the ranges below the row count; -1 for none.
int32_t NuListboxFirstSelectedRow(NuListbox* list);
// The largest last row of the ranges; -1 when nothing is selected.
int32_t NuListboxLastSelectedRow(NuListbox* list);
// The smallest selected row above *row (start with -1): false when none
// lies below the row count.
bool NuListboxNextSelectedRow(NuListbox* list, int32_t* row);
int32_t NuListboxTopRow(NuListbox* list);
// The last row that fits in the row area from the top row (constant row
// heights only: otherwise a failure report first).
int32_t NuListboxLastVisibleRow(NuListbox* list);
// The row at the point (window-content coordinates) and the point relative
// to that row's top left.
bool NuListboxRowAt(NuListbox* list, int32_t x, int32_t y, int32_t* row, int32_t* xInRow,
                    int32_t* yInRow);
// The rectangle of count rows from first as far as they are laid out, and
// its part inside the row area: true when that part is not empty.
bool NuListboxRowsRect(NuListbox* list, int32_t first, int32_t count, QN::Rect* rows,
                       QN::Rect* visible);
NuListboxRange* NuListboxSelectionRanges(NuListbox* list);

// Selection changes.
void NuListboxSetRowSelected(NuListbox* list, int32_t row, bool on);
// The row alone (none when it is out of range), scrolled into view on
// request.
void NuListboxSelectOnlyRow(NuListbox* list, int32_t row, bool scroll);
// Turns the rows from a to b on (only a, or only b, when the other is out
// of range), keeping the rest.
void NuListboxSelectRange(NuListbox* list, int32_t a, int32_t b);
// Every row, with multiple selection only.
void NuListboxSelectAll(NuListbox* list);
// Makes room for count rows at first; the selection stays on its rows.
void NuListboxInsertRows(NuListbox* list, int32_t first, int32_t count);

// Scrolling.
void NuListboxScrollToRow(NuListbox* list, int32_t row);
void NuListboxScrollRowIntoView(NuListbox* list, int32_t row);
// Both top-row fields become newTop (0 for a negative value), and the
// content moves or is redrawn.
void NuListboxSetTopRow(NuListbox* list, int32_t oldTop, int32_t newTop);

// Holds a list (and its ancestors) for the length of a function that may
// call into the application: a handler that closes the list then leaves it
// Closing() but in memory until the hold ends, so that the code between the
// call and the end of the function can see that and stop (a handler that
// closes the list's window leaves the list's events held, EventsHeld, until
// the window's close takes the list down). A list already
// closing is not held (nothing calls into the application for it). The
// hold is the last thing of the list a function touches: after it ends the
// list may be gone.
class ListboxHold {
 public:
  explicit ListboxHold(SubPane* pane) : mPane(pane), mHeld(pane->LockChain()) {}
  ~ListboxHold() {
    if (mHeld) mPane->UnlockChain();
  }
  ListboxHold(const ListboxHold&) = delete;
  ListboxHold& operator=(const ListboxHold&) = delete;

 private:
  SubPane* mPane;
  bool mHeld;
};
