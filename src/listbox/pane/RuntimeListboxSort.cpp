// Sorting by a column, keeping every row's descendants right after it: the
// rows of each level are cut into units (a row and its descendants); the
// units of each level (the top one, and the children of every row) are
// ordered by their first rows, then the rows are written back once in the
// new order. Every compare happens before any row moves, so a CompareRows
// handler is always given rows where they stand, and the sort is stable:
// rows that compare equal keep their order.
#include <stdint.h>

#include <vector>

#include "builtins/text/StringFunctions.h"
#include "listbox/pane/RuntimeListbox.h"
#include "support/containers/Sorting.h"
#include "support/unicode/UnicodeCase.h"

namespace {

int32_t Sign(int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

bool ReadInPlace(const string& s) {
  return s.Encoding() == kEncodingUTF8 || s.Encoding() == kEncodingASCII;
}

// RuntimeStringCompare's order (without regard to case), read from the two
// texts in place. Cells hold UTF-8 (or ASCII, as AddRow was given it): a
// byte at a time while both are ASCII, then code point by code point as the
// string comparison does; other texts go through it whole.
int32_t TextOrder(const string& a, const string& b) {
  if (a.Storage() == b.Storage()) return 0;
  if (a.IsEmpty()) return -1;
  if (b.IsEmpty()) return 1;
  if (!ReadInPlace(a) || !ReadInPlace(b))
    return Sign(RuntimeStringCompare(a.Storage(), b.Storage()));
  const unsigned char* pa = reinterpret_cast<const unsigned char*>(a.CString());
  const unsigned char* pb = reinterpret_cast<const unsigned char*>(b.CString());
  int32_t la = a.Length(), lb = b.Length();
  int32_t n = la < lb ? la : lb;
  for (int32_t i = 0; i < n; ++i) {
    uint32_t ca = pa[i], cb = pb[i];
    if ((ca | cb) & 0x80) {
      // Two ASCII texts are compared byte by byte with their own folding.
      if (a.Encoding() == kEncodingASCII && b.Encoding() == kEncodingASCII)
        return Sign(RuntimeStringCompare(a.Storage(), b.Storage()));
      return Sign(UTF8StringCompare(pa + i, la - i, pb + i, lb - i, true));
    }
    if (ca == cb) continue;
    if (ca - 'a' < 26) ca -= 'a' - 'A';
    if (cb - 'a' < 26) cb -= 'a' - 'A';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return la < lb ? -1 : la > lb ? 1 : 0;
}

}  // namespace

// One sort of the rows first ... end - 1. Rows are named by their offset
// from the first.
struct ListboxSortRun {
  ListboxSortRun(RuntimeListbox* l, int32_t f, int32_t c)
      : list(l),
        first(f),
        column(c),
        direction(l->SortDirection(c)),
        handler(reinterpret_cast<ListboxCompareHandler>(l->Handler(kListboxCompareRows))) {}

  RuntimeListbox* list;
  int32_t first;
  int32_t column;
  int32_t direction;
  ListboxCompareHandler handler;
  int32_t count = 0;            // the list's rows when the sort began
  std::vector<RowEntry*> rows;  // as they stood
  std::vector<string> texts;    // each row's text in the column, held
  // The application closed the list or changed its rows during a
  // CompareRows: the rows are left as it left them.
  bool stopped = false;

  int32_t Order(int32_t a, int32_t b) {
    if (handler) {
      int32_t result = 0;
      bool given = false;
      if (!list->CallApplication([&] {
            given = handler(list->OwnerObject(), first + a, first + b, column, &result);
          }) ||
          list->Closing() || DynamicArrayCount(&list->mRows) != count) {
        stopped = true;
        return 0;
      }
      if (given) {
        if (direction == 1) return result;
        if (result < 0) return 1;
        if (result > 0) return -1;
      }
    }
    int32_t order = TextOrder(texts[a], texts[b]);
    return direction == 1 ? order : -order;
  }

  bool Less(int32_t a, int32_t b) { return !stopped && Order(a, b) < 0; }

  // Whether the list still holds the rows it held when the sort began.
  bool RowsAsTheyStood() {
    if (list->Closing() || DynamicArrayCount(&list->mRows) != count) return false;
    for (size_t i = 0; i < rows.size(); ++i)
      if (list->RowEntryAt(first + (int32_t)i) != rows[i]) return false;
    return true;
  }

  void Run(int32_t end) {
    int32_t n = end - first;
    if (n < 2) return;
    count = DynamicArrayCount(&list->mRows);
    rows.resize((size_t)n);
    texts.resize((size_t)n);
    for (int32_t i = 0; i < n; ++i) {
      rows[i] = list->RowEntryAt(first + i);
      if (!rows[i]) return;
      if (CellEntry* cell = rows[i]->FindCell(column, false)) texts[i] = cell->text;
    }
    // after[i]: the row after row i's descendants (the end of its unit).
    std::vector<int32_t> after((size_t)n, n), open;
    for (int32_t i = 0; i < n; ++i) {
      while (!open.empty() && rows[open.back()]->depth >= rows[i]->depth) {
        after[open.back()] = i;
        open.pop_back();
      }
      open.push_back(i);
    }
    // Each level's units in order: the first of the top level, then for
    // every row the first of its children and for every unit the next.
    int32_t top = -1;
    std::vector<int32_t> firstChild((size_t)n, -1), next((size_t)n, -1), units;
    for (int32_t parent = -1; parent < n; ++parent) {
      int32_t from = parent + 1, to = parent < 0 ? n : after[parent];
      if (from >= to) continue;
      units.clear();
      for (int32_t u = from; u < to; u = after[u]) units.push_back(u);
      if (units.size() > 1)
        StableMergeSort(&units, [this](int32_t a, int32_t b) { return Less(a, b); });
      if (stopped) return;
      (parent < 0 ? top : firstChild[parent]) = units[0];
      for (size_t k = 0; k + 1 < units.size(); ++k) next[units[k]] = units[k + 1];
    }
    if (!RowsAsTheyStood()) return;
    // Each unit's row, then its children's units, then the next unit.
    std::vector<int32_t> pending{top};
    int32_t at = first;
    while (!pending.empty()) {
      int32_t u = pending.back();
      pending.pop_back();
      int32_t element = static_cast<int32_t>(reinterpret_cast<intptr_t>(rows[u]));
      DynamicArraySetElementAt(&list->mRows, at++, element);
      if (next[u] >= 0) pending.push_back(next[u]);
      if (firstChild[u] >= 0) pending.push_back(firstChild[u]);
    }
  }
};

void RuntimeListbox::SortLevel(int32_t first, int32_t end, int32_t column) {
  ListboxSortRun(this, first, column).Run(end);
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
