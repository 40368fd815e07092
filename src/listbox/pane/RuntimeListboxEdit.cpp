// The list box's in-place cell editor: one edit pane made with the list,
// kept hidden off the list (bounds -10, -10, -10, -10) until a cell is
// edited; opening an edit over a cell, ending it (commit or cancel), the
// keys and focus changes that end it, the click rule of cells (CellClick,
// check boxes, a slow second click on an editable cell), and the events
// CellGotFocus, CellTextChange, CellKeyDown, CellLostFocus and CellAction.
//
// While an edit is open the edited cell's type is 3 (editable); its own
// type is kept aside and put back when the edit ends.
#include "ui/controlbase/Control.h"
#include "controls/editcontrol/EditControlGTK.h"
#include "controls/editfield/EditField.h"
#include "listbox/pane/ListboxEditRouter.h"
#include "listbox/pane/RuntimeListbox.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/ObjectRef.h"
#include "support/strings/TextEncoding.h"

namespace {

enum : int32_t { kKeyTab = 9, kKeyReturn = 13, kKeyEscape = 27, kModShift = 0x200 };
enum : int32_t { kAlignRight = 3, kAlignDecimal = 4 };

using CellHandler = void (*)(RuntimeObject*, int32_t, int32_t);
using CellClickHandler = bool (*)(RuntimeObject*, int32_t, int32_t, int32_t, int32_t);
using CellKeyHandler = bool (*)(RuntimeObject*, int32_t, int32_t, stringStorage*);

constexpr int32_t kIndent = 12;
constexpr int32_t kFolderContent = 20;

// The moment of the last click on an editable cell that opened no edit.
uint32_t gLastEditClickTime = 0;

QN::Rect RectOf(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  QN::Rect r;
  r.top = (int16_t)top;
  r.left = (int16_t)left;
  r.bottom = (int16_t)bottom;
  r.right = (int16_t)right;
  return r;
}

const QN::Rect kOffList = RectOf(-10, -10, -10, -10);

}  // namespace

void RuntimeListbox::MakeEditor() {
  if (RuntimeClass* c = DefinitionRuntimeClass(EditFieldClassDefinition()))
    mEditField = RuntimeNewObject(c);
  mEditRouter = new ListboxEditRouter(this, mEditField);
  FontSpec font;
  font.name = TextFont();
  FontSpecSetStyleBits(&font, TextStyle());
  font.size = (uint16_t)TextSize();
  EditControlGTK* editor = EditControlGTKCreate(mEditRouter, this, PanelIndex(), kOffList, true,
                                                font, EditPaneKind());
  if (!editor) return;
  editor->SetPartOfParent();
  mEditor = editor;
  if (!mEditor->Delegate()) PaneSetDelegate(mEditor, this);
  mEditor->SetVisible(false);
  if (mEditField) {
    ControlFieldsOf(mEditField)->pane = mEditor;
    mEditor->SetOwnerControl(mEditField, nullptr);
  }
}

Pane* RuntimeListbox::OwnsEditField(Pane* pane) {
  return pane && pane == static_cast<Pane*>(mEditor) ? static_cast<SubPane*>(this) : nullptr;
}

void RuntimeListbox::Detach(Pane* pane) {
  if (pane && pane->Delegate() == this) pane->ClearDelegate();
}

void RuntimeListbox::CloseEditor() {
  if (mEditField) {
    ControlFieldsOf(mEditField)->pane = nullptr;
    RuntimeUnlockObject(mEditField);
    mEditField = nullptr;
  }
  if (EditControl* editor = mEditor) {
    mEditor = nullptr;
    mEditRow = mEditColumn = -1;
    editor->SetEditDelegate(nullptr);
    editor->SetOwnerControl(nullptr, nullptr);
    editor->Close();
  }
}

void RuntimeListbox::FireCellAction(int32_t row, int32_t column) {
  if (auto handler = reinterpret_cast<CellHandler>(Handler(kListboxCellAction)))
    CallApplication([&] { handler(mOwnerObject, row, column); });
}

void RuntimeListbox::OpenEdit(int32_t row, int32_t column) {
  // Ending an edit, selecting the row and moving the focus reach the
  // application, which may close the list.
  ListboxHold hold(this);
  if (Closing() || !mEditor || row < 0 || row >= RowCount() || column < 0 ||
      column >= kListboxMaxColumns)
    return;
  // An edit still open elsewhere ends first (by the focus leaving it).
  if (EditOpen()) EndEdit(true);
  if (Closing()) return;
  NuListboxScrollRowIntoView(this, row);
  NuListboxSelectOnlyRow(this, row, true);
  if (Closing() || row >= RowCount()) return;
  CellEntry* cell = FindCell(row, column, true);
  if (!cell) return;
  mSavedCellType = cell->type;
  FontSpec font;
  font.name = TextFont();
  FontSpecSetStyleBits(&font, TextStyle() | cell->style);
  font.size = (uint16_t)CellTextSize(row, column);
  mEditor->SetFont(font);
  // The cell's own alignment, else its column's.
  int32_t alignment = CellAlignment(row, column);
  cell->type = kCellTypeEditable;
  // No edit is recorded yet: no CellTextChange for the text it is given.
  mEditor->SetText(cell->text);
  mEditor->SetAlignment(alignment == kAlignRight || alignment == kAlignDecimal ? kEditAlignRight
                                                                               : kEditAlignLeft);
  mEditor->SetVisible(true);
  mEditRow = row;
  mEditColumn = column;
  PlaceEditor();
  SubPane::SetFocus(mEditor);
  InvalidateCells(row, column);
}

void RuntimeListbox::EndEdit(bool commit) {
  ListboxHold hold(this);
  if (Closing() || mEndingEdit || !EditOpen()) return;
  mEndingEdit = true;
  int32_t row = mEditRow, column = mEditColumn;
  if (CellEntry* cell = FindCell(row, column, true)) {
    if (commit && mEditor) cell->text = mEditor->GetText(kEncodingUTF8);
    cell->type = mSavedCellType;
  }
  if (commit) FireCellAction(row, column);
  if (Closing()) return;
  if (mEditor) {
    mEditor->SetBounds(kOffList, true);
    mEditor->SetVisible(false);
  }
  InvalidateCells(row, column);
  if (auto handler = reinterpret_cast<CellHandler>(Handler(kListboxCellLostFocus)))
    if (!CallApplication([&] { handler(mOwnerObject, row, column); })) return;
  // The edited row is the one selected again, without telling anyone.
  SetSelectionChangeNesting(SelectionChangeNesting() + 1);
  bool suppressed = SuppressRowInvalidation();
  SetSuppressRowInvalidation(true);
  NuListboxSelectOnlyRow(this, row, false);
  SetSuppressRowInvalidation(suppressed);
  int32_t nesting = SelectionChangeNesting() - 1;
  SetSelectionChangeNesting(nesting < 0 ? 0 : nesting);
  mEditRow = mEditColumn = -1;
  mEndingEdit = false;
}

bool RuntimeListbox::EditorBounds(QN::Rect* out) {
  if (!EditOpen() || mEditColumn >= ColumnCount()) return false;
  QN::Rect rows, visible;
  if (!NuListboxRowsRect(this, mEditRow, 1, &rows, &visible)) return false;
  const CommonListboxColumn& c = Column(mEditColumn);
  int32_t left = c.left + 4;
  if (mHierarchical && mEditColumn == 0) {
    RowEntry* entry = RowEntryAt(mEditRow);
    left = c.left + kIndent * (entry ? entry->depth : 0) + kFolderContent;
  }
  if (mEditColumn == 0 && RowPicture(mEditRow)) left += 20;
  QN::Rect area = RectOf(rows.top + 2, left + 2, rows.bottom - 2, c.right - 2);
  QN::Rect content = GetContentRect();
  if (area.top < content.top) area.top = content.top;
  if (area.left < content.left) area.left = content.left;
  if (area.bottom > content.bottom) area.bottom = content.bottom;
  if (area.right > content.right) area.right = content.right;
  if (area.right <= area.left || area.bottom <= area.top) return false;
  *out = area;
  return true;
}

void RuntimeListbox::PlaceEditor() {
  if (!mEditor || !EditOpen()) return;
  QN::Rect area;
  mEditor->SetBounds(EditorBounds(&area) ? area : kOffList, true);
  if (!mEditor->Shown()) mEditor->SetVisible(true);
}

void RuntimeListbox::InvalidateEditCell() {
  if (!EditOpen()) return;
  InvalidateCells(mEditRow, mEditColumn);
  PlaceEditor();
}

void RuntimeListbox::FireCellTextChange() {
  if (!EditOpen()) return;
  if (auto handler = reinterpret_cast<CellHandler>(Handler(kListboxCellTextChange)))
    CallApplication([&] { handler(mOwnerObject, mEditRow, mEditColumn); });
}

void RuntimeListbox::FireCellGotFocus() {
  if (!EditOpen()) return;
  if (auto handler = reinterpret_cast<CellHandler>(Handler(kListboxCellGotFocus)))
    CallApplication([&] { handler(mOwnerObject, mEditRow, mEditColumn); });
}

void RuntimeListbox::EditFieldLostFocus() { CommitEdit(); }

bool RuntimeListbox::EditFieldKeyChar(int32_t character, int32_t, int32_t modifiers) {
  char c = (char)character;
  mEditKeyModifiers = modifiers;
  bool consumed = EditFieldKey(string(&c, 1, (character & 0xFF) < 128 ? kEncodingASCII
                                                                      : kEncodingUnknown));
  mEditKeyModifiers = 0;
  return consumed;
}

bool RuntimeListbox::EditFieldKey(const string& key) {
  // The key may end the edit, open the next one and move the focus: each
  // reaches the application, which may close the list.
  ListboxHold hold(this);
  if (EventsHeld()) return true;
  if (!EditOpen()) return false;
  int32_t row = mEditRow, column = mEditColumn;
  NuListboxScrollRowIntoView(this, row);
  if (auto handler = reinterpret_cast<CellKeyHandler>(Handler(kListboxCellKeyDown))) {
    bool consumed = false;
    if (!CallApplication([&] { consumed = handler(mOwnerObject, row, column, key.Storage()); }))
      return true;
    if (consumed || !EditOpen()) return true;
  }
  int32_t first = key.Length() > 0 ? (uint8_t)key.CString()[0] : 0;
  if (first == kKeyTab) {
    // The next editable cell, row by row (the one before with Shift); the
    // edit ends there as a focus change ends it.
    bool back = (mEditKeyModifiers & kModShift) != 0;
    int32_t columns = ColumnCount(), rows = RowCount();
    int32_t r = row, c = column;
    while (true) {
      c += back ? -1 : 1;
      if (c >= columns) c = 0, r++;
      if (c < 0) c = columns - 1, r--;
      if (r < 0 || r >= rows || (r == row && c == column)) {
        r = -1;
        break;
      }
      if (CellType(r, c) == kCellTypeEditable) break;
    }
    if (r >= 0) {
      WindowClearKeyboardFocus();
      if (!EventsHeld()) OpenEdit(r, c);
      return true;
    }
    first = kKeyReturn;
  }
  if (first != kKeyEscape && first != kKeyReturn) return false;
  EndEdit(first == kKeyReturn);
  if (EventsHeld()) return true;
  // The focus goes back to the list as every focus move goes: a list
  // whose window began to close meanwhile takes none.
  PaneSetFocusView(this);
  if (EventsHeld()) return true;
  NuListboxSelectOnlyRow(this, row, true);
  return true;
}

bool RuntimeListbox::CellClickRule(int32_t row, int32_t column, int32_t x, int32_t y) {
  QN::Rect rows, visible;
  if (!NuListboxRowsRect(this, row, 1, &rows, &visible)) return false;
  if (auto handler = reinterpret_cast<CellClickHandler>(Handler(kListboxCellClick))) {
    int32_t cellX = x + Left() - (column < ColumnCount() ? Column(column).left : 0);
    bool taken = false;
    // A list closed by the handler has taken the click.
    if (!CallApplication([&] { taken = handler(mOwnerObject, row, column, cellX, y); }) || taken)
      return true;
  }
  if (row >= RowCount()) return true;
  if (column >= ColumnCount()) return false;
  switch (CellType(row, column)) {
    case kCellTypeEditable: {
      uint32_t now = ClickTime();
      if (row == NuListboxFirstSelectedRow(this) && now > gLastEditClickTime + DoubleClickTime()) {
        OpenEdit(row, column);
        if (mEditor && EditOpen()) mEditor->SetSelection(0, mEditor->GetTextLength());
        return true;
      }
      gLastEditClickTime = now;
      return false;
    }
    case kCellTypeCheckBox: {
      // The square as the drawing places it.
      int32_t start = Column(column).left + 4;
      if (mHierarchical && column == 0) {
        RowEntry* entry = RowEntryAt(row);
        start = Column(column).left + kIndent * (entry ? entry->depth : 0) + kFolderContent;
      }
      int32_t height = rows.bottom - rows.top;
      int32_t side = height < 20 ? height : 20;
      int32_t top = rows.top + (height - side) / 2 + side / 2 - 6;
      int32_t px = x + Left(), py = y + rows.top;
      if (px < start || px >= start + 16 || py < top || py >= top + 13) return false;
      CellEntry* cell = FindCell(row, column, true);
      if (!cell) return false;
      cell->check = 1 - (cell->check ? 1 : 0);
      InvalidateCells(row, column);
      InvalidateBounds();
      FireCellAction(row, column);
      return true;
    }
    default: return false;
  }
}
