// What the list box pane asks of the dialect's Listbox object that owns it:
// the object itself (the first argument of every handler), its handlers,
// and the design settings and state kept in its instance record. The
// Listbox class supplies one for each of its objects; a pane built without
// an object has none and takes the defaults: no events, no binding, the
// measured row height, no grid lines.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

struct ReceiverNode;

// The list box's events, in the order their handlers are looked up.
enum ListboxEvent : int32_t {
  kListboxChange,
  kListboxDoubleClick,
  kListboxKeyDown,
  kListboxEnableMenuItems,
  kListboxExpandRow,
  kListboxCollapseRow,
  kListboxDragRow,
  kListboxSortColumn,
  kListboxCellAction,
  kListboxGotFocus,
  kListboxLostFocus,
  kListboxCellBackgroundPaint,
  kListboxCellTextPaint,
  kListboxCellClick,
  kListboxCellKeyDown,
  kListboxCellTextChange,
  kListboxCellGotFocus,
  kListboxCellLostFocus,
  kListboxMouseDown,
  kListboxMouseDrag,
  kListboxMouseUp,
  kListboxCompareRows,
  kListboxDragReorderRows,
  kListboxHeaderPressed,
  kListboxEventCount
};

// The C signatures of the handlers the pane calls itself.
using ListboxVoidHandler = void (*)(RuntimeObject*);
using ListboxRowHandler = void (*)(RuntimeObject*, int32_t);
using ListboxBoolRowHandler = bool (*)(RuntimeObject*, int32_t);
using ListboxKeyHandler = bool (*)(RuntimeObject*, stringStorage*);
using ListboxDragRowHandler = bool (*)(RuntimeObject*, RuntimeObject*, int32_t);
using ListboxPointHandler = bool (*)(RuntimeObject*, int32_t, int32_t);
using ListboxPointVoidHandler = void (*)(RuntimeObject*, int32_t, int32_t);
using ListboxCompareHandler = bool (*)(RuntimeObject*, int32_t, int32_t, int32_t, int32_t*);
using ListboxReorderHandler = bool (*)(RuntimeObject*, int32_t, int32_t);
using ListboxOldReorderHandler = bool (*)(RuntimeObject*, int32_t);

class ListboxOwner {
 public:
  virtual ~ListboxOwner() = default;
  // The Listbox object (the pane holds a reference while it lives).
  virtual RuntimeObject* Object() = 0;
  // The object's handler of the event, or null.
  virtual void* EventHandler(ListboxEvent event) = 0;
  // An OldListbox: its DragReorderRows handler takes the new position only.
  virtual bool IsOldListbox() { return false; }
  // The data source the rows come from (BindList), or null.
  virtual RuntimeObject* BoundData() { return nullptr; }
  // The pane closes: the object lets go of its data source.
  virtual void ReleaseBoundData() {}
  // Set while Change runs: a selection changed meanwhile fires no second
  // Change.
  virtual bool InChange() = 0;
  virtual void SetInChange(bool on) = 0;
  // In pixels; 0 or less means the measured height.
  virtual int32_t DefaultRowHeight() { return -1; }
  virtual bool HasHeading() { return false; }
  virtual int32_t GridLinesHorizontal() { return 0; }
  virtual int32_t GridLinesVertical() { return 0; }
  // The design ColumnType of the column (0 to 63).
  virtual uint8_t ColumnType(int32_t column) { return 0; }
  // The receivers of the got-focus and lost-focus bound parts (null: none).
  virtual ReceiverNode** GotFocusReceivers() { return nullptr; }
  virtual ReceiverNode** LostFocusReceivers() { return nullptr; }
  // The list's bounds changed: the object lays its column widths out again.
  virtual void BoundsChanged() {}
};
