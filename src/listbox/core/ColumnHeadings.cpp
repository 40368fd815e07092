// The columns' headings, sort directions, sorted column and alignments,
// and how they reach the heading buttons.
#include <string>

#include "controls/reports/PaneReports.h"
#include "listbox/core/CommonListbox.h"
#include "listbox/core/CommonListboxHeader.h"

namespace {

// The limit is the fixed capacity, not ColumnCount, so a setting can be stored for a column that
// the list does not show yet.
bool ValidColumn(int32_t c) { return c >= 0 && c < kListboxMaxColumns; }

// A heading's text: an empty one shows the column's number.
string HeadingText(int32_t c, const string& text) {
  return text.IsEmpty() ? string(std::to_string(c).c_str()) : text;
}

// Field n (from 0) of a tab-separated line, or the empty string.
string Field(const string& line, int32_t n) {
  // With "A", a tab and "B", field 1 skips to the tab at 1, steps to 2 and yields "B". Asking for
  // field 2 runs into the end of the line and yields the empty string.
  const char* p = line.CString();
  int32_t length = line.Length();
  int32_t start = 0;
  for (int32_t i = 0; i < n; ++i) {
    while (start < length && p[start] != '\t') ++start;
    if (start >= length) return string();
    ++start;
  }
  int32_t end = start;
  while (end < length && p[end] != '\t') ++end;
  return mid(line, start, end - start);
}

}  // namespace

// A valid column takes the whole text as its heading, tabs included. Column -1 spreads the text
// over all the columns, and any other number changes nothing.
void CommonListboxSetHeading(CommonListbox* list, int32_t column, const string& text) {
  if (ValidColumn(column)) {
    list->StoreHeading(column, HeadingText(column, text));
  } else if (column == -1) {
    string line = text;
    const char* p = text.CString();
    // Only the text before the first carriage return is divided into headings.
    for (int32_t i = 0; i < text.Length(); ++i) {
      if (p[i] == '\r') {
        line = left(text, i);
        break;
      }
    }
    // Every current column is written, also those the line has no field for: two fields on three
    // columns leave the third with the heading "2".
    for (int32_t c = 0; c < list->ColumnCount(); ++c)
      list->StoreHeading(c, HeadingText(c, Field(line, c)));
  } else {
    return;
  }
  // The widths come first, so that the header is built on up-to-date column edges.
  if (list->HasHeading()) {
    CommonListboxUpdateColumnWidths(list);
    CommonListboxBuildHeader(list);
  }
}

void CommonListboxSetSortedColumn(CommonListbox* list, int32_t column) {
  if (column != list->SortedColumn() && list->FirstHeader()) {
    // n counts the nodes that are not fillers, with or without a button, so it keeps step with the
    // column numbers.
    int32_t n = 0;
    for (CommonListboxHeader* node = list->FirstHeader(); node; node = node->Next()) {
      if (node->IsFiller()) continue;
      BevelButton* button = node->Button();
      if (button && n == column) {
        button->SetValue(1);
        // The button's direction is copied to the list before HeaderPressed is called below.
        list->StoreSortDirection(column, button->SortDirection());
      } else if (button && button->Value()) {
        button->SetValue(0);
      }
      ++n;
    }
  }
  // The application's own press: it hears the sort even in a closing
  // window's Close handler.
  ApplicationChange change;
  // Choosing the column that is already sorted skips the buttons but still gets here. Column -1
  // matches no button, so it releases the pressed one and sorts nothing.
  if (column >= 0 && column < list->ColumnCount()) list->HeaderPressed(column);
}

void CommonListboxSetSortDirection(CommonListbox* list, int32_t column, int32_t direction,
                                   bool force) {
  if (!ValidColumn(column)) return;
  if (!force && list->SortDirection(column) == direction) return;
  // The direction is stored before the button is looked for, so a list without a header keeps it
  // too.
  list->StoreSortDirection(column, direction);
  CommonListboxHeader* node = CommonListboxHeaderNodeFor(list, column);
  BevelButton* button = node ? node->Button() : nullptr;
  if (!button) return;
  button->SetSortDirection(direction);
  if (button->Value()) list->Draw();
}

void CommonListboxSetColumnAlignment(CommonListbox* list, int32_t c, int32_t alignment,
                                     int32_t offset) {
  if (!ValidColumn(c)) return;
  list->Column(c).alignment = alignment;
  list->Column(c).alignmentOffset = offset;
  CommonListboxHeader* node = CommonListboxHeaderNodeFor(list, c);
  if (BevelButton* button = node ? node->Button() : nullptr) button->SetAlignment(alignment, offset);
  // The list is told even when the column has no button.
  list->ColumnAlignmentChanged(c);
}

void CommonListboxSetColumnAlignmentOnly(CommonListbox* list, int32_t c, int32_t alignment) {
  // The column is checked before its stored offset is read, as the check in the called function
  // would come too late for that.
  if (ValidColumn(c)) CommonListboxSetColumnAlignment(list, c, alignment, list->Column(c).alignmentOffset);
}

void CommonListboxSetColumnAlignmentOffset(CommonListbox* list, int32_t c, int32_t offset) {
  if (ValidColumn(c)) CommonListboxSetColumnAlignment(list, c, list->Column(c).alignment, offset);
}
