// A Listbox owner for tests of the list box pane: handlers that log what
// the pane fires (as "Change", "ExpandRow 2" ...) and answer what the test
// says, and the design settings the test chooses. One owner is active at a
// time (the handlers are plain functions).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "listbox/pane/RuntimeListbox.h"

// Stands in for a list box's owner by pairing plain settings fields with a static table of handler
// functions. The pane asks EventHandler for a pointer by event and gets one just for the events
// listed in handled. A fired handler has no captured state, so it finds the test's owner through
// Current(), adds a line to that owner's log, and then runs a callback or returns an answer field
// where the event has one. ListRows turns the resulting rows into one string, so a test can
// compare a whole list at once.
class TestListboxOwner : public ListboxOwner {
 public:
  TestListboxOwner() { Current() = this; }
  // Clears the pointer just when it still names this owner. If a second owner was made meanwhile,
  // it stays current; when that one goes, the first is not restored.
  ~TestListboxOwner() override {
    if (Current() == this) Current() = nullptr;
  }
  // Returns a reference to a static inside the function, so the constructor and destructor can
  // assign through it and the header needs no separate definition.
  static TestListboxOwner*& Current() {
    static TestListboxOwner* current = nullptr;
    return current;
  }

  RuntimeObject* Object() override { return nullptr; }
  // An event in handled that the table has no entry for still gives null, because the table starts
  // zeroed.
  void* EventHandler(ListboxEvent event) override {
    for (ListboxEvent e : handled)
      if (e == event) return Handlers()[event];
    return nullptr;
  }
  bool InChange() override { return inChange; }
  void SetInChange(bool on) override { inChange = on; }
  int32_t DefaultRowHeight() override { return rowHeight; }
  bool HasHeading() override { return heading; }
  int32_t GridLinesHorizontal() override { return hGrid; }
  int32_t GridLinesVertical() override { return vGrid; }
  RuntimeObject* BoundData() override { return bound; }
  bool IsOldListbox() override { return old; }

  // The events that have handlers (set before the pane is made).
  std::vector<ListboxEvent> handled;
  std::vector<std::string> log;
  bool inChange = false;
  int32_t rowHeight = 16;
  bool heading = false;
  int32_t hGrid = 0, vGrid = 0;
  RuntimeObject* bound = nullptr;
  bool old = false;
  RuntimeListbox* list = nullptr;
  // What the handlers do besides logging; their answers.
  std::function<void()> onChange;
  std::function<void(int32_t)> onExpand;
  std::function<bool(int32_t, int32_t, int32_t, int32_t*)> compare;
  bool reorderAnswer = false;
  bool mouseDownAnswer = false;
  bool sortAnswer = false;
  bool cellKeyAnswer = false;

 private:
  // Needs a living owner: Current() is dereferenced without a check, so no handler may fire after
  // the current owner is destroyed.
  static void Log(const std::string& s) { Current()->log.push_back(s); }
  static std::string RowColumn(int32_t r, int32_t c) {
    return std::to_string(r) + " " + std::to_string(c);
  }
  static void** Handlers() {
    static void* table[kListboxEventCount] = {};
    // The Change entry doubles as the mark that the table is filled, so the filling runs once and
    // later owners share the same pointers.
    if (!table[kListboxChange]) {
      // The unary plus turns the captureless lambda into a plain function pointer, which
      // reinterpret_cast needs; a capture would stop this compiling.
      table[kListboxChange] = reinterpret_cast<void*>(+[](RuntimeObject*) {
        Log("Change");
        if (Current()->onChange) Current()->onChange();
      });
      table[kListboxDoubleClick] =
          reinterpret_cast<void*>(+[](RuntimeObject*) { Log("DoubleClick"); });
      table[kListboxExpandRow] = reinterpret_cast<void*>(+[](RuntimeObject*, int32_t row) {
        // Logged before the callback, so events that onExpand sets off come after this line.
        Log("ExpandRow " + std::to_string(row));
        if (Current()->onExpand) Current()->onExpand(row);
      });
      table[kListboxCollapseRow] = reinterpret_cast<void*>(
          +[](RuntimeObject*, int32_t row) { Log("CollapseRow " + std::to_string(row)); });
      table[kListboxSortColumn] = reinterpret_cast<void*>(+[](RuntimeObject*, int32_t column) {
        Log("SortColumn " + std::to_string(column));
        return Current()->sortAnswer;
      });
      table[kListboxCompareRows] = reinterpret_cast<void*>(
          +[](RuntimeObject*, int32_t a, int32_t b, int32_t column, int32_t* result) {
            // With no compare set, this answers false and leaves result unwritten. Comparisons are
            // not logged.
            return Current()->compare && Current()->compare(a, b, column, result);
          });
      table[kListboxDragReorderRows] =
          reinterpret_cast<void*>(+[](RuntimeObject*, int32_t position, int32_t parent) {
            Log("DragReorderRows " + std::to_string(position) + " " + std::to_string(parent));
            return Current()->reorderAnswer;
          });
      table[kListboxMouseDown] =
          reinterpret_cast<void*>(+[](RuntimeObject*, int32_t x, int32_t y) {
            Log("MouseDown " + std::to_string(x) + "," + std::to_string(y));
            return Current()->mouseDownAnswer;
          });
      // Drags are logged once for each point.
      table[kListboxMouseDrag] =
          reinterpret_cast<void*>(+[](RuntimeObject*, int32_t x, int32_t y) {
            std::string line = "MouseDrag " + std::to_string(x) + "," + std::to_string(y);
            // Compares with the last line alone: points A, A, B, A log A, B, A.
            if (Current()->log.empty() || Current()->log.back() != line) Log(line);
          });
      table[kListboxMouseUp] = reinterpret_cast<void*>(+[](RuntimeObject*, int32_t x, int32_t y) {
        Log("MouseUp " + std::to_string(x) + "," + std::to_string(y));
      });
      // The cell events, as "CellAction 0 2".
      table[kListboxCellAction] = reinterpret_cast<void*>(
          +[](RuntimeObject*, int32_t r, int32_t c) { Log("CellAction " + RowColumn(r, c)); });
      table[kListboxCellGotFocus] = reinterpret_cast<void*>(
          +[](RuntimeObject*, int32_t r, int32_t c) { Log("CellGotFocus " + RowColumn(r, c)); });
      table[kListboxCellLostFocus] = reinterpret_cast<void*>(
          +[](RuntimeObject*, int32_t r, int32_t c) { Log("CellLostFocus " + RowColumn(r, c)); });
      table[kListboxCellTextChange] = reinterpret_cast<void*>(
          +[](RuntimeObject*, int32_t r, int32_t c) { Log("CellTextChange " + RowColumn(r, c)); });
      table[kListboxCellKeyDown] = reinterpret_cast<void*>(
          +[](RuntimeObject*, int32_t r, int32_t c, stringStorage* key) {
            string k(key);
            // Logs the key's first byte as a number, so "a" gives 97 and an empty key 0. The
            // uint8_t cast keeps bytes above 127 from printing as negative.
            Log("CellKeyDown " + RowColumn(r, c) + " " +
                std::to_string(k.Length() ? (uint8_t)k.CString()[0] : 0));
            return Current()->cellKeyAnswer;
          });
      table[kListboxDragRow] = reinterpret_cast<void*>(
          +[](RuntimeObject*, RuntimeObject*, int32_t row) {
            Log("DragRow " + std::to_string(row));
            return false;
          });
    }
    return table;
  }
};

// The rows as "text|text,text|..." (columns of a row joined by commas, a
// row's depth as leading dots).
inline std::string ListRows(RuntimeListbox* list) {
  // Two columns with a row "a", "b" and a child "c" one level down whose second cell is missing
  // give "a,b|.c,". A missing cell and an empty one look the same.
  std::string s;
  for (int32_t r = 0; r < list->RowCount(); ++r) {
    if (r) s += "|";
    s += std::string(list->RowDepth(r), '.');
    for (int32_t c = 0; c < list->ColumnCount(); ++c) {
      if (c) s += ",";
      CellEntry* cell = list->FindCell(r, c, false);
      // Passing the length keeps zero bytes inside the text.
      if (cell) s += std::string(cell->text.CString(), cell->text.Length());
    }
  }
  return s;
}
