// The header of a list box: the row of heading buttons above the rows, one
// bevel button per column showing the column's heading (and, on the sorted
// column, its sort direction), with a filler button on each side. A click
// on a heading makes it the sorted column; the dividers between headings
// can be dragged to resize the columns within their limits, under a cursor
// that shows whether the column can grow, shrink or both.
//
// The header is a list of nodes from the list's first header node: the
// leading filler, one node per column in order, and the trailing filler.
// Each node owns its button and is its delegate. The first node doubles as
// the record of a divider drag (the column being resized, and where on the
// divider the press landed).
//
// The list box pane hands the header the mouse in the header's area, in
// window-content coordinates, through the CommonListboxHeaderMouse...
// functions.
#pragma once
#include <stdint.h>

#include "controls/bevelbutton/BevelButton.h"
#include "listbox/core/CommonListbox.h"
#include "ui/subpane/PaneRef.h"

class CommonListboxHeader : public BevelButtonDelegate {
 public:
  CommonListboxHeader(CommonListbox* owner, bool filler) : mOwner(owner), mFiller(filler) {}

  // The button, or null once it is gone.
  BevelButton* Button() const { return static_cast<BevelButton*>(mButton.Get()); }
  void SetButton(BevelButton* button) { mButton = button; }
  CommonListboxHeader* Next() const { return mNext; }
  void SetNext(CommonListboxHeader* next) { mNext = next; }
  CommonListbox* Owner() const { return mOwner; }
  bool IsFiller() const { return mFiller; }
  void SetFiller(bool filler) { mFiller = filler; }
  // Only the first node's: the column node whose divider is being dragged,
  // and the pointer's distance from that divider when it was pressed.
  CommonListboxHeader* ResizeTarget() const { return mResizeTarget; }
  void SetResizeTarget(CommonListboxHeader* node) { mResizeTarget = node; }
  int32_t GrabOffset() const { return mGrabOffset; }
  void SetGrabOffset(int32_t offset) { mGrabOffset = offset; }

  // BevelButtonDelegate
  bool MouseMoved(BevelButton* button, int32_t x, int32_t y) override;
  bool Clicked(BevelButton* button) override;
  bool MouseMovedAfter(BevelButton* button, int32_t x, int32_t y) override;

 private:
  CommonListboxHeader* mResizeTarget = nullptr;
  PaneRef mButton;
  CommonListboxHeader* mNext = nullptr;
  CommonListbox* mOwner;
  bool mFiller;
  int32_t mGrabOffset = 0;
};

// Building and deleting the header: listbox/core/CommonListbox.h.
// The node of column c, or null.
CommonListboxHeader* CommonListboxHeaderNodeFor(CommonListbox* list, int32_t c);
// The column of a column node (-1 for a filler or a node not in the list).
int32_t CommonListboxHeaderColumnOf(CommonListbox* list, const CommonListboxHeader* node);

// The column at the point (-1: none), its node, and whether the point lies
// on the draggable divider at the column's right edge (3 pixels either side
// of it).
int32_t CommonListboxHeaderHitTest(CommonListboxHeader* first, int32_t x, int32_t y,
                                   CommonListboxHeader** node, bool* onResizableDivider);
// Chooses the cursor for the point (the resize cursors on a divider that
// can be dragged, else the default); always true.
bool CommonListboxHeaderAdjustCursor(CommonListboxHeader* node, int32_t x, int32_t y);
// A press in the header: on a resizable divider the list starts tracking a
// divider drag; elsewhere the button under the point gets it. True when
// handled.
bool CommonListboxHeaderMouseDown(CommonListboxHeader* first, int32_t x, int32_t y,
                                  int32_t modifiers);
// The pointer moves over the header with no button held.
void CommonListboxHeaderMouseMove(CommonListboxHeader* first, int32_t x, int32_t y);
// The pointer left the header.
void CommonListboxHeaderMouseExit(CommonListboxHeader* first);
// The pointer moved during a divider drag: the column follows it.
void CommonListboxHeaderMouseDrag(CommonListboxHeader* first, int32_t x, int32_t y);
// The release that ends a divider drag.
void CommonListboxHeaderMouseUp(CommonListboxHeader* first, int32_t x, int32_t y);

// The resize cursors: 6601 both ways, 6602 at the maximum, 6603 at the
// minimum.
enum { kHeaderCursorBoth = 6601, kHeaderCursorAtMaximum = 6602, kHeaderCursorAtMinimum = 6603 };
