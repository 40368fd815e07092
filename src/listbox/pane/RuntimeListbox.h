// The pane of the dialect's list box: the row engine (NuListbox) plus the
// rows' contents (listbox/pane/ListboxRows.h), and everything that ties
// the engine to the application. It is the engine's delegate and provider,
// fires the Listbox object's events (its handlers are looked up once, when
// the pane is built, and called with the object first), serves the Edit
// menu, reorders rows by dragging, sorts with folders kept over their
// children, and binds to a data control by name.
//
// Handlers may re-enter the pane: a Change handler that changes the
// selection (no second Change), an ExpandRow handler that adds the
// children, a handler that deletes the row being deleted (ignored).
//
// The in-place cell editor and the drawing of cells belong to the
// classes' own files beside this one; until an editor is opened, the edit
// row and column are -1.
#pragma once
#include <stdint.h>

#include <vector>

#include "ui/controlbase/DataSourceBinding.h"
#include "listbox/engine/NuListbox.h"
#include "listbox/pane/ListboxOwner.h"
#include "listbox/pane/ListboxRows.h"
#include "pane/PaneDelegate.h"
#include "support/containers/DynamicArray.h"
#include "ui/subpane/PaneCall.h"

struct _GtkStyle;
class EditControl;
class ListboxEditRouter;

class RuntimeListbox : public NuListbox,
                       public NuListboxDelegate,
                       public NuListboxProvider,
                       public DataAwarePane,
                       public PaneDelegate {
public:
  // owner may be null (no events, the defaults); it is not owned and must
  // outlive the pane (its object is locked while the pane lives, which its
  // class relies on). With a widget the list sits on its parent's window.
  RuntimeListbox(ListboxOwner *owner, SubPane *parent, int32_t panelIndex,
                 const QN::Rect &bounds, bool multipleSelection,
                 bool widget = true);
  ~RuntimeListbox() override;

  ListboxOwner *Owner() const { return mOwner; }
  RuntimeObject *OwnerObject() const { return mOwnerObject; }
  // The rows come from a data provider: no RowEntry is kept.
  bool Bound() const;
  bool Hierarchical() const { return mHierarchical; }
  void SetHierarchical(bool on);
  // The default line styles of the cells' top and bottom, left and right
  // borders.
  int32_t HGridLines() const { return mHGridLines; }
  int32_t VGridLines() const { return mVGridLines; }
  void SetGridLines(int32_t horizontal, int32_t vertical) {
    mHGridLines = horizontal;
    mVGridLines = vertical;
  }

  // Rows (listbox/pane/RuntimeListboxRows.cpp).
  // The row's record, or null (bound, or no such row).
  RowEntry *RowEntryAt(int32_t row);
  // The first cell of the row's chain, or null.
  CellEntry *RowCells(int32_t row);
  // Appends a row whose first cell is given (taken over) and returns its
  // index; -1 when bound (the cell is then freed).
  virtual int32_t AddRow(CellEntry *first, int32_t depth, int32_t folder);
  // Inserts at the index (clamped to 0 ... row count).
  virtual void InsertRow(int32_t index, CellEntry *first, int32_t depth,
                         int32_t folder);
  virtual void DeleteRow(int32_t index);
  virtual void DeleteAllRows();
  // A row of one text as the dialect's AddRow and AddFolder make it: under
  // the row being expanded while an ExpandRow handler runs, one level
  // deeper, else at the end. The new index, or -1 when bound.
  int32_t AddTextRow(const string &text, int32_t folder);
  int32_t RowDepth(int32_t row);
  // The index after the row's last descendant.
  int32_t AfterDescendants(int32_t row);
  bool Expanded(int32_t row);
  // True when the row changed.
  bool CollapseRow(int32_t row);
  bool ExpandRow(int32_t row);
  int32_t ExpandingRow() const {
    return mExpandNesting > 0 ? mExpandingRow : -1;
  }

  // Cells (listbox/pane/RuntimeListboxCells.cpp).
  CellEntry *FindCell(int32_t row, int32_t column, bool create);
  int32_t CellType(int32_t row, int32_t column);
  int32_t CellAlignment(int32_t row, int32_t column);
  int32_t CellAlignmentOffset(int32_t row, int32_t column);
  int32_t CellTextSize(int32_t row, int32_t column);
  RuntimeObject *RowPicture(int32_t row);
  void SetRowPicture(int32_t row, RuntimeObject *picture);
  int32_t CellBorder(int32_t side, int32_t row, int32_t column, bool shared);
  void SetCellBorder(int32_t side, int32_t row, int32_t column, int32_t value);
  // 0 (no line) to 3 pixels, from the shared value.
  int32_t CellBorderWeight(int32_t side, int32_t row, int32_t column);
  // Row -1: the selected rows; column -1: the row's columns joined by tabs.
  // With check, an index out of range raises OutOfBoundsException and
  // gives the empty text; without, the whole selection is read.
  string GetCellText(bool check, int32_t row, int32_t column);
  // Row and column, a row's columns (tab-separated), a column's rows (one
  // line each) or, with -1 and -1, the whole list; initial: the text is
  // the InitialValue (its first line is the headings when the list has a
  // heading, and the column count stays).
  void SetCellText(int32_t row, int32_t column, const string &text,
                   bool initial);
  // The InitialValue, its line endings made the platform's.
  void SetInitialValue(const string &text);

  // The pane's bounds become the given ones, for a cell's drawing handler
  // (nothing is laid out again); the old ones are returned.
  QN::Rect ExchangeBoundsForDrawing(const QN::Rect &bounds);

  // Sorting (listbox/pane/RuntimeListboxSort.cpp).
  void SortByColumn(int32_t column) override;

  // The selection receivers (listSelectionNotificationReceiver).
  void AddSelectionReceiver(RuntimeObject *receiver);
  void RemoveSelectionReceiver(RuntimeObject *receiver);

  // The cell at a point relative to the list: false on no visible row. The
  // column is the column count right of the last column.
  bool CellAtPoint(int32_t x, int32_t y, int32_t *row, int32_t *column);

  // The in-place editor (listbox/pane/RuntimeListboxEdit.cpp): one edit
  // pane made with the list and kept hidden off the list until a cell is
  // edited. An open edit is committed or cancelled before rows change.
  void OpenEdit(int32_t row, int32_t column);
  virtual void CommitEdit() { EndEdit(true); }
  virtual void CancelEdit() { EndEdit(false); }
  int32_t EditRow() const { return mEditRow; }
  int32_t EditColumn() const { return mEditColumn; }
  bool EditOpen() const { return mEditRow != -1 && mEditColumn != -1; }
  EditControl* Editor() const { return mEditor; }
  // A bound list's cell as the drawing code reads it: one cell kept for the
  // whole process stands in for every cell of the source's rows, filled with
  // the column and the source's text at each call (null when not bound).
  CellEntry* BoundCell(int32_t row, int32_t column);
  // The list, when the pane is its cell editor (null otherwise): the editor
  // belongs in the list, wherever the window's panes would place it.
  Pane* OwnsEditField(Pane* pane);
  // PaneDelegate of the cell editor.
  Pane* ContainerFor(Pane* pane) override { return OwnsEditField(pane); }
  void Detach(Pane* pane) override;
  // The EditField object that stands for the editor (ActiveCell), or null.
  RuntimeObject* EditorField() const { return mEditField; }
  // What the editor reports (through its router, ListboxEditRouter.h).
  void FireCellTextChange();
  void FireCellGotFocus();
  void EditFieldLostFocus();
  // True consumes the key. Escape cancels, Return commits, Tab commits and
  // opens the next editable cell (Shift+Tab the one before).
  bool EditFieldKeyChar(int32_t character, int32_t keyCode, int32_t modifiers);
  bool EditFieldKey(const string &key);
  void InvalidateEditCell();

  // Events.
  void FireCellAction(int32_t row, int32_t column);
  bool FireExpandRow(int32_t row);
  void FireCollapseRow(int32_t row);
  bool FireDragRow(RuntimeObject *drag, int32_t row);
  bool FireDragReorderRows(int32_t newPosition, int32_t parentRow);
  void FireDoubleClick();
  void NotifySelectionChanging();
  void NotifySelectionChanged();

  // Dragging rows (listbox/pane/RuntimeListboxDrag.cpp).
  bool DragReorderInProgress() const { return mDragReorder; }
  int32_t DropRow() const { return mDropRow; }
  // Where a drop at the point (relative to the list) would go.
  void ComputeDrop(int32_t x, int32_t y, int32_t *row, int32_t *depth);
  // Moves the dragged rows to the drop row as the drop does when
  // DragReorderRows leaves it to the list.
  void MoveDraggedRows();

  // CommonListbox, ScrollingListbox, NuListbox
  void InvalidateCells(int32_t row, int32_t column) override;
  void InvalidateRow(int32_t row) override { InvalidateCells(row, -1); }
  void ColumnAlignmentChanged(int32_t column) override {
    InvalidateCells(-1, column);
  }
  void RowsChanged(int32_t row) override;
  void ColumnWidthChanged(int32_t column) override;
  void HeaderPressed(int32_t column) override;
  int32_t TotalColumnWidth() override {
    return ScrollingListbox::TotalColumnWidth();
  }
  int32_t RowHeight(int32_t row) override;
  void InvalidateRowHeight() override;
  void HScrollChanged(int32_t x) override;
  void SetScrollPositionX(int32_t x) override;
  void RemoveRows(int32_t first, int32_t count) override;
  void DrawFocus(Graphics *port) override;

  // NuListboxDelegate
  void DoubleClick(NuListbox *) override { FireDoubleClick(); }
  void SelectionChanging(NuListbox *) override { NotifySelectionChanging(); }
  void SelectionChanged(NuListbox *) override { NotifySelectionChanged(); }
  void ScrollBy(NuListbox *, int32_t pixels) override;
  bool DelegateOperation5(NuListbox *, int32_t newPosition, int32_t parentRow,
                          int32_t) override {
    return FireDragReorderRows(newPosition, parentRow);
  }

  // NuListboxProvider
  void EraseRect(const QN::Rect &rect) override;
  void DrawRow(int32_t row) override;
  void DrawRowInto(Graphics *port, int32_t row) override;
  void HeaderClick(int32_t x, int32_t y, int32_t modifiers) override;
  bool RowClick(int32_t row, int32_t x, int32_t y, int32_t modifiers) override;

  // SubPane
  void Close() override;
  void Paint(Graphics *port) override;
  bool KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) override;
  void FocusGained() override;
  void FocusLost() override;
  bool EnableMenuItems() override;
  bool HandleMenuCommand(RuntimeObject *menuItem) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseExit() override;
  void SetBounds(const QN::Rect &rect, bool redraw) override;
  // The list's font goes to its heading buttons.
  void SetFont(const FontSpec &font) override;
  void Activate() override;
  void Deactivate() override;
  SubPane *FindDropTarget(int32_t x, int32_t y) override;
  bool DragOver(int32_t x, int32_t y, RuntimeObject *dragItem) override;
  void DragExit(RuntimeObject *dragItem) override;
  // A drop (the drag machinery reports it to the pane's delegate through
  // this operation): a drag reorder completes here first.
  void NotifyDelegate(int32_t what, int32_t value) override;

  // Data binding by the DataSource name: the list box joins the bound
  // controls of the DataControl so named; an empty name unbinds it.
  void BindDataSource(const string &name);
  void UnbindDataSource();

private:
  void ReleaseSelectionReceivers();
  void *Handler(ListboxEvent event) const { return mHandlers[event]; }
  // Every call into the application on the list's behalf (its handlers,
  // its receivers, its bound parts) goes through here: true when the list
  // lives on; false when it was closing (nothing was called) or closed
  // during the call, after which the caller touches nothing of it but what
  // a hold (ListboxHold) of its own keeps in memory.
  template <typename Call> bool CallApplication(Call &&call) {
    return PaneCallApplication(this, call) == PaneCallResult::kAlive;
  }
  bool StartDrag(int32_t row, int32_t modifiers);
  // The triangle of a folder row under the point (relative to the row):
  // toggles the folder. True when the click was taken.
  bool DisclosureClick(int32_t row, int32_t x, int32_t y);
  // The column under x (relative to the row), the column count right of
  // the last column.
  int32_t ColumnAtRowX(int32_t x);
  void RedrawSelection();
  string BoundCellText(int32_t row, int32_t column);
  string RowText(int32_t row);
  // Drawing (listbox/pane/RuntimeListboxDraw.cpp); rectangles in window
  // content coordinates.
  // Into the port, or a port of its own.
  void DrawDropMarker(Graphics *port = nullptr);
  _GtkStyle *Style();
  // The given port, or a new one of the list (the caller disposes of it).
  Graphics *GetDrawingContext(Graphics *given);
  void EraseRect(Graphics *port, const QN::Rect &rect);
  void DrawRows(Graphics *port, const QN::Rect &content);
  // Column's cell in the row's rectangle; the column count gives the
  // strip right of the last column.
  QN::Rect CellRect(int32_t column, const QN::Rect &row,
                    const QN::Rect &content);
  void FillRowBackground(Graphics *port, const QN::Rect &rect, bool selected);
  void DrawRowTo(int32_t row, Graphics *port, const QN::Rect &area,
                 bool selected);
  void DrawCellBackground(Graphics *port, int32_t row, int32_t column,
                          const QN::Rect &cell, const QN::Rect &content,
                          bool selected);
  void DrawCellBorders(Graphics *port, int32_t row, int32_t column,
                       const QN::Rect &cell);
  void DrawCellContent(Graphics *port, int32_t row, int32_t column,
                       const QN::Rect &cell, const QN::Rect &content,
                       bool selected);
  void DrawTriangle(Graphics *port, int32_t x, int32_t y, bool expanded);
  void DrawCheckBox(Graphics *port, const QN::Rect &cell,
                    const QN::Rect &content, int32_t start, bool checked);
  void DrawCellText(Graphics *port, int32_t row, int32_t column,
                    const QN::Rect &r, const QN::Rect &content, bool selected);
  void DrawFocusRing(Graphics *port, const QN::Rect &content);
  // The list's frame.
  void DrawCorner(Graphics *port);
  // Sorts the rows first ... end - 1 and, level by level, the descendants
  // of each, every row's descendants staying after it.
  void SortLevel(int32_t first, int32_t end, int32_t column);
  friend struct ListboxSortRun;
  // Makes the GtkFixed widget and puts it on the window.
  void MakeWidget();
  // The list draws its own focus: no GTK widget of its window keeps it.
  void ClearWidgetFocus();

  ListboxOwner *mOwner;
  RuntimeObject *mOwnerObject = nullptr; // locked
  void *mHandlers[kListboxEventCount] = {};
  bool mMouseDownClaimed = false;
  bool mDragReorder = false;
  int32_t mDropRow = -1;
  int32_t mDropDepth = 0;
  std::vector<int32_t> *mDraggedRows = nullptr;
  bool mHierarchical = false;
  bool mDefaultRowHeightKnown = false;
  int32_t mDefaultRowHeight = 0;
  int32_t mHGridLines = 0;
  int32_t mVGridLines = 0;
  DynamicArray mRows;
  int32_t mExpandNesting = 0;
  int32_t mExpandingRow = -1;
  std::vector<RuntimeObject *> mSelectionReceivers; // locked
  // The in-place editor's state.
  void MakeEditor();
  void CloseEditor();
  void EndEdit(bool commit);
  // Where the editor goes: the cell's text area inset by 2, within the
  // content; false when the cell is not on view.
  bool EditorBounds(QN::Rect *out);
  void PlaceEditor();
  // The click rule of cells: CellClick, check boxes, a slow second click
  // on an editable cell. True when the click was taken.
  bool CellClickRule(int32_t row, int32_t column, int32_t x, int32_t y);
  EditControl *mEditor = nullptr;
  ListboxEditRouter *mEditRouter = nullptr; // owned
  RuntimeObject *mEditField = nullptr;      // locked
  int32_t mEditRow = -1;
  int32_t mEditColumn = -1;
  uint8_t mSavedCellType = 0;
  bool mEndingEdit = false;
  int32_t mEditKeyModifiers = 0;
};

// Raised by the cell-text operations for an index out of range.
void ListboxRaiseOutOfBounds();

// The row members' side for a list box whose pane may be missing (before
// its window made it, after it closed): without a pane, removing or
// setting a row does nothing, and hit-testing reports the missing pane
// ("lb") and answers -1. With one, a row out of range raises
// OutOfBoundsException; a bound list keeps its rows.
void ListboxPaneRemoveRow(RuntimeListbox *list, int32_t row);
void ListboxPaneSetRow(RuntimeListbox *list, int32_t row, const string &text);
// x and y relative to the list; -1 on no cell.
int32_t ListboxPaneRowFromXY(RuntimeListbox *list, int32_t x, int32_t y);
int32_t ListboxPaneColumnFromXY(RuntimeListbox *list, int32_t x, int32_t y);

// The range checks of the Listbox's members; each raises
// OutOfBoundsException when the index fails. A row: 0 to the row count -
// 1. A cell: that row and a column of 0 to 255 (the cell records' limit,
// not the column count). A column: 0 to the column count - 1, or with
// countIncluded the column count too (the unused slot after the last
// column, which reads its defaults), with all -1 too; never 64 or above.
bool ListboxCheckRow(RuntimeListbox *list, int32_t row);
bool ListboxCheckCell(RuntimeListbox *list, int32_t row, int32_t column);
bool ListboxCheckColumn(RuntimeListbox *list, int32_t column,
                        bool countIncluded, bool all);
// A row of one text inserted at the index clamped to 0 ... row count, at
// the given depth, kind kRowPlain or kRowCollapsed; its index, or -1 with
// no pane or when bound.
int32_t ListboxPaneInsertRow(RuntimeListbox *list, int32_t row,
                             const string &text, int32_t kind, int32_t indent);
// A column's heading (a checked column), or with -1 the headings of the
// columns joined by tabs, as the heading setter takes them.
string ListboxPaneHeading(RuntimeListbox *list, int32_t column);
