// The row members' side of the pane, safe on a list box without one.
#include "listbox/pane/RuntimeListbox.h"
#include "support/report/FailureReport.h"

namespace {

// Reports a null list as a failed assertion under the caller's line number, then returns false so
// that the caller can return its own fallback.
bool HasPane(RuntimeListbox* list, int32_t line) {
  if (list) return true;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "runListbox", line, "lb", nullptr);
  return false;
}

// Reads the list without a null test, so callers test it first. Raising does not replace the false
// result: callers must still stop on it.
bool InRows(RuntimeListbox* list, int32_t row) {
  if (row >= 0 && row < list->RowCount()) return true;
  ListboxRaiseOutOfBounds();
  return false;
}

}  // namespace

void ListboxPaneRemoveRow(RuntimeListbox* list, int32_t row) {
  // The row is checked before Bound(), so a bad row raises even on a bound list; ListboxPaneSetRow
  // tests Bound() first and returns quietly there.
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

bool ListboxCheckRow(RuntimeListbox* list, int32_t row) { return InRows(list, row); }

bool ListboxCheckCell(RuntimeListbox* list, int32_t row, int32_t column) {
  // The column is held to 0 to 255 here, whatever ColumnCount() is.
  if (row >= 0 && row < list->RowCount() && column >= 0 && column <= 255) return true;
  ListboxRaiseOutOfBounds();
  return false;
}

// There are 64 column slots whatever the count: the slot after the last
// column exists only while the count is below 64.
bool ListboxCheckColumn(RuntimeListbox* list, int32_t column, bool countIncluded, bool all) {
  // With 3 columns the last valid index is 3 when the count is included, else 2; with 64 columns
  // it is 63 either way.
  int32_t last = countIncluded ? list->ColumnCount() : list->ColumnCount() - 1;
  if (last > kListboxMaxColumns - 1) last = kListboxMaxColumns - 1;
  if ((column >= 0 && column <= last) || (all && column == -1)) return true;
  ListboxRaiseOutOfBounds();
  return false;
}

int32_t ListboxPaneInsertRow(RuntimeListbox* list, int32_t row, const string& text, int32_t kind,
                             int32_t indent) {
  if (!list || list->Bound()) return -1;
  // An out-of-range row is clamped, not raised: in a list of 5 rows, -3 becomes 0 and 9 becomes 5,
  // which appends. The caller gets the clamped row back.
  if (row < 0) row = 0;
  if (row > list->RowCount()) row = list->RowCount();
  // InsertRow takes indent before kind, the reverse of this function's parameters.
  list->InsertRow(row, new CellEntry(text.GetUTF8String()), indent, kind);
  return row;
}

string ListboxPaneHeading(RuntimeListbox* list, int32_t column) {
  // Any negative column, not just -1, selects the tab-joined headings of all columns; with no
  // columns that is an empty string.
  if (column >= 0) return list->Heading(column);
  string all;
  for (int32_t c = 0; c < list->ColumnCount(); ++c) {
    if (c > 0) all += "\t";
    all += list->Heading(c);
  }
  return all;
}
