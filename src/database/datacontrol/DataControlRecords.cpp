// The DataControl pane's record operations: the control's SELECT statement
// run through the Database class, its forward-only cursor walked to move
// between rows (every backward move runs the query again and steps forward
// from the first row), and the current row saved, inserted or deleted.
//
// While a cursor is open and the control is not ReadOnly the cursor stays
// in edit mode, and every move, close or count applies its pending edit
// first.
//
// Each operation the application asks for (a delete, an update, an insert,
// a move, running the query) is one call on the database (Operation): it
// begins with no error, and what it met first is what Database.Error reads
// in its events and after it. The pane's own calls that follow (running
// the query again, counting, seeking the row, probing a row's lock) each
// begin afresh; they are its steps, and leave its first error (OwnCall).
#include "builtins/encodings/TextEncoding.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/datacontrol/DataControl.h"
#include "database/datacontrol/DataControlPane.h"

bool DataControlPane::ControlReadOnly() const {
  return mControl && AsDataControl(mControl)->readOnly;
}

void DataControlPane::EnterEditMode() {
  if (cursor.Get() && !ControlReadOnly()) cursorEdit(cursor.Get());
}

void DataControlPane::ApplyPendingEdit() {
  if (cursor.Get() && !ControlReadOnly()) cursorUpdate(cursor.Get());
}

bool DataControlPane::DatabaseFailed() {
  if (mCall) return mCall->Failed();
  return database && databaseErrorGetter(database, 0);
}

void DataControlPane::SetCanGoBack(bool on) {
  if (canGoBack == on) return;
  canGoBack = on;
  InvalidateButton(kDataButtonFirst);
  InvalidateButton(kDataButtonPrevious);
}

void DataControlPane::SetCanGoForward(bool on) {
  if (canGoForward == on) return;
  canGoForward = on;
  InvalidateButton(kDataButtonNext);
  InvalidateButton(kDataButtonLast);
}

void DataControlPane::LoadColumnNames() {
  columnNames.clear();
  if (!database || tableName.IsEmpty() || sqlQuery.IsEmpty()) return;
  columnNamesLoaded = true;
  OwnCall own(this);
  ObjectRef schema = ObjectRef::Adopt(databaseFieldSchema(database, tableName.Storage()));
  if (!schema.Get()) return;
  while (!cursorEOFGetter(schema.Get(), 0)) {
    ObjectRef field = ObjectRef::Adopt(cursorGetFieldByIndex(schema.Get(), 1));
    if (!field.Get()) break;
    columnNames.push_back(string::Adopt(databaseCursorFieldGetString(field.Get())));
    cursorMoveNext(schema.Get());
  }
}

void DataControlPane::OpenQuery() {
  OwnCall own(this);
  if (cursor.Get()) {
    ApplyPendingEdit();
    cursorClose(cursor.Get());
    cursor = nullptr;
  }
  if (!database || tableName.IsEmpty() || sqlQuery.IsEmpty()) return;
  cursor = ObjectRef::Adopt(databaseSQLSelect(database, sqlQuery.Storage()));
  EnterEditMode();
}

void DataControlPane::RestartQuery() {
  currentRow = 0;
  recordCount = 0;
  Operation operation(this);
  OpenQuery();
}

void DataControlPane::CloseQuery() {
  if (cursor.Get()) {
    ApplyPendingEdit();
    cursorClose(cursor.Get());
    cursor = nullptr;
  }
  recordCount = 0;
  BlankBoundControls();
  SetCanGoBack(false);
  SetCanGoForward(false);
  InvalidateBounds();
}

// Counting walks the cursor to its end, so the query runs again after it:
// the cursor is back on its first row (counts are taken on row 0).
int32_t DataControlPane::CountRows() {
  if (!cursor.Get()) return 0;
  if (recordCount > 0) return recordCount;
  OwnCall own(this);
  ApplyPendingEdit();
  int32_t count = 0;
  while (!cursorEOFGetter(cursor.Get(), 0)) {
    cursorMoveNext(cursor.Get());
    ++count;
  }
  recordCount = count;
  OpenQuery();
  return count;
}

void DataControlPane::SeekRow(int32_t row) {
  if (!cursor.Get()) return;
  OwnCall own(this);
  OpenQuery();
  if (!cursor.Get()) return;
  ApplyPendingEdit();
  int32_t steps = 0;
  while (steps < row && !cursorEOFGetter(cursor.Get(), 0)) {
    cursorMoveNext(cursor.Get());
    ++steps;
  }
  currentRow = steps;
  EnterEditMode();
}

// Row 0 and the last row are told apart from the rows between: a single
// row leaves both sides dead.
void DataControlPane::ShowRow(int32_t row) {
  EnterEditMode();
  int32_t count = CountRows();
  if (row == 0) {
    SetCanGoBack(false);
    SetCanGoForward(count > 1);
  } else if (row == count - 1) {
    SetCanGoForward(false);
    SetCanGoBack(true);
  } else {
    SetCanGoBack(true);
    SetCanGoForward(true);
  }
  FillBoundControls();
  if (delegate && mControl) delegate->RepositionNotice(mControl, row);
}

void DataControlPane::ResetNavigation() {
  SetCanGoBack(false);
  SetCanGoForward(cursor.Get() && CountRows() >= 2);
  InvalidateBounds();
}

// The probe's answer is the edit's own error, not one an earlier call left
// (after a delete the database refused, the row is not locked); that
// error is the database's again afterwards.
bool DataControlPane::RecordLocked() {
  if (!cursor.Get() || recordCount < 1 || !database) return false;
  OwnCall own(this);
  DatabaseForgetError(database);
  EnterEditMode();
  return databaseErrorCodeGetter(database, 0) != 0;
}

string DataControlPane::FieldText(const string& column, bool* missing) {
  if (missing) *missing = true;
  if (!cursor.Get() || column.IsEmpty()) return string();
  ObjectRef field = ObjectRef::Adopt(cursorGetFieldByName(cursor.Get(), column.Storage()));
  if (!field.Get()) return string();
  if (missing) *missing = false;
  string value = string::Adopt(cursorFieldStringValueGetter(field.Get(), 0));
  RuntimeObject* encoding = mControl ? AsDataControl(mControl)->encoding : nullptr;
  if (value.Encoding() == kEncodingUnknown && encoding)
    value.SetEncoding(GetEncodingFromTEObject(encoding));
  return value;
}

// Moves. Each saves a changed record first; the application may close
// the window from the events they raise, after which nothing moves.

void DataControlPane::MoveNext() {
  if (!cursor.Get()) return;
  Operation operation(this);
  int32_t count = CountRows();
  SaveRecord();
  if (!cursor.Get() || Closing() || currentRow >= count - 1) return;
  ++currentRow;
  ApplyPendingEdit();
  cursorMoveNext(cursor.Get());
  ShowRow(currentRow);
}

void DataControlPane::MovePrevious() {
  if (!cursor.Get() || currentRow <= 0) return;
  Operation operation(this);
  SaveRecord();
  if (!cursor.Get() || Closing()) return;
  --currentRow;
  OpenQuery();
  if (!cursor.Get()) return;
  for (int32_t i = 0; i < currentRow; ++i) cursorMoveNext(cursor.Get());
  ShowRow(currentRow);
}

void DataControlPane::MoveFirst() {
  if (!cursor.Get() || currentRow <= 0) return;
  Operation operation(this);
  SaveRecord();
  if (!cursor.Get() || Closing()) return;
  currentRow = 0;
  OpenQuery();
  ShowRow(0);
}

void DataControlPane::MoveLast() {
  if (!cursor.Get()) return;
  Operation operation(this);
  int32_t count = CountRows();
  if (currentRow >= count - 1) return;
  SaveRecord();
  if (!cursor.Get() || Closing()) return;
  ApplyPendingEdit();
  for (int32_t i = currentRow; i < count - 1; ++i) cursorMoveNext(cursor.Get());
  currentRow = count - 1;
  ShowRow(currentRow);
}

void DataControlPane::MoveTo(int32_t oneBased) {
  if (!cursor.Get() || oneBased < 1 || oneBased - 1 == currentRow) return;
  Operation operation(this);
  CountRows();
  SaveRecord();
  if (!cursor.Get() || Closing()) return;
  SeekRow(oneBased - 1);
  ShowRow(currentRow);
}

void DataControlPane::DeleteCurrent() {
  if (!cursor.Get() || !mControl) return;
  if (delegate && delegate->ValidateRequest(mControl, kDataActionDelete)) return;
  if (!cursor.Get() || Closing()) return;
  Operation operation(this);
  int32_t count = CountRows();
  if (count < 1) return;
  cursorDeleteRecord(cursor.Get());
  if (AsDataControl(mControl)->commit && !DatabaseFailed()) databaseCommit(database);
  // A delete the database refused (or whose commit failed and was rolled
  // back) leaves the row where it was: the count is taken again rather
  // than lowered, or the last row could no longer be reached (another
  // statement may have deleted the row all the same). Rows are counted
  // from the first: the query runs again before.
  if (DatabaseFailed()) {
    recordCount = 0;
    OpenQuery();
    CountRows();
  } else {
    recordCount = count - 1;
  }
  if (currentRow >= recordCount) currentRow = recordCount > 0 ? recordCount - 1 : 0;
  SeekRow(currentRow);
  ShowRow(currentRow);
  if (delegate && mControl) delegate->DeleteNotice(mControl);
}
