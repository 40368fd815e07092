// Sorting by a column: the rows of each level are cut into units (a row
// and its descendants), the children of each unit are sorted first, then
// the units, so that every row keeps its descendants right after it.
#include <utility>
#include <vector>

#include "builtins/text/StringFunctions.h"
#include "listbox/pane/RuntimeListbox.h"
#include "support/containers/Sorting.h"

// The sort that is running: the sorting routine calls plain functions.
struct ListboxSortRun {
  struct Unit {
    int32_t first;
    int32_t count;
  };
  RuntimeListbox* list;
  int32_t column;
  int32_t direction;
  std::vector<Unit> units;

  int32_t Compare(int32_t a, int32_t b) {
    // A list that CompareRows closed is sorted no further (the rows are
    // only traded in memory the sort holds).
    if (list->Closing()) return 0;
    int32_t row1 = units[a].first, row2 = units[b].first;
    auto handler =
        reinterpret_cast<ListboxCompareHandler>(list->Handler(kListboxCompareRows));
    if (handler) {
      int32_t result = 0;
      bool given = false;
      if (!list->CallApplication(
              [&] { given = handler(list->OwnerObject(), row1, row2, column, &result); }))
        return 0;
      if (given) {
        if (direction == 1) return result;
        if (result < 0) return 1;
        if (result > 0) return -1;
      }
    }
    CellEntry* c1 = list->FindCell(row1, column, false);
    CellEntry* c2 = list->FindCell(row2, column, false);
    string s1 = c1 ? c1->text : string();
    string s2 = c2 ? c2->text : string();
    int32_t order = RuntimeStringCompare(s1.Storage(), s2.Storage());
    order = order < 0 ? -1 : order > 0 ? 1 : 0;
    return direction == 1 ? order : -order;
  }

  void Swap(int32_t a, int32_t b) {
    if (a == b) return;
    if (a > b) std::swap(a, b);
    // Units of one length (single rows above all) trade their rows in
    // place, and every unit keeps its first row: a long flat list sorts
    // without moving the rows between the two.
    if (units[a].count == units[b].count) {
      for (int32_t i = 0; i < units[a].count; ++i) {
        int32_t x = units[a].first + i, y = units[b].first + i;
        int32_t held = DynamicArrayElementAt(&list->mRows, x);
        DynamicArraySetElementAt(&list->mRows, x, DynamicArrayElementAt(&list->mRows, y));
        DynamicArraySetElementAt(&list->mRows, y, held);
      }
      return;
    }
    DynamicArraySwapRanges(&list->mRows, units[a].first, units[a].count, units[b].first,
                           units[b].count);
    std::swap(units[a].count, units[b].count);
    for (int32_t k = a + 1; k <= b; ++k) units[k].first = units[k - 1].first + units[k - 1].count;
  }
};

namespace {

ListboxSortRun* gRun = nullptr;

int32_t CompareUnits(int32_t a, int32_t b, int32_t) { return gRun->Compare(a, b); }
void SwapUnits(int32_t a, int32_t b, int32_t) { gRun->Swap(a, b); }

}  // namespace

void RuntimeListbox::SortLevel(int32_t first, int32_t end, int32_t column) {
  std::vector<ListboxSortRun::Unit> units;
  for (int32_t r = first; r < end;) {
    RowEntry* entry = RowEntryAt(r);
    int32_t next = r + 1;
    while (next < end && RowEntryAt(next)->depth > entry->depth) next++;
    if (next - r > 2) SortLevel(r + 1, next, column);
    units.push_back({r, next - r});
    r = next;
  }
  if (units.size() < 2) return;
  ListboxSortRun run{this, column, SortDirection(column), std::move(units)};
  ListboxSortRun* outer = gRun;
  gRun = &run;
  orderSorter(0, (int32_t)run.units.size(), CompareUnits, SwapUnits, 1);
  gRun = outer;
}

void RuntimeListbox::SortByColumn(int32_t column) {
  // Committing an edit, SortColumn and CompareRows reach the application,
  // which may close the list.
  ListboxHold hold(this);
  if (Closing() || column < 0 || column >= kListboxMaxColumns) return;
  if (SortDirection(column) == 0 || Bound()) {
    InvalidateCells(-1, column);
    return;
  }
  RowEntry* remembered =
      NuListboxSelectedCount(this) == 1 ? RowEntryAt(NuListboxFirstSelectedRow(this)) : nullptr;
  if (mEditRow >= 0) CommitEdit();
  if (Closing()) return;
  StoreSortedColumn(column);
  if (RowCount() == 0) return;
  auto handler = reinterpret_cast<ListboxBoolRowHandler>(Handler(kListboxSortColumn));
  bool taken = false;
  if (handler && (!CallApplication([&] { taken = handler(mOwnerObject, column); }) || taken))
    return;
  if (SortDirection(column) == 0) return;
  SortLevel(0, DynamicArrayCount(&mRows), column);
  if (Closing()) return;
  if (remembered) {
    for (int32_t r = DynamicArrayCount(&mRows) - 1; r >= 0; --r)
      if (RowEntryAt(r) == remembered) {
        NuListboxSelectOnlyRow(this, r, true);
        break;
      }
  }
  InvalidateCells(-1, -1);
}
