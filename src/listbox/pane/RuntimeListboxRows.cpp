// Rows: adding, inserting and deleting them (a deletion under way is
// guarded against a second one of the same row), and the hierarchy of
// folders with their descendants.
//
// Each of these may reach the application (an open edit is committed, the
// selection changes, a folder's handler runs): it holds the list and stops
// once a handler has closed it.
#include "listbox/pane/RuntimeListbox.h"
#include "support/report/FailureReport.h"

namespace {

const char kSource[] = "runListbox";
// The row array keeps the records' addresses in its 32-bit elements.
static_assert(sizeof(RowEntry*) == sizeof(int32_t), "row pointers are 32-bit");

}  // namespace

int32_t RuntimeListbox::AddRow(CellEntry* first, int32_t depth, int32_t folder) {
  ListboxHold hold(this);
  if (Bound()) {
    delete first;
    return -1;
  }
  if (mEditRow >= 0) CommitEdit();
  if (Closing()) {
    delete first;
    return -1;
  }
  RowEntry* entry = new RowEntry(first);
  entry->depth = (int16_t)depth;
  entry->folder = (int16_t)folder;
  int32_t index = DynamicArrayCount(&mRows);
  DynamicArrayAppend(&mRows, reinterpret_cast<int32_t>(entry));
  NuListboxInsertRows(this, index, 1);
  return index;
}

void RuntimeListbox::InsertRow(int32_t index, CellEntry* first, int32_t depth, int32_t folder) {
  ListboxHold hold(this);
  if (Bound()) {
    delete first;
    return;
  }
  if (mEditRow >= 0) CommitEdit();
  if (Closing()) {
    delete first;
    return;
  }
  int32_t count = DynamicArrayCount(&mRows);
  if (index < 0) index = 0;
  if (index > count) index = count;
  RowEntry* entry = new RowEntry(first);
  entry->depth = (int16_t)depth;
  entry->folder = (int16_t)folder;
  DynamicArrayInsertAt(&mRows, index, reinterpret_cast<int32_t>(entry));
  NuListboxInsertRows(this, index, 1);
}

int32_t RuntimeListbox::AddTextRow(const string& text, int32_t folder) {
  if (Bound()) return -1;
  CellEntry* cell = new CellEntry(text);
  int32_t parent = ExpandingRow();
  if (parent >= 0 && parent < RowCount()) {
    int32_t at = AfterDescendants(parent);
    InsertRow(at, cell, RowDepth(parent) + 1, folder);
    return at;
  }
  return AddRow(cell, 0, folder);
}

void RuntimeListbox::DeleteRow(int32_t index) {
  ListboxHold hold(this);
  if (Bound()) return;
  RowEntry* entry = RowEntryAt(index);
  if (!entry || ListboxRowCondemned(entry)) return;
  SimpleVector<RowEntry*>& condemned = ListboxCondemnedRows();
  condemned.Append(entry);
  RemoveRows(index, 1);
  // A handler called meanwhile may have moved the rows: the record goes
  // from wherever it is now.
  if (RowEntryAt(index) == entry) {
    DynamicArrayRemoveAt(&mRows, index);
  } else {
    for (int32_t i = 0; i < DynamicArrayCount(&mRows); ++i)
      if (reinterpret_cast<RowEntry*>(DynamicArrayElementAt(&mRows, i)) == entry) {
        DynamicArrayRemoveAt(&mRows, i);
        break;
      }
  }
  delete entry;
  if (condemned.Count() == 0)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, __LINE__,
                         "sCondemnedRows.size() > 0", nullptr);
  else if (condemned[condemned.Count() - 1] != entry)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, __LINE__,
                         "sCondemnedRows.peek_back() == p", nullptr);
  condemned.Pop();
}

void RuntimeListbox::DeleteAllRows() {
  ListboxHold hold(this);
  int32_t count = DynamicArrayCount(&mRows);
  if (Bound() || count == 0) {
    DynamicArraySetCount(&mRows, 0);
    if (RowCount() > 0) RemoveRows(0, RowCount());
    return;
  }
  RemoveRows(0, RowCount());
  // Rows deleted by a handler during the removal are gone from the array.
  count = DynamicArrayCount(&mRows);
  for (int32_t i = 0; i < count; ++i) {
    RowEntry* entry = reinterpret_cast<RowEntry*>(DynamicArrayElementAt(&mRows, i));
    if (!ListboxRowCondemned(entry)) delete entry;
  }
  DynamicArraySetCount(&mRows, 0);
}

int32_t RuntimeListbox::RowDepth(int32_t row) {
  RowEntry* entry = RowEntryAt(row);
  return entry ? entry->depth : 0;
}

int32_t RuntimeListbox::AfterDescendants(int32_t row) {
  RowEntry* entry = RowEntryAt(row);
  if (!entry) return row + 1;
  int32_t depth = entry->depth;
  int32_t r = row + 1;
  while (RowEntry* next = RowEntryAt(r)) {
    if (next->depth <= depth) break;
    r++;
  }
  return r;
}

bool RuntimeListbox::Expanded(int32_t row) {
  RowEntry* entry = RowEntryAt(row);
  return entry && entry->folder == kRowExpanded;
}

bool RuntimeListbox::CollapseRow(int32_t row) {
  ListboxHold hold(this);
  RowEntry* entry = RowEntryAt(row);
  if (Closing() || !entry || entry->folder != kRowExpanded) return false;
  FireCollapseRow(row);
  if (Closing()) return true;
  // The handler may have deleted or moved the row: go on only with the
  // same record still at that index.
  if (RowEntryAt(row) != entry) {
    InvalidateCells(-1, -1);
    return true;
  }
  entry->folder = kRowCollapsed;
  if (mHierarchical)
    while (RowEntry* next = RowEntryAt(row + 1)) {
      if (next->depth <= entry->depth) break;
      DeleteRow(row + 1);
      if (Closing()) return true;
      if (RowEntryAt(row + 1) == next) break;  // a handler kept it
    }
  RowsChanged(row);
  return true;
}

bool RuntimeListbox::ExpandRow(int32_t row) {
  ListboxHold hold(this);
  RowEntry* entry = RowEntryAt(row);
  if (Closing() || !entry || entry->folder != kRowCollapsed) return false;
  entry->folder = kRowExpanded;
  FireExpandRow(row);
  if (Closing()) return true;
  RowsChanged(row);
  return true;
}
