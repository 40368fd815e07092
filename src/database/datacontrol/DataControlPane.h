// The DataControl's pane: a record navigator with four square buttons, two
// at each end (first and previous on the left, next and last on the
// right), and the caption in a white field between them. It owns the
// record cursor of the control's SELECT statement and the record
// operations (DataControlRecords.cpp), which walk the forward-only cursor,
// fill the bound controls from the current row and write them back
// (DataControlBound.cpp). Drawing and the mouse are in DataControlPaneGTK.cpp.
//
// The pane reports through a DataControlDelegate; the control's
// (RunDataControlDelegate) raises the control's events. A pane whose
// control went first (ForgetControl) keeps no cursor open for it and
// reports to nobody.
#pragma once
#include <stdint.h>

#include <optional>
#include <vector>

#include "database/classes/Database.h"
#include "graphics/fonts/FontSpec.h"
#include "objects/core/ObjectRef.h"
#include "support/strings/String.h"
#include "ui/subpane/SubPane.h"

// What the pane tells the application. Every operation is given the
// control; a Boolean answer True means the application handled it (for
// validate: cancel).
class DataControlDelegate {
 public:
  virtual ~DataControlDelegate() {}
  virtual bool InsertNotice(RuntimeObject* control) { return false; }
  virtual void DeleteNotice(RuntimeObject* control) {}
  virtual bool MoveFirstRequest(RuntimeObject* control) { return false; }
  virtual bool MoveLastRequest(RuntimeObject* control) { return false; }
  virtual bool MoveNextRequest(RuntimeObject* control) { return false; }
  virtual bool MovePreviousRequest(RuntimeObject* control) { return false; }
  virtual void RepositionNotice(RuntimeObject* control, int32_t row) {}
  virtual void UpdateNotice(RuntimeObject* control) {}
  virtual bool ValidateRequest(RuntimeObject* control, int32_t action) { return false; }
};

// The buttons, as pressedButton and hotButton name them.
enum DataControlButton : int32_t {
  kDataButtonNone = 0,
  kDataButtonFirst = 1,
  kDataButtonPrevious = 2,
  kDataButtonNext = 3,
  kDataButtonLast = 4,
};

// The validate request's actions (the class's kInsert, kUpdate, kDelete).
enum DataControlAction : int32_t { kDataActionInsert = 0, kDataActionUpdate = 1, kDataActionDelete = 2 };

// The side of a square button: the pane's height when five of them fit
// its width, else a fifth of the width; never above 35.
int32_t DataControlButtonSize(const QN::Rect& bounds);
// The rectangle of button 1 ... 4 in bounds.
QN::Rect DataControlButtonRect(const QN::Rect& bounds, int32_t button);
// The caption's left edge: x0 (left + 2s + 5) for align 0, centred for 1,
// right-aligned for 2, never left of x0.
int32_t DataControlCaptionX(const QN::Rect& bounds, int32_t align, int32_t captionWidth);

class DataControlPane : public SubPane {
 public:
  DataControlPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                  RuntimeObject* control, DataControlDelegate* delegate, bool shown);
  ~DataControlPane() override;

  // The control went first: no events, no bound controls, no settings.
  void ForgetControl();
  RuntimeObject* Control() const { return mControl; }

  // Settings handed over by the control.
  void SetCaption(const string& caption);
  void SetTableName(const string& name) { tableName = name; }
  void SetSqlQuery(const string& sql) { sqlQuery = sql; }
  void SetDatabase(RuntimeObject* db) { database = db; }
  void SetTextAlign(int32_t align);
  void SetTextColor(uint32_t colour);
  void SetFont(const FontSpec& font) override;

  // Drawing and the mouse (DataControlPaneGTK.cpp).
  void Paint(Graphics* port) override;
  void DrawChildren(Graphics* port) override { Paint(port); }
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseMove(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void MouseExit() override;
  void SetEnabled(bool enable, bool redraw) override;
  bool GetBaseline(int32_t* value) override;
  // The button a point hits: live buttons only, first wins; 0 for none.
  int32_t HitButton(int32_t x, int32_t y) const;
  void InvalidateButton(int32_t button);

  // Record operations (DataControlRecords.cpp).
  void LoadColumnNames();
  void OpenQuery();
  void RestartQuery();
  void CloseQuery();
  int32_t CountRows();
  void SeekRow(int32_t row);
  void ShowRow(int32_t row);
  void ResetNavigation();
  bool RecordLocked();
  void MoveNext();
  void MovePrevious();
  void MoveFirst();
  void MoveLast();
  void MoveTo(int32_t oneBased);
  void SaveRecord();
  void InsertRecord();
  void DeleteCurrent();
  // The current row's value of the column as text; missing set when the
  // row has no such column.
  string FieldText(const string& column, bool* missing = nullptr);

  // The bound controls (DataControlBound.cpp).
  void FillBoundControls();
  void BlankBoundControls();
  bool IsModified();

  RuntimeObject* Cursor() const { return cursor.Get(); }
  int32_t CurrentRow() const { return currentRow; }
  const std::vector<string>& ColumnNames() const { return columnNames; }
  bool ColumnNamesLoaded() const { return columnNamesLoaded; }
  void ColumnNamesStale() { columnNamesLoaded = false; }

 private:
  bool ControlReadOnly() const;
  void EnterEditMode();
  void ApplyPendingEdit();
  // The operation under way has met an error so far (DatabaseCall).
  bool DatabaseFailed();

  // One operation of the application on the database (a move, a delete,
  // an update, an insert, running the query), from where it begins to its
  // end: it begins with no error, and its first error is the one
  // Database.Error reads in its events and after it. Operations begun in
  // its steps or events are their own.
  class Operation {
   public:
    explicit Operation(DataControlPane* pane)
        : mPane(pane), mOuter(pane->mCall), mCall(pane->database) {
      pane->mCall = &mCall;
    }
    ~Operation() { mPane->mCall = mOuter; }

   private:
    DataControlPane* mPane;
    DatabaseCall* mOuter;
    DatabaseCall mCall;
  };
  // A call of the pane's own on the database (running the query again,
  // counting, seeking a row, probing a row's lock, reading the columns),
  // which begins afresh: a step of the operation under way, or, outside
  // one, a call that leaves the database's error as it found it.
  class OwnCall {
   public:
    explicit OwnCall(DataControlPane* pane) : mCall(pane->mCall) {
      if (mCall)
        mCall->Step();
      else
        mKeeper.emplace(pane->database);
    }
    ~OwnCall() {
      if (mCall) mCall->Step();
    }

   private:
    DatabaseCall* mCall;
    std::optional<DatabaseErrorKeeper> mKeeper;
  };

  void SetCanGoBack(bool on);
  void SetCanGoForward(bool on);
  void ClearHover();

  RuntimeObject* mControl;  // not held: the control owns the pane
  DataControlDelegate* delegate;
  int32_t recordCount = 0;
  int32_t pressedButton = kDataButtonNone;
  int32_t hotButton = kDataButtonNone;
  bool canGoBack = false;
  bool canGoForward = false;
  string caption;
  string tableName;
  string sqlQuery;
  RuntimeObject* database = nullptr;  // not held: the control holds it
  FontSpec font;
  std::vector<string> columnNames;
  bool columnNamesLoaded = false;
  ObjectRef cursor;
  int32_t currentRow = 0;
  int32_t textAlign = 0;
  uint32_t textColor = 0;
  DatabaseCall* mCall = nullptr;  // the operation under way (Operation)
};
