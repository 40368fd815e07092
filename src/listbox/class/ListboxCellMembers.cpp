// The Listbox's cell members: text, tags, check marks, types, styles,
// alignment and borders of single cells, and redrawing them. Without a
// pane they do nothing (getters answer 0, False or nil; borders -1). A
// row out of range raises OutOfBoundsException; so does a column above
// 255 (a cell of any column up to 255 may be given settings), and for
// borders a column after the column count's slot. A list bound to a data
// provider keeps its cells as they are.
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"

namespace {

// The cell's settings, when it has a record; nothing is created.
CellEntry *ExistingCell(RuntimeListbox *pane, int32_t row, int32_t column) {
  // Null means that the cell has no record yet, which callers treat as every setting being 0 or
  // nil.
  return pane->FindCell(row, column, false);
}

// The pane of a list whose cell may be changed: null (nothing to do)
// without a pane, when bound, or when the cell is out of range (raised).
// The tags and styles check the range of a bound list too, the other
// settings do not.
enum BoundCheck { kBoundFirst, kRangeFirst };
// Callers need only test for null: an exception that was due has been raised by then, and they
// must neither touch the cell nor redraw.
RuntimeListbox *ChangeableCell(RuntimeObject *list, int32_t row,
                               int32_t column, BoundCheck order) {
  RuntimeListbox *pane = ListboxPane(list);
  // The order of the tests decides whether a bad index is reported. For a bound list with a row
  // out of range, kBoundFirst stops at the first Bound and raises nothing; kRangeFirst skips that
  // test, lets ListboxCheckCell raise, and leaves it to the last Bound to turn away the cells that
  // are in range.
  if (!pane || (order == kBoundFirst && pane->Bound()) ||
      !ListboxCheckCell(pane, row, column) || pane->Bound())
    return nullptr;
  return pane;
}

// The common path of the setters for tag, check, type and alignment. The change is a callable run
// at once on the cell's record, so it may capture the new value by copy and need not think of
// panes or ranges.
template <typename F>
void ChangeCell(RuntimeObject *list, int32_t row, int32_t column, F change,
                BoundCheck order = kBoundFirst) {
  RuntimeListbox *pane = ChangeableCell(list, row, column, order);
  if (!pane)
    return;
  // With true a missing record is made. The result is still tested, as the change must not run on
  // null.
  if (CellEntry *cell = pane->FindCell(row, column, true))
    change(cell);
  // The redraw is asked for without comparing old and new values, unlike in SetStyleBit.
  pane->InvalidateCells(row, column);
}

// Bound is not asked here, so a bound list answers from whatever record the cell has. Reading
// makes no record: a cell without one gives 0, the same as a cell whose setting is 0.
template <typename F>
int32_t ReadCell(RuntimeObject *list, int32_t row, int32_t column, F read) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckCell(pane, row, column))
    return 0;
  CellEntry *cell = ExistingCell(pane, row, column);
  return cell ? read(cell) : 0;
}

// The range is checked before Bound, so a bound list raises for a bad index and answers 0 for a
// good one. The masked bit is turned into 1 or 0: a style of 6 asked for bit 4 gives 1, not 4.
int32_t GetStyleBit(RuntimeObject *list, int32_t row, int32_t column,
                    uint8_t bit) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckCell(pane, row, column) || pane->Bound())
    return 0;
  CellEntry *cell = ExistingCell(pane, row, column);
  return cell && (cell->style & bit) ? 1 : 0;
}

// The same style again draws nothing.
void SetStyleBit(RuntimeObject *list, int32_t row, int32_t column,
                 uint8_t bit, int32_t value) {
  // The record is looked up without making one first, so that an old style can be told from no
  // style at all.
  RuntimeListbox *pane = ChangeableCell(list, row, column, kRangeFirst);
  if (!pane)
    return;
  CellEntry *cell = ExistingCell(pane, row, column);
  if (cell) {
    // Only the given bit changes. With a style of 5, setting bit 2 gives 7 and clearing bit 1
    // gives 4. Whatever value is not 0 counts as True.
    uint8_t style = value ? cell->style | bit : cell->style & ~bit;
    if (style == cell->style)
      return;
    cell->style = style;
  } else if ((cell = pane->FindCell(row, column, true))) {
    // A new record has no earlier style to keep, so the whole byte is written rather than one bit
    // merged in.
    cell->style = value ? bit : 0;
  }
  pane->InvalidateCells(row, column);
}

// The row and the column are checked apart because borders have their own column limit. The -1
// comes back both without a pane and after an exception was raised.
int32_t GetBorder(RuntimeObject *list, int32_t side, int32_t row,
                  int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckRow(pane, row) ||
      !ListboxCheckColumn(pane, column, true, false))
    return -1;
  return pane->CellBorder(side, row, column, true);
}

// Neither Bound nor a redraw appears here; the value goes to the pane's SetCellBorder as it is.
void SetBorder(RuntimeObject *list, int32_t side, int32_t row, int32_t column,
               int32_t value) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckRow(pane, row) ||
      !ListboxCheckColumn(pane, column, true, false))
    return;
  pane->SetCellBorder(side, row, column, value);
}

} // namespace

extern "C" {

// Unlike the other getters this one checks no index itself; row and column go straight to the
// pane's GetCellText.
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

RuntimeObject *listGetCellTag(RuntimeObject *list, int32_t row,
                              int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckCell(pane, row, column) || pane->Bound())
    return nullptr;
  CellEntry *cell = ExistingCell(pane, row, column);
  RuntimeObject *tag = cell ? cell->Tag() : nullptr;
  // The caller receives a reference of its own, hence the lock; a nil tag has nothing to lock.
  if (tag)
    RuntimeLockObject(tag);
  return tag;
}

void listSetCellTag(RuntimeObject *list, int32_t row, int32_t column,
                    RuntimeObject *tag) {
  // A nil tag takes the same path as an object, so it replaces the old tag and a cell without a
  // record gets one.
  ChangeCell(list, row, column,
             [tag](CellEntry *cell) { cell->Details().tag = ObjectRef(tag); },
             kRangeFirst);
}

int32_t listCellCheckGetter(RuntimeObject *list, int32_t row, int32_t column) {
  return ReadCell(list, row, column,
                  [](CellEntry *cell) { return (int32_t)cell->check; });
}

void listCellCheckSetter(RuntimeObject *list, int32_t row, int32_t column,
                         int32_t value) {
  ChangeCell(list, row, column,
             [value](CellEntry *cell) { cell->check = (uint8_t)value; });
}

int32_t listCellTypeGetter(RuntimeObject *list, int32_t row, int32_t column) {
  return ReadCell(list, row, column,
                  [](CellEntry *cell) { return (int32_t)cell->type; });
}

void listCellTypeSetter(RuntimeObject *list, int32_t row, int32_t column,
                        int32_t value) {
  // The type is kept in one byte, so values from 0 to 255 read back as they were set.
  ChangeCell(list, row, column,
             [value](CellEntry *cell) { cell->type = (uint8_t)value; });
}

int32_t listCellAlignmentGetter(RuntimeObject *list, int32_t row,
                                int32_t column) {
  // This is the cell's own setting: a cell without a record answers 0, and the column's alignment
  // is not looked up here.
  return ReadCell(list, row, column,
                  [](CellEntry *cell) { return cell->Alignment(); });
}

void listCellAlignmentSetter(RuntimeObject *list, int32_t row, int32_t column,
                             int32_t value) {
  ChangeCell(list, row, column,
             [value](CellEntry *cell) { cell->Details().alignment = value; });
}

int32_t listCellAlignmentOffsetGetter(RuntimeObject *list, int32_t row,
                                      int32_t column) {
  return ReadCell(list, row, column,
                  [](CellEntry *cell) { return cell->AlignmentOffset(); });
}

void listCellAlignmentOffsetSetter(RuntimeObject *list, int32_t row,
                                   int32_t column, int32_t value) {
  ChangeCell(list, row, column,
             [value](CellEntry *cell) { cell->Details().alignmentOffset = value; });
}

int32_t listGetCellBold(RuntimeObject *list, int32_t row, int32_t column) {
  // Bold is bit 1, italic 2 and underline 4 of one style byte, so a bold and underlined cell holds
  // 5. Each getter must use the same bit as its setter below.
  return GetStyleBit(list, row, column, 1);
}
int32_t listGetCellItalic(RuntimeObject *list, int32_t row, int32_t column) {
  return GetStyleBit(list, row, column, 2);
}
int32_t listGetCellUnderline(RuntimeObject *list, int32_t row,
                             int32_t column) {
  return GetStyleBit(list, row, column, 4);
}
void listSetCellBold(RuntimeObject *list, int32_t row, int32_t column,
                     int32_t value) {
  SetStyleBit(list, row, column, 1, value);
}
void listSetCellItalic(RuntimeObject *list, int32_t row, int32_t column,
                       int32_t value) {
  SetStyleBit(list, row, column, 2, value);
}
void listSetCellUnderline(RuntimeObject *list, int32_t row, int32_t column,
                          int32_t value) {
  SetStyleBit(list, row, column, 4, value);
}

int32_t listGetCellBorderTop(RuntimeObject *list, int32_t row,
                             int32_t column) {
  // The four sides differ only in the constant handed on, which comes before row and column in
  // GetBorder and SetBorder.
  return GetBorder(list, kBorderTop, row, column);
}
int32_t listGetCellBorderLeft(RuntimeObject *list, int32_t row,
                              int32_t column) {
  return GetBorder(list, kBorderLeft, row, column);
}
int32_t listGetCellBorderBottom(RuntimeObject *list, int32_t row,
                                int32_t column) {
  return GetBorder(list, kBorderBottom, row, column);
}
int32_t listGetCellBorderRight(RuntimeObject *list, int32_t row,
                               int32_t column) {
  return GetBorder(list, kBorderRight, row, column);
}
void listSetCellBorderTop(RuntimeObject *list, int32_t row, int32_t column,
                          int32_t value) {
  SetBorder(list, kBorderTop, row, column, value);
}
void listSetCellBorderLeft(RuntimeObject *list, int32_t row, int32_t column,
                           int32_t value) {
  SetBorder(list, kBorderLeft, row, column, value);
}
void listSetCellBorderBottom(RuntimeObject *list, int32_t row, int32_t column,
                             int32_t value) {
  SetBorder(list, kBorderBottom, row, column, value);
}
void listSetCellBorderRight(RuntimeObject *list, int32_t row, int32_t column,
                            int32_t value) {
  SetBorder(list, kBorderRight, row, column, value);
}

// -1 stands for every row or every column.
void listInvalidateCell(RuntimeObject *list, int32_t row, int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane)
    return;
  // Only the lower limit is tested; larger indexes are passed on to InvalidateCells. Without a
  // pane even -2 raises nothing, since the pane is tested first.
  if (row < -1 || column < -1) {
    ListboxRaiseOutOfBounds();
    // Raising does not by itself leave this function, so the return keeps the bad index from the
    // pane.
    return;
  }
  pane->InvalidateCells(row, column);
}

} // extern "C"
