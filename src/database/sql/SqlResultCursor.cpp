#include "database/sql/SqlRowSource.h"
#include "database/sql/SqlFrontEnd.h"

#include "support/strings/String.h"

bool SqlRowSource::Seek(int32_t n) {
  if (!First()) return false;
  for (int32_t i = 0; i < n; i++)
    if (!Next()) return false;
  return true;
}

namespace {

struct ResultCursor {
  SqlRowSource* source;
  int32_t hiddenCount;
  int32_t position = -1;  // the current row; the row count past the end
  bool atEnd = false;
  int32_t visible = 0;    // the source's columns but the hidden ones
  SqlValue held;          // a copy of the value handed out last, if one was made
  bool release = false;   // the source holds the value handed out last
};

ResultCursor* Cursor(void* handle) { return (ResultCursor*)handle; }

bool OnRow(ResultCursor* c) { return c->position >= 0 && !c->atEnd; }

int32_t Visible(ResultCursor* c) { return c->visible; }

extern "C" {

void ResultClose(void* handle) {
  delete Cursor(handle)->source;
  delete Cursor(handle);
}

int32_t ResultColumnCount(void* handle) { return Visible(Cursor(handle)); }

stringStorage* ResultColumnName(void* handle, int32_t i) {
  ResultCursor* c = Cursor(handle);
  if (i < 0 || i >= Visible(c)) return nullptr;
  std::string name = c->source->ColumnName(i);
  return string(name.data(), (int32_t)name.size()).ExtractStringStorage();
}

int32_t ResultRowCount(void* handle) { return Cursor(handle)->source->RowCount(); }

void ResultColumnValue(void* handle, int32_t i, void** data, uint8_t* type, int32_t* length) {
  ResultCursor* c = Cursor(handle);
  *data = nullptr;
  *type = 0;
  *length = 0;
  if (!OnRow(c) || i < 0 || i >= Visible(c)) return;
  // The bytes where the source keeps them, until ReleaseValue.
  if (c->release) c->source->ReleaseValueRef();
  SqlValueRef v = c->source->ValueRef(i, &c->held);
  c->release = v.held;
  *data = v.size ? const_cast<char*>(v.data) : nullptr;
  *type = v.type;
  *length = (int32_t)v.size;
}

void ResultReleaseValue(void* handle) {
  ResultCursor* c = Cursor(handle);
  if (c->release) c->source->ReleaseValueRef();
  c->release = false;
  if (!c->held.IsNull() || !c->held.bytes.empty()) c->held = SqlValue();
}

uint8_t ResultMoveNext(void* handle) {
  ResultCursor* c = Cursor(handle);
  if (c->atEnd) return 0;
  bool ok = c->position < 0 ? c->source->First() : c->source->Next();
  c->position++;
  c->atEnd = !ok;
  return ok;
}

void ResultDeleteRecord(void* handle) {
  if (OnRow(Cursor(handle))) Cursor(handle)->source->DeleteRecord();
}

uint8_t ResultColumnUpdateInfo(void* handle, int32_t i, char** tableColumn,
                               int32_t* tableColumnLength, char** condition,
                               int32_t* conditionLength) {
  ResultCursor* c = Cursor(handle);
  if (!OnRow(c) || i < 0 || i >= Visible(c)) return 0;
  return c->source->ColumnUpdateInfo(i, tableColumn, tableColumnLength, condition,
                                     conditionLength);
}

void ResultUpdateRow(void* handle, PendingEdit* edits) {
  if (OnRow(Cursor(handle))) Cursor(handle)->source->UpdateRow(edits);
}

void ResultEdit(void* handle) {
  if (OnRow(Cursor(handle))) Cursor(handle)->source->Edit();
}

void ResultMoveTo(ResultCursor* c, int32_t row) {
  c->atEnd = !c->source->Seek(row);
  c->position = row;
}

void ResultMovePrevious(void* handle) {
  ResultCursor* c = Cursor(handle);
  if (c->position > 0) ResultMoveTo(c, c->position - 1);
}

void ResultMoveFirst(void* handle) { ResultMoveTo(Cursor(handle), 0); }

void ResultMoveLast(void* handle) {
  ResultCursor* c = Cursor(handle);
  int32_t rows = 0;
  for (bool ok = c->source->First(); ok; ok = c->source->Next()) rows++;
  if (rows == 0) {
    c->position = 0;
    c->atEnd = true;
    return;
  }
  ResultMoveTo(c, rows - 1);
}

int32_t ResultColumnType(void* handle, int32_t i) {
  ResultCursor* c = Cursor(handle);
  if (!OnRow(c) || i < 0 || i >= Visible(c)) return -1;
  return c->source->ColumnType(i);
}

}  // extern "C"

CursorCallbackTable gResultTable = {
    QN_DB_TABLE_VERSION, 0, ResultClose, ResultColumnCount, ResultColumnName, ResultRowCount,
    ResultColumnValue, ResultReleaseValue, ResultMoveNext, ResultDeleteRecord, nullptr,
    ResultColumnUpdateInfo, ResultUpdateRow, ResultEdit, ResultMovePrevious, ResultMoveFirst,
    ResultMoveLast, ResultColumnType};

}  // namespace

void* SqlNewResultCursor(SqlRowSource* source, int32_t hiddenCount) {
  ResultCursor* c = new ResultCursor;
  c->source = source;
  c->hiddenCount = hiddenCount;
  // A source's columns are what its statement named: they stay.
  c->visible = source->ColumnCount() - hiddenCount;
  return c;
}

CursorCallbackTable* SqlResultCursorTable() { return &gResultTable; }

int32_t SqlResultCursorStandsOnRow(CursorCallbackTable* table, void* handle) {
  if (table != &gResultTable || !handle) return -1;
  return OnRow(Cursor(handle)) ? 1 : 0;
}

int32_t SqlResultCursorChanges(CursorCallbackTable* table, void* handle, bool update) {
  if (table != &gResultTable || !handle) return -1;
  SqlRowSource* source = Cursor(handle)->source;
  return (update ? source->Updates() : source->Deletes()) ? 1 : 0;
}
