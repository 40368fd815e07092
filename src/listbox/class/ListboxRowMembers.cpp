// The first of the Listbox's row and cell members: adding and emptying
// rows, cell text, and the cell and column types and check marks that the
// drawing shows. Without a pane they do nothing (getters answer 0 or nil);
// a row or column out of range raises OutOfBoundsException.
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"

namespace {

// Row 0 to row count - 1, column 0 to 255.
bool InCells(RuntimeListbox *pane, int32_t row, int32_t column) {
  if (row >= 0 && row < pane->RowCount() && column >= 0 && column <= 255)
    return true;
  ListboxRaiseOutOfBounds();
  return false;
}

void AddRowCommon(RuntimeObject *list, stringStorage *text, int32_t kind) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || pane->Bound())
    return;
  int32_t row = pane->AddTextRow(string(text), kind);
  if (row >= 0)
    ListboxFields(list)->lastIndex = row;
}

} // namespace

extern "C" {

void RuntimeListEmpty(RuntimeObject *list) {
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->DeleteAllRows();
}

void RuntimeListAddRow(RuntimeObject *list, stringStorage *text) {
  AddRowCommon(list, text, kRowPlain);
}

void RuntimeListAddParent(RuntimeObject *list, stringStorage *text) {
  AddRowCommon(list, text, kRowCollapsed);
}

stringStorage *listGetCell(RuntimeObject *list, int32_t row, int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  return pane ? pane->GetCellText(true, row, column).ExtractStringStorage()
              : nullptr;
}

void listSetCell(RuntimeObject *list, int32_t row, int32_t column,
                 stringStorage *text) {
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->SetCellText(row, column, string(text), false);
}

int32_t listCellCheckGetter(RuntimeObject *list, int32_t row, int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !InCells(pane, row, column))
    return 0;
  CellEntry *cell = pane->FindCell(row, column, false);
  return cell ? cell->check : 0;
}

void listCellCheckSetter(RuntimeObject *list, int32_t row, int32_t column,
                         int32_t value) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || pane->Bound() || !InCells(pane, row, column))
    return;
  if (CellEntry *cell = pane->FindCell(row, column, true))
    cell->check = (uint8_t)value;
  pane->InvalidateCells(row, column);
}

int32_t listCellTypeGetter(RuntimeObject *list, int32_t row, int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !InCells(pane, row, column))
    return 0;
  CellEntry *cell = pane->FindCell(row, column, false);
  return cell ? cell->type : 0;
}

void listCellTypeSetter(RuntimeObject *list, int32_t row, int32_t column,
                        int32_t value) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || pane->Bound() || !InCells(pane, row, column))
    return;
  if (CellEntry *cell = pane->FindCell(row, column, true))
    cell->type = (uint8_t)value;
  pane->InvalidateCells(row, column);
}

int32_t listColumnTypeGetter(RuntimeObject *list, int32_t column) {
  if (!list)
    return 0;
  if (column < 0 || column >= kListboxMaxColumns) {
    ListboxRaiseOutOfBounds();
    return 0;
  }
  return ListboxFields(list)->columnTypes[column];
}

void listColumnTypeSetter(RuntimeObject *list, int32_t column, int32_t value) {
  if (!list)
    return;
  if (column < 0 || column >= kListboxMaxColumns) {
    ListboxRaiseOutOfBounds();
    return;
  }
  ListboxFields(list)->columnTypes[column] = (uint8_t)value;
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->InvalidateCells(-1, column);
}

} // extern "C"
