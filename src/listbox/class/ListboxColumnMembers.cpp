// The Listbox's column members: types, alignments and their offsets,
// headings, sort directions and pressing a heading. A list has 64 column
// slots: an index of 64 or more always raises OutOfBoundsException, and
// the members that accept the column count itself read or set the unused
// slot after the last column (its defaults, until something is set).
//
// Types and, beyond the pane's columns, alignments live in the object's
// design arrays, kept with or without a pane.
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/core/CommonListbox.h"
#include "listbox/pane/RuntimeListbox.h"

namespace {

// The design column count, the pane's when there is one.
int32_t ColumnCountOf(RuntimeObject *list) {
  RuntimeListbox *pane = ListboxPane(list);
  return pane ? pane->ColumnCount() : ListboxFields(list)->columnCount;
}

bool InDesignColumns(RuntimeObject *list, int32_t column, int32_t count) {
  if (column >= 0 && column < count && column < kListboxMaxColumns)
    return true;
  ListboxRaiseOutOfBounds();
  return false;
}

// Where an alignment of the column is kept: the pane's column, the
// object's design arrays (beyond the pane's columns, or without a pane,
// below the stored ColumnCount), or nowhere (raised).
enum AlignmentSlot { kNoSlot, kPaneColumn, kDesignSlot };
AlignmentSlot AlignmentSlotOf(RuntimeObject *list, int32_t column) {
  if (!list)
    return kNoSlot;
  if (RuntimeListbox *pane = ListboxPane(list)) {
    if (column < 0) {
      ListboxRaiseOutOfBounds();
      return kNoSlot;
    }
    if (column < pane->ColumnCount())
      return kPaneColumn;
  }
  return InDesignColumns(list, column, ListboxFields(list)->columnCount)
             ? kDesignSlot
             : kNoSlot;
}

} // namespace

extern "C" {

int32_t listColumnTypeGetter(RuntimeObject *list, int32_t column) {
  if (!list || !InDesignColumns(list, column, ColumnCountOf(list)))
    return 0;
  return ListboxFields(list)->columnTypes[column];
}

void listColumnTypeSetter(RuntimeObject *list, int32_t column, int32_t value) {
  if (!list || !InDesignColumns(list, column, ColumnCountOf(list)))
    return;
  ListboxFields(list)->columnTypes[column] = (uint8_t)value;
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->ColumnAlignmentChanged(column);
}

int32_t listColumnAlignmentGetter(RuntimeObject *list, int32_t column) {
  switch (AlignmentSlotOf(list, column)) {
  case kPaneColumn:
    return ListboxPane(list)->Column(column).alignment;
  case kDesignSlot:
    return ListboxFields(list)->columnAlignments[column];
  default:
    return 0;
  }
}

void listColumnAlignmentSetter(RuntimeObject *list, int32_t column,
                               int32_t value) {
  switch (AlignmentSlotOf(list, column)) {
  case kPaneColumn:
    CommonListboxSetColumnAlignmentOnly(ListboxPane(list), column, value);
    break;
  case kDesignSlot:
    ListboxFields(list)->columnAlignments[column] = (uint8_t)value;
    break;
  default:
    break;
  }
}

int32_t listColumnAlignmentOffsetGetter(RuntimeObject *list, int32_t column) {
  switch (AlignmentSlotOf(list, column)) {
  case kPaneColumn:
    return ListboxPane(list)->Column(column).alignmentOffset;
  case kDesignSlot:
    return ListboxFields(list)->columnAlignmentOffsets[column];
  default:
    return 0;
  }
}

void listColumnAlignmentOffsetSetter(RuntimeObject *list, int32_t column,
                                     int32_t value) {
  switch (AlignmentSlotOf(list, column)) {
  case kPaneColumn:
    CommonListboxSetColumnAlignmentOffset(ListboxPane(list), column, value);
    break;
  case kDesignSlot:
    ListboxFields(list)->columnAlignmentOffsets[column] = (int16_t)value;
    break;
  default:
    break;
  }
}

// -1 reads every column's heading, tab-separated.
stringStorage *listGetHeading(RuntimeObject *list, int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckColumn(pane, column, true, true))
    return nullptr;
  return ListboxPaneHeading(pane, column).ExtractStringStorage();
}

// -1 sets every heading from the first line of a tab-separated text.
void listSetHeading(RuntimeObject *list, int32_t column, stringStorage *text) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckColumn(pane, column, true, true))
    return;
  CommonListboxSetHeading(pane, column, string(text));
}

void listColumnPressHeader(RuntimeObject *list, int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckColumn(pane, column, false, false))
    return;
  CommonListboxSetSortedColumn(pane, column);
}

int32_t listColumnSortDirectionGetter(RuntimeObject *list, int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckColumn(pane, column, true, false))
    return 1;
  return pane->SortDirection(column);
}

// -1 sets every column's direction.
void listColumnSortDirectionSetter(RuntimeObject *list, int32_t column,
                                   int32_t direction) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane || !ListboxCheckColumn(pane, column, true, true))
    return;
  if (column >= 0) {
    CommonListboxSetSortDirection(pane, column, direction, false);
    return;
  }
  for (int32_t c = 0; c < pane->ColumnCount(); ++c)
    CommonListboxSetSortDirection(pane, c, direction, false);
}

} // extern "C"
