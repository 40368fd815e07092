// Cells: finding and making them, the settings that fall back to the
// column's or the list's, borders with the shared-border rule, and cell
// text in its cell, row, column and whole-list forms.
#include <algorithm>

#include "builtins/text/EndOfLine.h"
#include "listbox/pane/RuntimeListbox.h"
#include "runtime/binding/BindingInterfaces.h"
#include "runtime/binding/InterfaceCall.h"
#include "support/report/FailureReport.h"
#include "support/strings/StringUtils.h"

namespace {

const char kSource[] = "runListbox";
// Pieces for columns above this are dropped.
constexpr int32_t kLastTextColumn = 254;

// Only reports: after the failure dialog call it returns to the caller, so it does not replace the
// range checks that raise OutOfBoundsException.
void Assert(bool holds, int32_t line, const char* condition) {
  if (!holds)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, condition, nullptr);
}

// The platform's line ending.
string EndOfLine() { return string::Adopt(RuntimeEndOfLine(nullptr)); }

// The text cut at every line ending; an empty line is one empty line, a
// trailing ending gives no line after it.
std::vector<string> Lines(const string& text) {
  // With a line ending of "\n", "a\n\nb" gives "a", "" and "b", "a\n" gives just "a", and an empty
  // text gives no line at all.
  std::vector<string> lines;
  string utf8 = text.GetUTF8String();
  const char* p = utf8.CString();
  int32_t n = utf8.Length();
  string eol = EndOfLine();
  const char* e = eol.CString();
  int32_t en = eol.Length();
  int32_t start = 0;
  // Stopping at i + en <= n keeps memcmp inside the text when the ending is longer than one byte.
  // The remaining bytes still reach the last line, through start.
  for (int32_t i = 0; i + en <= n;) {
    if (memcmp(p + i, e, en) == 0) {
      lines.emplace_back(p + start, i - start, kEncodingUTF8);
      i += en;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < n) lines.emplace_back(p + start, n - start, kEncodingUTF8);
  return lines;
}

// The line cut at tabs; an empty line is one empty piece.
std::vector<string> Pieces(const string& line) {
  // The pieces are labelled UTF-8 without conversion, so the line must already be UTF-8;
  // SetCellText converts its text before it cuts.
  std::vector<string> pieces;
  const char* p = line.CString();
  int32_t n = line.Length();
  int32_t start = 0;
  // Running to i == n closes the last piece, and testing that first avoids reading p[n] as a
  // character. "a\t" gives "a" and "", so the result has at least one piece and pieces[0] can be
  // read unchecked.
  for (int32_t i = 0; i <= n; ++i)
    if (i == n || p[i] == '\t') {
      pieces.emplace_back(p + start, i - start, kEncodingUTF8);
      start = i + 1;
    }
  return pieces;
}

}  // namespace

// Answers null for a bound list as well as for a bad index. FindCell and RowCells build on this,
// so their callers get null instead of a cell and must test for it.
RowEntry* RuntimeListbox::RowEntryAt(int32_t row) {
  if (Bound() || row < 0 || row >= DynamicArrayCount(&mRows)) return nullptr;
  return reinterpret_cast<RowEntry*>(DynamicArrayElementAt(&mRows, row));
}

CellEntry* RuntimeListbox::RowCells(int32_t row) {
  RowEntry* entry = RowEntryAt(row);
  return entry ? entry->cells : nullptr;
}

// The column limit is that of the cell records, 255, not the column count: a cell may exist in a
// column that the list does not show yet.
CellEntry* RuntimeListbox::FindCell(int32_t row, int32_t column, bool create) {
  if (column < 0 || column > 255) return nullptr;
  RowEntry* entry = RowEntryAt(row);
  return entry ? entry->FindCell(column, create) : nullptr;
}

// A type of 0 in the cell means "not set" and falls through to the owner's type for the column.
// Without an owner, or past the column limit, the answer is 0.
int32_t RuntimeListbox::CellType(int32_t row, int32_t column) {
  CellEntry* cell = FindCell(row, column, false);
  if (cell && cell->type) return cell->type;
  if (column < 0 || column >= kListboxMaxColumns || !mOwner) return 0;
  return mOwner->ColumnType(column);
}

// An alignment of 0 in the cell defers to the column. The limit test comes before Column() is
// asked, so a column past the limit reads 0.
int32_t RuntimeListbox::CellAlignment(int32_t row, int32_t column) {
  CellEntry* cell = FindCell(row, column, false);
  if (cell && cell->Alignment()) return cell->Alignment();
  if (column < 0 || column >= kListboxMaxColumns) return 0;
  return Column(column).alignment;
}

int32_t RuntimeListbox::CellAlignmentOffset(int32_t row, int32_t column) {
  CellEntry* cell = FindCell(row, column, false);
  // A cell with an alignment of its own keeps its own offset too, even 0. With cell alignment 2
  // and offset 0 over a column offset of 6 the result is 0; the 6 applies only when the cell sets
  // neither.
  if (cell && (cell->Alignment() || cell->AlignmentOffset())) return cell->AlignmentOffset();
  if (column < 0 || column >= kListboxMaxColumns) return 0;
  return Column(column).alignmentOffset;
}

int32_t RuntimeListbox::CellTextSize(int32_t row, int32_t column) {
  CellEntry* cell = FindCell(row, column, false);
  return cell && cell->TextSize() ? cell->TextSize() : TextSize();
}

RuntimeObject* RuntimeListbox::RowPicture(int32_t row) {
  CellEntry* cell = FindCell(row, 0, false);
  return cell ? cell->Picture() : nullptr;
}

// The row's picture lives in the cell of column 0, which is made if missing. Setting the same
// picture again returns early and causes no redraw.
void RuntimeListbox::SetRowPicture(int32_t row, RuntimeObject* picture) {
  CellEntry* cell = FindCell(row, 0, true);
  if (!cell || cell->Picture() == picture) return;
  cell->Details().picture = ObjectRef(picture);
  InvalidateCells(row, 0);
}

// With shared false this is the cell's own value, 0 when unset. With shared true the larger of the
// two values at the common edge wins, and a result of 0 falls back to the list's grid lines. A
// value of 1 is not 0, so it overrides the grid lines although no line is drawn for it.
int32_t RuntimeListbox::CellBorder(int32_t side, int32_t row, int32_t column, bool shared) {
  int32_t own = 0;
  bool inside = row >= 0 && row < RowCount() && column >= 0 && column < kListboxMaxColumns;
  CellEntry* cell = inside ? FindCell(row, column, false) : nullptr;
  if (cell && side >= 0 && side < 4) own = cell->Border(side);
  if (!shared) return own;
  int32_t value = own;
  if (cell) {
    int32_t neighbour = 0;
    // The neighbour is asked for its opposite side with shared false, which ends the recursion
    // after one step. An own right border of 2 beside a left border of 4 gives 4. A neighbour
    // outside the list answers 0 and has no effect.
    switch (side) {
      case kBorderLeft: neighbour = CellBorder(kBorderRight, row, column - 1, false); break;
      case kBorderTop: neighbour = CellBorder(kBorderBottom, row - 1, column, false); break;
      case kBorderBottom: neighbour = CellBorder(kBorderTop, row + 1, column, false); break;
      case kBorderRight: neighbour = CellBorder(kBorderLeft, row, column + 1, false); break;
      default: break;
    }
    value = std::max(own, neighbour);
  }
  if (value) return value;
  return side == kBorderTop || side == kBorderBottom ? mHGridLines : mVGridLines;
}

void RuntimeListbox::SetCellBorder(int32_t side, int32_t row, int32_t column, int32_t value) {
  if (Bound() || row < 0 || column < 0 || column >= kListboxMaxColumns || side < 0 || side > 3)
    return;
  CellEntry* cell = FindCell(row, column, true);
  if (!cell) return;
  cell->Details().borders[side] = value;
  InvalidateCells(row, column);
  // The cell across the edge shows the shared value, so it has to be redrawn as well.
  int32_t r = row, c = column;
  switch (side) {
    case kBorderTop: r--; break;
    case kBorderLeft: c--; break;
    case kBorderBottom: r++; break;
    default: c++; break;
  }
  // The range test matters because InvalidateCells takes -1 as all rows or all columns: the top
  // border of row 0 would otherwise invalidate the whole column.
  if (r >= 0 && r < RowCount() && c >= 0 && c < ColumnCount()) InvalidateCells(r, c);
}

int32_t RuntimeListbox::CellBorderWeight(int32_t side, int32_t row, int32_t column) {
  // Styles 2 and 3 are both one pixel wide and differ only in pattern; 4 and 5 are two and three
  // pixels wide. Unset and 1 give 0.
  switch (CellBorder(side, row, column, true)) {
    case 2:
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    default: return 0;
  }
}

// Cell text

string RuntimeListbox::BoundCellText(int32_t row, int32_t column) {
  RuntimeObject* data = mOwner ? mOwner->BoundData() : nullptr;
  // The operations are looked up by name on the provider and then on the row it returns; if either
  // lacks one, the text is empty.
  auto getRow = InterfaceOperation<RuntimeObject*(RuntimeObject*, int32_t)>(
      data, ListDataProviderInterfaceDefinition(), "GetRow");
  if (!getRow) return string();
  // The provider counts rows and fields from 1, so row 0, column 0 of the list is GetRow(1) and
  // field 1. Adopt takes over the returned reference, which is released when the function ends.
  ObjectRef tuple = ObjectRef::Adopt(getRow(data, row + 1));
  auto count = InterfaceOperation<int32_t(RuntimeObject*)>(tuple.Get(), TupleInterfaceDefinition(),
                                                            "FieldCount");
  auto get = InterfaceOperation<stringStorage*(RuntimeObject*, int32_t)>(
      tuple.Get(), TupleInterfaceDefinition(), "getIndString");
  if (!count || !get || column >= count(tuple.Get())) return string();
  return string::Adopt(get(tuple.Get(), column + 1));
}

// The returned cell is overwritten by the next call, for whichever list, so use or copy its text
// before asking for another cell.
CellEntry* RuntimeListbox::BoundCell(int32_t row, int32_t column) {
  if (!Bound()) return nullptr;
  static CellEntry scratch;
  scratch.column = (uint8_t)column;
  scratch.text = BoundCellText(row, column);
  return &scratch;
}

// A missing cell still keeps its place between the tabs: three columns with only "b" in the middle
// give "\tb\t". The text therefore splits back into the same columns.
string RuntimeListbox::RowText(int32_t row) {
  string text;
  for (int32_t c = 0; c < ColumnCount(); ++c) {
    if (c > 0) text += "\t";
    if (Bound()) {
      text += BoundCellText(row, c);
    } else if (CellEntry* cell = FindCell(row, c, false)) {
      text += cell->text;
    }
  }
  return text;
}

string RuntimeListbox::GetCellText(bool check, int32_t row, int32_t column) {
  if (!check) {
    row = -1;
    column = -1;
  } else if (row < -1 || row >= RowCount() || column < -1 || column > 255) {
    ListboxRaiseOutOfBounds();
    return string();
  }
  if (row == -1) {
    string text;
    string eol = EndOfLine();
    bool first = true;
    // The search starts after row -1, that is at row 0. The ending goes before each row but the
    // first, so the joined text has none at its end. The inner GetCellText call has a real row and
    // so does not come back here.
    for (int32_t r = -1; NuListboxNextSelectedRow(this, &r);) {
      if (!first) text += eol;
      first = false;
      text += column == -1 ? RowText(r) : GetCellText(true, r, column);
    }
    return text;
  }
  if (column == -1) return RowText(row);
  if (Bound()) return BoundCellText(row, column);
  CellEntry* cell = FindCell(row, column, false);
  return cell ? cell->text : string();
}

void RuntimeListbox::SetCellText(int32_t row, int32_t column, const string& given, bool initial) {
  // Rows it adds or deletes may end an edit or change the selection, whose
  // handlers may close the list: it stays in memory until this returns.
  ListboxHold hold(this);
  if (Bound()) return;
  // A row past the end is an error only when a column is named as well; the whole-row form below
  // adds the rows it needs.
  if (row < -1 || (row >= RowCount() && column != -1) || column < -1 || column > 255) {
    ListboxRaiseOutOfBounds();
    return;
  }
  // Pieces and Lines cut bytes and label them UTF-8, so the conversion has to come first.
  string text = given.GetUTF8String();
  if (row >= 0 && column >= 0) {
    Assert(row >= 0, __LINE__, "row >= 0");
    while (row >= RowCount()) AddTextRow(string(), kRowPlain);
    // Column 255 passes the range check, but its text is dropped without an exception.
    if (column > kLastTextColumn) return;
    if (CellEntry* cell = FindCell(row, column, true)) cell->text = text;
    InvalidateCells(row, column);
    return;
  }
  if (row >= 0) {
    while (row >= RowCount()) AddTextRow(string(), kRowPlain);
    std::vector<string> pieces = Pieces(text);
    int32_t n = std::min<int32_t>((int32_t)pieces.size(), kListboxMaxColumns);
    // The column count only grows here. A row of five pieces in a three-column list makes it five,
    // while a row of two pieces leaves it at three and the remaining cells keep their text.
    if (n > ColumnCount()) {
      SetColumnCount(n);
      CommonListboxComputeColumnWidths(this);
    }
    InvalidateRow(row);
    for (int32_t c = 0; c < (int32_t)pieces.size() && c <= kLastTextColumn; ++c)
      if (CellEntry* cell = FindCell(row, c, true)) cell->text = pieces[c];
    return;
  }
  if (column >= 0) {
    Assert(column >= 0, __LINE__, "column >= 0");
    // Setting column 4 of a two-column list makes five columns, up to the column limit.
    if (column + 1 > ColumnCount()) SetColumnCount(std::min(column + 1, kListboxMaxColumns));
    CommonListboxComputeColumnWidths(this);
    InvalidateCells(-1, column);
    if (column > kLastTextColumn) return;
    std::vector<string> lines = Lines(text);
    // Rows are added only for lines beyond the last row; rows beyond the last line keep their
    // text.
    for (int32_t r = 0; r < (int32_t)lines.size(); ++r) {
      if (r >= RowCount()) AddTextRow(string(), kRowPlain);
      std::vector<string> pieces = Pieces(lines[r]);
      if (column < (int32_t)pieces.size())
        if (CellEntry* cell = FindCell(r, column, true)) cell->text = pieces[column];
    }
    return;
  }
  // The whole list.
  DeleteAllRows();
  std::vector<string> lines = Lines(text);
  size_t first = 0;
  // The heading line is taken out of the rows: "A\tB" followed by two more lines sets the headings
  // and adds two rows.
  if (initial && mOwner && mOwner->HasHeading() && !lines.empty()) {
    CommonListboxSetHeading(this, -1, lines[0]);
    first = 1;
  }
  int32_t widest = 0;
  for (size_t i = first; i < lines.size(); ++i) {
    std::vector<string> pieces = Pieces(lines[i]);
    int32_t r = AddTextRow(pieces[0], kRowPlain);
    // AddTextRow answers -1 for a bound list, which has no rows to fill.
    if (r < 0) break;
    for (int32_t c = 1; c < (int32_t)pieces.size() && c <= kLastTextColumn; ++c)
      if (CellEntry* cell = FindCell(r, c, true)) cell->text = pieces[c];
    widest = std::max(widest, (int32_t)pieces.size());
  }
  // An empty text leaves the columns: a list of no column shows nothing
  // that is added to it afterwards.
  if (!initial && widest > 0) {
    SetColumnCount(std::min(widest, kListboxMaxColumns));
    CommonListboxComputeColumnWidths(this);
  }
  InvalidateCells(-1, -1);
}

// Lines cuts only at the platform's ending, so the others are replaced first; otherwise a text
// with foreign endings would arrive as one row.
void RuntimeListbox::SetInitialValue(const string& text) {
  string eol = EndOfLine();
  SetCellText(-1, -1, ReplaceLineEndings(text, eol), true);
}
