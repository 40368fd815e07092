// The selection: queries over the ranges, and the range algebra that
// selecting, deselecting, inserting and removing rows performs.
#include "listbox/engine/NuListboxAccess.h"

namespace {

bool InRows(NuListbox* list, int32_t row) { return row >= 0 && row < NuFields(list).mRowCount; }

NuListboxRange* NewRange(NuListboxRange* next, int32_t first, int32_t count) {
  return new NuListboxRange{next, first, count};
}

// The change of one row, without telling the delegate.
void ChangeRow(NuListbox* list, int32_t r, bool on) {
  // Relies on the check in NuListboxSetRowSelected that the row exists and is not yet in the
  // wanted state: turning on a row that is already selected could make two ranges overlap.
  NuListbox::Fields& f = NuFields(list);
  if (!on) {
    // Walks the pointers that lead to the ranges, so that an emptied range is unlinked the same
    // way at the head as further on.
    NuListboxRange** link = &f.mSelection;
    while (*link && !(r >= (*link)->first && r < (*link)->first + (*link)->count))
      link = &(*link)->next;
    NuListboxRange* range = *link;
    if (!range) return;
    int32_t end = range->first + range->count;
    if (r == range->first) {
      range->first++;
      range->count--;
    } else if (r == end - 1) {
      range->count--;
    } else {
      // A row inside the range splits it: taking row 5 out of rows 3 to 7 (end 8) adds a range at
      // 6 of 2 rows and shortens this one to 2 rows, 3 and 4.
      range->next = NewRange(range->next, r + 1, end - r - 1);
      range->count = r - range->first;
    }
    if (range->count == 0) {
      *link = range->next;
      delete range;
    }
  } else {
    NuListboxRange* range = f.mSelection;
    // The first range in list order that borders the row takes it. With 2 to 3 and 5 to 6
    // selected, row 4 joins just one of them, and the two then touch.
    for (; range; range = range->next) {
      if (r == range->first - 1) {
        range->first = r;
        range->count++;
        break;
      }
      if (r == range->first + range->count) {
        range->count++;
        break;
      }
    }
    if (!range) f.mSelection = NewRange(f.mSelection, r, 1);
  }
  list->InvalidateRow(r);
}

}  // namespace

void NuListboxFreeSelection(NuListbox* list) {
  NuListbox::Fields& f = NuFields(list);
  NuListboxRange* range = f.mSelection;
  // Detached before the walk, so that a query made during the invalidation finds no selection
  // instead of a range already freed.
  f.mSelection = nullptr;
  while (range) {
    NuListboxRange* next = range->next;
    if (!f.mSuppressRowInvalidation)
      for (int32_t r = range->first; r < range->first + range->count; ++r) list->InvalidateRow(r);
    delete range;
    range = next;
  }
}

int32_t NuListboxRowCount(NuListbox* list) { return NuFields(list).mRowCount; }

NuListboxRange* NuListboxSelectionRanges(NuListbox* list) { return NuFields(list).mSelection; }

bool NuListboxRowIsSelected(NuListbox* list, int32_t row) {
  for (NuListboxRange* r = NuFields(list).mSelection; r; r = r->next)
    if (row >= r->first && row < r->first + r->count) return true;
  return false;
}

int32_t NuListboxSelectedCount(NuListbox* list) {
  int32_t n = 0;
  for (NuListboxRange* r = NuFields(list).mSelection; r; r = r->next) n += r->count;
  return n;
}

int32_t NuListboxFirstSelectedRow(NuListbox* list) {
  int32_t best = -1;
  for (NuListboxRange* r = NuFields(list).mSelection; r; r = r->next)
    if (r->count > 0 && r->first < NuFields(list).mRowCount && (best < 0 || r->first < best))
      best = r->first;
  return best;
}

int32_t NuListboxLastSelectedRow(NuListbox* list) {
  int32_t best = -1;
  // The empty range of an empty list ends at -1, so it never beats the starting value.
  for (NuListboxRange* r = NuFields(list).mSelection; r; r = r->next)
    if (r->first + r->count - 1 > best) best = r->first + r->count - 1;
  return best;
}

bool NuListboxNextSelectedRow(NuListbox* list, int32_t* row) {
  int32_t best = -1;
  for (NuListboxRange* r = NuFields(list).mSelection; r; r = r->next) {
    // The ranges are unordered, so each call scans them all for the smallest candidate. With 7 to
    // 9 and 2 to 4 selected, *row = 3 gives 4; from 4, the second range offers 5, which is past
    // its end, and 7 wins.
    int32_t candidate = r->first > *row + 1 ? r->first : *row + 1;
    if (candidate < r->first + r->count && candidate < NuFields(list).mRowCount &&
        (best < 0 || candidate < best))
      best = candidate;
  }
  if (best < 0) return false;
  *row = best;
  return true;
}

void NuListboxSetRowSelected(NuListbox* list, int32_t row, bool on) {
  // A row already in the wanted state opens no change, so the delegate hears nothing.
  if (!InRows(list, row) || NuListboxRowIsSelected(list, row) == on) return;
  NuListboxBeginChange(list);
  ChangeRow(list, row, on);
  NuListboxEndChange(list);
}

void NuListboxSelectOnlyRow(NuListbox* list, int32_t row, bool scroll) {
  NuListbox::Fields& f = NuFields(list);
  if (!InRows(list, row)) row = -1;
  // The change is reported even when the row was already the only one selected.
  NuListboxBeginChange(list);
  NuListboxFreeSelection(list);
  if (row >= 0) {
    f.mSelection = NewRange(nullptr, row, 1);
    if (!f.mSuppressRowInvalidation) {
      list->InvalidateRow(row);
      if (scroll) NuListboxScrollRowIntoView(list, row);
    }
  }
  NuListboxEndChange(list);
}

void NuListboxSelectRange(NuListbox* list, int32_t a, int32_t b) {
  if (InRows(list, a) && InRows(list, b)) {
    int32_t low = a < b ? a : b, high = a < b ? b : a;
    // Each row is its own change: a handler that closes the list ends it.
    for (int32_t r = low; r <= high && !list->Closing(); ++r)
      NuListboxSetRowSelected(list, r, true);
  } else if (InRows(list, a)) {
    NuListboxSetRowSelected(list, a, true);
  } else {
    NuListboxSetRowSelected(list, b, true);
  }
}

void NuListboxSelectAll(NuListbox* list) {
  NuListbox::Fields& f = NuFields(list);
  if (!f.mMultipleSelection) return;
  NuListboxRange* s = f.mSelection;
  // Only a single range over all rows counts as done; touching ranges that cover every row are
  // replaced by one, and that is reported as a change.
  if (s && s->first == 0 && s->count == f.mRowCount) return;
  NuListboxBeginChange(list);
  NuListboxFreeSelection(list);
  f.mSelection = NewRange(nullptr, 0, f.mRowCount);
  list->InvalidateCells(-1, -1);
  NuListboxEndChange(list);
}

void NuListboxInsertRows(NuListbox* list, int32_t at, int32_t n) {
  NuListbox::Fields& f = NuFields(list);
  if (n <= 0) return;
  if (at < 0) at = 0;
  if (at > f.mRowCount) at = f.mRowCount;
  f.mRowCount += n;
  for (NuListboxRange* r = f.mSelection; r; r = r->next) {
    // Rows inserted right at a range's start push it down whole, so they come in unselected.
    if (r->first >= at) {
      r->first += n;
    } else if (at < r->first + r->count) {
      int32_t before = at - r->first;
      // Inserting 3 rows at 4 into the range 2 to 5 leaves 2 to 3 and adds 7 to 8; stepping onto
      // the new range keeps the loop from shifting it again.
      r->next = NewRange(r->next, at + n, r->count - before);
      r->count = before;
      r = r->next;  // already in place
    }
  }
  list->SetLayoutChanged(true);
  list->RowsChanged(at);
}

void NuListbox::RemoveRows(int32_t at, int32_t n) {
  NuListbox::Fields& f = m;
  // Only rows that exist can go: the count never drops below 0.
  if (n <= 0 || at < 0 || at >= f.mRowCount) return;
  // Compared by subtraction, so that a huge n cannot overflow at + n; the sums below rely on this
  // limit.
  if (n > f.mRowCount - at) n = f.mRowCount - at;
  bool overlapped = false;
  NuListboxRange** link = &f.mSelection;
  while (NuListboxRange* r = *link) {
    int32_t end = r->first + r->count;
    if (r->first >= at + n) {
      r->first -= n;
    } else if (end > at) {
      // The change opens at the first range that loses rows; ranges that merely move up report
      // nothing.
      if (!overlapped) {
        overlapped = true;
        NuListboxBeginChange(this);
      }
      if (at <= r->first) {
        // Removing 3 rows at 4 from the range 5 to 9 (end 10) leaves 10 - 4 - 3 = 3 rows, now 4 to
        // 6. Zero or less means that the whole range went, and it is deleted below.
        r->count = end - at - n;
        r->first = at;
      } else if (at + n >= end) {
        r->count = at - r->first;
      } else {
        r->count = at - r->first;
        // Removing 3 rows at 4 from 2 to 9 keeps 2 to 3 and adds 4 to 6, the former rows 7 to 9.
        // The new range is in the new numbering, so the walk must skip it or it would be cut
        // again.
        r->next = NewRange(r->next, at, end - at - n);
        link = &r->next->next;  // the new range is already in place
        continue;
      }
    }
    if (r->count <= 0) {
      *link = r->next;
      delete r;
      continue;
    }
    link = &r->next;
  }
  f.mRowCount -= n;
  // Closed after the row count drops, so that SelectionChanged sees ranges and count that agree.
  if (overlapped) NuListboxEndChange(this);
  SetLayoutChanged(true);
  RowsChanged(at);
}
