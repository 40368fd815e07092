// The Listbox's row members: adding, inserting, removing and emptying
// rows, a row's text, picture, selection and expansion, sorting again, and
// the cell under a point. Without a pane they do nothing (getters answer
// False or nil); a row out of range raises OutOfBoundsException, and a
// list bound to a data provider keeps its rows.
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"

namespace {

// RuntimeListAddRow and RuntimeListAddParent differ only in the kind they pass here. A negative
// answer from AddTextRow leaves lastIndex at its earlier value, so lastIndex names the last row
// that really went in.
void AddRowCommon(RuntimeObject *list, stringStorage *text, int32_t kind) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || pane->Bound())
    return;
  int32_t row = pane->AddTextRow(string(text), kind);
  if (row >= 0)
    ListboxFields(list)->lastIndex = row;
}

void InsertRowCommon(RuntimeObject *list, int32_t row, stringStorage *text,
                     int32_t kind, int32_t indent) {
  // The pane goes on unchecked, null included, and the row with it: unlike AddRowCommon, this
  // helper leaves those tests to ListboxPaneInsertRow and reads only the sign of its answer.
  int32_t at =
      ListboxPaneInsertRow(ListboxPane(list), row, string(text), kind, indent);
  if (at >= 0)
    ListboxFields(list)->lastIndex = at;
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

void RuntimeListInsertRow(RuntimeObject *list, int32_t row,
                          stringStorage *text, int32_t indent) {
  InsertRowCommon(list, row, text, kRowPlain, indent);
}

void RuntimeListInsertParent(RuntimeObject *list, int32_t row,
                             stringStorage *text, int32_t indent) {
  InsertRowCommon(list, row, text, kRowCollapsed, indent);
}

void RuntimeRemoveRow(RuntimeObject *list, int32_t row) {
  ListboxPaneRemoveRow(ListboxPane(list), row);
}

stringStorage *RuntimeGetRow(RuntimeObject *list, int32_t row) {
  RuntimeListbox *pane = ListboxPane(list);
  // The storage is taken out of the temporary string, which is destroyed at the end of this
  // statement, so that the caller is left with text that outlives it.
  return pane ? pane->GetCellText(true, row, 0).ExtractStringStorage()
              : nullptr;
}

void RuntimeSetRow(RuntimeObject *list, int32_t row, stringStorage *text) {
  ListboxPaneSetRow(ListboxPane(list), row, string(text));
}

void RuntimeListResort(RuntimeObject *list) {
  // The pane's own sorted column is handed back to it, so the rows are sorted again without a
  // change of column.
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->SortByColumn(pane->SortedColumn());
}

RuntimeObject *listGetRowPicture(RuntimeObject *list, int32_t row) {
  RuntimeListbox *pane = ListboxPane(list);
  // The order of the tests matters: a missing pane must be caught before it is used, and a bound
  // list answers nil before its row is looked at, so that no exception is raised for it.
  if (!pane || pane->Bound() || !ListboxCheckRow(pane, row))
    return nullptr;
  RuntimeObject *picture = pane->RowPicture(row);
  // The pane still holds the picture, so it is locked before it goes to the caller; nil is
  // returned without a lock.
  if (picture)
    RuntimeLockObject(picture);
  return picture;
}

void listSetRowPicture(RuntimeObject *list, int32_t row,
                       RuntimeObject *picture) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || pane->Bound() || !ListboxCheckRow(pane, row))
    return;
  // The picture is passed on as it came, nil included, and is not locked here.
  pane->SetRowPicture(row, picture);
}

// Selection takes any row: one outside the list is not selected.
int32_t listGetSelected(RuntimeObject *list, int32_t row) {
  RuntimeListbox *pane = ListboxPane(list);
  return pane && NuListboxRowIsSelected(pane, row);
}

void listSetSelected(RuntimeObject *list, int32_t row, int32_t value) {
  // Any value but 0 selects the row, so 1 and -1 mean the same.
  if (RuntimeListbox *pane = ListboxPane(list))
    NuListboxSetRowSelected(pane, row, value != 0);
}

int32_t listGetExpanded(RuntimeObject *list, int32_t row) {
  RuntimeListbox *pane = ListboxPane(list);
  // Expanded is asked only once the row has passed the check, and the answer is always 0 or 1.
  return pane && ListboxCheckRow(pane, row) && pane->Expanded(row);
}

void listSetExpanded(RuntimeObject *list, int32_t row, int32_t value) {
  RuntimeListbox *pane = ListboxPane(list);
  // The row is checked before the value is read, so collapsing a row out of range raises just as
  // expanding it does.
  if (!pane || !ListboxCheckRow(pane, row))
    return;
  if (value)
    pane->ExpandRow(row);
  else
    pane->CollapseRow(row);
}

// The row and the column of a point are found by two separate calls; a caller who wants the cell
// makes both with the same x and y.
int32_t listRowFromXY(RuntimeObject *list, int32_t x, int32_t y) {
  return ListboxPaneRowFromXY(ListboxPane(list), x, y);
}

int32_t listColFromXY(RuntimeObject *list, int32_t x, int32_t y) {
  return ListboxPaneColumnFromXY(ListboxPane(list), x, y);
}

} // extern "C"
