// The Listbox's members for the in-place cell editor: EditCell opens an
// edit over a cell, ActiveCell hands out the EditField object that stands
// for the editor (the same object while the pane lives, whether or not a
// cell is being edited).
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxBinding.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"

extern "C" {

// Row 0 to row count - 1; column 0 to the column count (the slot after the
// last column is accepted but shows no cell: nothing opens there), never
// 64 or more.
void listEditCell(RuntimeObject* list, int32_t row, int32_t column) {
  RuntimeListbox* pane = ListboxPane(list);
  if (!pane || pane->Bound()) return;
  if (row < 0 || row >= pane->RowCount() || column < 0 || column > pane->ColumnCount() ||
      column >= kListboxMaxColumns) {
    ListboxRaiseOutOfBounds();
    return;
  }
  if (column >= pane->ColumnCount()) return;
  // An edit open elsewhere ends as a focus change ends it.
  WindowClearKeyboardFocus();
  if ((pane = ListboxPane(list))) pane->OpenEdit(row, column);
}

RuntimeObject* listActiveCellGetter(RuntimeObject* list, int32_t) {
  RuntimeListbox* pane = ListboxPane(list);
  RuntimeObject* field = pane ? pane->EditorField() : nullptr;
  if (field) RuntimeLockObject(field);
  return field;
}

}  // extern "C"
