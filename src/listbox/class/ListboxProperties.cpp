// The list-wide properties of the Listbox: without a pane a setter stores
// the design value and a getter reads it back (or answers 0, -1 or nil);
// with one, getters ask the pane and setters update both.
#include <string>

#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"
#include "listbox/core/ColumnWidths.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"

namespace {

// Row -1 with column -1 stands for the whole list; listTextSetter passes a real row and column to
// redraw one cell.
void RedrawAll(RuntimeListbox *pane) { pane->InvalidateCells(-1, -1); }

// Replaces a string field of the record, which owns one reference to its storage. The new value is
// held in kept before the old one is let go, so storing a field's own string back into it still
// works.
void StoreString(stringStorage **field, stringStorage *value) {
  string kept(value);
  // Adopt takes over the field's reference in a temporary that ends with this statement, which
  // releases the old string. The field must be overwritten straight after, since it no longer owns
  // what it points to.
  string::Adopt(*field);
  *field = kept.ExtractStringStorage();
}

// Gives the caller a reference of its own to release, so the record's field keeps the one it
// holds.
stringStorage *Copy(stringStorage *value) {
  return string(value).ExtractStringStorage();
}

// The font of the five style fields goes to the heading, and every cell
// is drawn again.
void FontChanged(RuntimeObject *list, RuntimeListbox *pane) {
  // The font is built from the record, not from arguments, so a setter has to store its field
  // before calling this.
  FontSpec font = ListboxFontSpec(list);
  pane->SetFont(font);
  RedrawAll(pane);
}

// Shared by bold (1), italic (2) and underline (4). The flag is stored even without a pane, and
// before FontChanged, which reads it back from the record. Only the low byte of value counts, both
// for the field and for the pane's bit.
void SetStyleBit(RuntimeObject *list, uint8_t *field, int32_t bit,
                 int32_t value) {
  *field = (uint8_t)value;
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane)
    return;
  int32_t bits = pane->TextStyle();
  // Only the one bit changes: with bold and underline on, bits is 5, and turning bold off gives 5
  // & ~1 = 4, leaving underline alone.
  pane->SetTextStyle((uint8_t)value ? bits | bit : bits & ~bit);
  FontChanged(list, pane);
}

// Strips spaces at both ends and keeps those inside; tabs are not removed. For "  50% ", a is 2
// and b is 4, so three characters remain: "50%". A text of spaces alone gives an empty string.
std::string Trimmed(const std::string &s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos)
    return std::string();
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

} // namespace

extern "C" {

stringStorage *listTextFontGetter(RuntimeObject *list, int32_t) {
  return list ? Copy(ListboxFields(list)->textFont) : nullptr;
}

void listTextFontSetter(RuntimeObject *list, int32_t, stringStorage *name) {
  if (!list) {
    // A null list is reported here, as in listColumnWidthsGetter, while setters such as
    // listTextSizeSetter just return.
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "runListbox",
                         __LINE__, "data", nullptr);
    return;
  }
  StoreString(&ListboxFields(list)->textFont, name);
  if (RuntimeListbox *pane = ListboxPane(list)) {
    pane->SetTextFont(string(name));
    FontChanged(list, pane);
  }
}

int32_t listTextSizeGetter(RuntimeObject *list, int32_t) {
  return list ? ListboxFields(list)->textSize : 0;
}

void listTextSizeSetter(RuntimeObject *list, int32_t, int32_t size) {
  if (!list)
    return;
  // The record holds the size in 16 bits, and the pane is handed the same narrowed value so that
  // the two agree.
  ListboxFields(list)->textSize = (int16_t)size;
  if (RuntimeListbox *pane = ListboxPane(list)) {
    pane->SetTextSize((int16_t)size);
    FontChanged(list, pane);
  }
}

int32_t listBoldGetter(RuntimeObject *list, int32_t) {
  return list ? ListboxFields(list)->bold : 0;
}
void listBoldSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (list)
    SetStyleBit(list, &ListboxFields(list)->bold, 1, value);
}
int32_t listItalicGetter(RuntimeObject *list, int32_t) {
  return list ? ListboxFields(list)->italic : 0;
}
void listItalicSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (list)
    SetStyleBit(list, &ListboxFields(list)->italic, 2, value);
}
int32_t listUnderlineGetter(RuntimeObject *list, int32_t) {
  return list ? ListboxFields(list)->underline : 0;
}
void listUnderlineSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (list)
    SetStyleBit(list, &ListboxFields(list)->underline, 4, value);
}

int32_t listCountGetter(RuntimeObject *list, int32_t) {
  RuntimeListbox *pane = ListboxPane(list);
  return pane ? NuListboxRowCount(pane) : 0;
}

// Answered from the record even when there is a pane.
int32_t listLastIndexGetter(RuntimeObject *list, int32_t) {
  return list ? ListboxFields(list)->lastIndex : 0;
}

int32_t listSelectionGetter(RuntimeObject *list, int32_t) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane)
    return -1;
  // While a cell is being edited its row counts as the selection, whatever is selected: an edit in
  // row 3 answers 3 even if row 5 is the first selected row. Both edit coordinates must be set for
  // this.
  if (pane->EditRow() != -1 && pane->EditColumn() != -1)
    return pane->EditRow();
  return NuListboxFirstSelectedRow(pane);
}

// Without a pane the assignment is dropped, as the record keeps no selection.
void listSelectionSetter(RuntimeObject *list, int32_t, int32_t row) {
  if (RuntimeListbox *pane = ListboxPane(list))
    NuListboxSelectOnlyRow(pane, row, true);
}

stringStorage *listTextGetter(RuntimeObject *list, int32_t) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane)
    return nullptr;
  // Uses the first selected row directly, so unlike listSelectionGetter it doesn't prefer the row
  // being edited. The text is that of column 0.
  int32_t row = NuListboxFirstSelectedRow(pane);
  if (row < 0)
    return nullptr;
  return pane->GetCellText(true, row, 0).ExtractStringStorage();
}

void listTextSetter(RuntimeObject *list, int32_t, stringStorage *text) {
  RuntimeListbox *pane = ListboxPane(list);
  // A bound list ignores the assignment.
  if (!pane || pane->Bound())
    return;
  int32_t row = NuListboxFirstSelectedRow(pane);
  if (row < 0)
    return;
  // RowCells points at the row's first cell, so the write lands in column 0. It can be null, in
  // which case nothing changes.
  CellEntry *cell = pane->RowCells(row);
  if (!cell)
    return;
  cell->text = string(text);
  pane->InvalidateCells(row, 0);
}

int32_t listColumnCountGetter(RuntimeObject *list, int32_t) {
  if (RuntimeListbox *pane = ListboxPane(list))
    return pane->ColumnCount();
  return list ? ListboxFields(list)->columnCount : 0;
}

void listColumnCountSetter(RuntimeObject *list, int32_t, int32_t count) {
  if (!list)
    return;
  if (count == 0)
    count = 1;
  // The unsigned comparison catches negative counts too: -1 becomes 4294967295 and so ends as 64,
  // just as 65 does. With 0 already turned into 1, the count is between 1 and 64 from here on.
  if ((uint32_t)count > 64)
    count = 64;
  if (RuntimeListbox *pane = ListboxPane(list)) {
    // The count must change before the relayout, which works out widths for the columns the pane
    // then has. The record's count is written only without a pane, matching the getter, which asks
    // the pane first.
    pane->SetColumnCount(count);
    listRelayoutColumns(list);
    RedrawAll(pane);
  } else {
    ListboxFields(list)->columnCount = count;
  }
}

void listRelayoutColumns(RuntimeObject *list) {
  if (RuntimeListbox *pane = ListboxPane(list))
    CommonListboxComputeColumnWidths(pane);
}

stringStorage *listColumnWidthsGetter(RuntimeObject *list, int32_t) {
  if (!list) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "runListbox",
                         __LINE__, "list", nullptr);
    return nullptr;
  }
  ListboxObject *o = ListboxFields(list);
  if (RuntimeListbox *pane = ListboxPane(list)) {
    // Three columns with "1*", "50" and "2*" read as "1*, 50, 2*". The setter trims the spaces
    // after the commas, so this text can be assigned back.
    string joined;
    for (int32_t c = 0; c < pane->ColumnCount(); ++c) {
      if (c > 0)
        joined += ", ";
      joined += CommonListboxWidthExpression(pane, c);
    }
    // Reading refreshes the record from the pane, because the setter leaves the record's text
    // alone while a pane exists.
    StoreString(&o->columnWidths, joined.Storage());
  }
  return Copy(o->columnWidths);
}

void listColumnWidthsSetter(RuntimeObject *list, int32_t,
                            stringStorage *widths) {
  if (!list)
    return;
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane) {
    StoreString(&ListboxFields(list)->columnWidths, widths);
    return;
  }
  string utf8 = string(widths).GetUTF8String();
  // In UTF-8 a comma byte is never part of a longer character, so the text can be split by bytes
  // without cutting one.
  std::string rest = utf8.IsEmpty()
                         ? std::string()
                         : std::string(utf8.CString(), utf8.Length());
  // Goes by the pane's columns, not by the entries: surplus entries are ignored and missing ones
  // become "1*". With "50, 20%" and three columns, column 0 gets "50", column 1 gets "20%", and
  // column 2 finds rest empty and gets "1*".
  for (int32_t c = 0; c < pane->ColumnCount(); ++c) {
    std::string expression;
    if (rest.empty()) {
      expression = "1*";
    } else {
      size_t comma = rest.find(',');
      // Without a comma, substr takes the whole remainder, and rest is then emptied so that later
      // columns fall to the default.
      expression = Trimmed(rest.substr(0, comma));
      rest =
          comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    CommonListboxSetWidthExpression(
        pane, c,
        string(expression.data(), (int32_t)expression.size(), kEncodingUTF8));
  }
  listRelayoutColumns(list);
  RedrawAll(pane);
}

void listHierarchicalSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  ListboxFields(list)->hierarchical = (uint8_t)value;
  if (RuntimeListbox *pane = ListboxPane(list)) {
    pane->SetHierarchical((uint8_t)value != 0);
    // The row height is marked stale before the redraw, so the cells are drawn with a height
    // worked out for the new mode.
    pane->InvalidateRowHeight();
    RedrawAll(pane);
  }
}

void listEnableDragSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  ListboxFields(list)->enableDrag = (uint8_t)value;
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->SetEnableDrag((uint8_t)value != 0);
}

void ListEnableDragReorderSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  ListboxFields(list)->enableDragReorder = (uint8_t)value;
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->SetEnableDragReorder((uint8_t)value != 0);
}

int32_t listSelCountGetter(RuntimeObject *list, int32_t) {
  RuntimeListbox *pane = ListboxPane(list);
  return pane ? NuListboxSelectedCount(pane) : 0;
}

void RuntimeListInitialValueSetter(RuntimeObject *list, int32_t,
                                   stringStorage *text) {
  if (!list)
    return;
  StoreString(&ListboxFields(list)->initialValue, text);
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->SetInitialValue(string(text));
}

void listHasHeadingSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  bool on = (uint8_t)value != 0;
  ListboxFields(list)->hasHeading = on;
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane)
    return;
  pane->SetHasHeading(on);
  // The pane keeps its sort directions and sorted column itself, so a heading that is turned on
  // has them applied again from there, after the widths are computed.
  if (on) {
    CommonListboxComputeColumnWidths(pane);
    for (int32_t c = 0; c < pane->ColumnCount(); ++c)
      CommonListboxSetSortDirection(pane, c, pane->SortDirection(c), true);
    CommonListboxSetSortedColumn(pane, pane->SortedColumn());
  } else {
    CommonListboxDeleteHeader(pane);
  }
  // The bounds are unchanged; setting them again makes the pane lay itself out with or without the
  // heading.
  pane->SetBounds(pane->Bounds(), true);
  pane->InvalidateBounds();
}

int32_t listSortedColumnGetter(RuntimeObject *list, int32_t) {
  if (RuntimeListbox *pane = ListboxPane(list))
    return pane->SortedColumn();
  return list ? ListboxFields(list)->sortedColumn : 0;
}

void listSortedColumnSetter(RuntimeObject *list, int32_t, int32_t column) {
  // Only stores the column in the pane, whereas listHeadingIndexSetter goes through
  // CommonListboxSetSortedColumn, the same call that pressing a heading makes.
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->StoreSortedColumn(column);
  else if (list)
    ListboxFields(list)->sortedColumn = column;
}

void listHeadingIndexSetter(RuntimeObject *list, int32_t, int32_t column) {
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane) {
    if (list)
      ListboxFields(list)->sortedColumn = column;
    return;
  }
  // -1 is accepted along with the real columns: with three columns, -1 to 2 pass and 3 raises.
  // Without a pane the value is stored unchecked.
  if (column < -1 || column >= pane->ColumnCount()) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  CommonListboxSetSortedColumn(pane, column);
}

int32_t listScrollPositionGetter(RuntimeObject *list, int32_t) {
  if (RuntimeListbox *pane = ListboxPane(list))
    return NuListboxTopRow(pane);
  return list ? ListboxFields(list)->scrollPosition : 0;
}

void listScrollPositionSetter(RuntimeObject *list, int32_t, int32_t row) {
  // Clamped before the branch, so neither the pane nor the record receives a negative row.
  if (row < 0)
    row = 0;
  if (RuntimeListbox *pane = ListboxPane(list))
    NuListboxScrollToRow(pane, row);
  else if (list)
    ListboxFields(list)->scrollPosition = row;
}

int32_t listScrollPositionXGetter(RuntimeObject *list, int32_t) {
  if (RuntimeListbox *pane = ListboxPane(list))
    return pane->HScrollOffset();
  return list ? ListboxFields(list)->scrollPositionX : 0;
}

void listScrollPositionXSetter(RuntimeObject *list, int32_t, int32_t x) {
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->SetScrollPositionX(x);
  else if (list)
    ListboxFields(list)->scrollPositionX = x;
}

void listHScrollBarSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  ListboxFields(list)->scrollBarHorizontal = (uint8_t)value;
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane)
    return;
  if ((uint8_t)value)
    pane->CreateHScrollBar();
  else
    pane->DestroyHScrollBar();
  // Same bounds again, so that the layout takes account of the scroll bar just created or
  // destroyed.
  pane->SetBounds(pane->Bounds(), true);
}

void listVScrollBarSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  ListboxFields(list)->scrollBarVertical = (uint8_t)value;
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane)
    return;
  if ((uint8_t)value)
    pane->CreateVScrollBar();
  else
    pane->DestroyVScrollBar();
  pane->SetBounds(pane->Bounds(), true);
}

stringStorage *ListboxDataSourceGetter(RuntimeObject *list, int32_t) {
  return list ? Copy(ListboxFields(list)->dataSource) : nullptr;
}

void ListboxDataSourceSetter(RuntimeObject *list, int32_t,
                             stringStorage *name) {
  if (!list)
    return;
  StoreString(&ListboxFields(list)->dataSource, name);
  if (RuntimeListbox *pane = ListboxPane(list)) {
    // The old binding is dropped before the pane binds to the new name.
    pane->UnbindDataSource();
    pane->BindDataSource(string(name));
  }
}

void ListboxDataFieldSetter(RuntimeObject *list, int32_t, stringStorage *name) {
  if (!list)
    return;
  StoreString(&ListboxFields(list)->dataField, name);
  // A changed field takes effect by binding again to the data source name already in the record.
  if (RuntimeListbox *pane = ListboxPane(list))
    pane->BindDataSource(string(ListboxFields(list)->dataSource));
}

void listHGridLinesSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  ListboxFields(list)->gridLinesHorizontal = value;
  if (RuntimeListbox *pane = ListboxPane(list)) {
    // SetGridLines takes both directions at once, so the vertical setting is passed back
    // unchanged.
    pane->SetGridLines(value, pane->VGridLines());
    RedrawAll(pane);
  }
}

void listVGridLinesSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  ListboxFields(list)->gridLinesVertical = value;
  if (RuntimeListbox *pane = ListboxPane(list)) {
    pane->SetGridLines(pane->HGridLines(), value);
    RedrawAll(pane);
  }
}

void listDefaultRowHeightSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  // The pane isn't handed the height: it asks its owner object for this record value, so a redraw
  // is enough.
  ListboxFields(list)->defaultRowHeight = value;
  if (RuntimeListbox *pane = ListboxPane(list))
    RedrawAll(pane);
}

// The in-place editor comes with cell editing: until then there is none.
void listRequiresSelectionSetter(RuntimeObject *list, int32_t, int32_t value) {
  if (!list)
    return;
  ListboxFields(list)->requiresSelection = (uint8_t)value;
  RuntimeListbox *pane = ListboxPane(list);
  if (!pane)
    return;
  pane->SetRequiresSelection((uint8_t)value != 0);
  // Turning the requirement on with nothing selected selects row 0. The getter answers the edited
  // row during an edit, so an open edit counts as a selection and is left as it is.
  if ((uint8_t)value && listSelectionGetter(list, 0) == -1)
    listSelectionSetter(list, 0, 0);
}

void listAutoHideScrollbarSetter(RuntimeObject *, int32_t, int32_t) {}

} // extern "C"
