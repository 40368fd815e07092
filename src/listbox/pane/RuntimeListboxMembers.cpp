// The row members' side of the pane, safe on a list box without one.
#include "listbox/pane/RuntimeListbox.h"
#include "support/report/FailureReport.h"

namespace {

bool HasPane(RuntimeListbox* list, int32_t line) {
  if (list) return true;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "runListbox", line, "lb", nullptr);
  return false;
}

bool InRows(RuntimeListbox* list, int32_t row) {
  if (row >= 0 && row < list->RowCount()) return true;
  ListboxRaiseOutOfBounds();
  return false;
}

}  // namespace

void ListboxPaneRemoveRow(RuntimeListbox* list, int32_t row) {
  if (!list || !InRows(list, row) || list->Bound()) return;
  list->DeleteRow(row);
}

void ListboxPaneSetRow(RuntimeListbox* list, int32_t row, const string& text) {
  if (!list || list->Bound() || !InRows(list, row)) return;
  if (CellEntry* cell = list->FindCell(row, 0, true)) cell->text = text.GetUTF8String();
  list->InvalidateCells(row, 0);
}

int32_t ListboxPaneRowFromXY(RuntimeListbox* list, int32_t x, int32_t y) {
  if (!HasPane(list, __LINE__)) return -1;
  int32_t row = -1, column = -1;
  return list->CellAtPoint(x, y, &row, &column) ? row : -1;
}

int32_t ListboxPaneColumnFromXY(RuntimeListbox* list, int32_t x, int32_t y) {
  if (!HasPane(list, __LINE__)) return -1;
  int32_t row = -1, column = -1;
  return list->CellAtPoint(x, y, &row, &column) ? column : -1;
}
