#include "database/sql/SqlRowSource.h"
#include "database/sql/SqlFrontEnd.h"

#include <algorithm>

#include "database/builtin/KeptRow.h"
#include "database/sql/SqlResultValue.h"
#include "support/strings/String.h"

bool SqlRowSource::Seek(int32_t n) {
  if (!First()) return false;
  for (int32_t i = 0; i < n; i++)
    if (!Next()) return false;
  return true;
}

namespace {

using ResultCursor = SqlResultCursor;

ResultCursor* Cursor(void* handle) { return (ResultCursor*)handle; }

bool OnRow(ResultCursor* c) { return c->position >= 0 && !c->atEnd; }

int32_t Visible(ResultCursor* c) { return c->visible; }

// Before the source moves or changes: what a table cursor holds is let go
// while it is still there, and the source is asked again for the next row.
void Forget(ResultCursor* c) {
  if (c->releaseDirect) QndbKeptRowRelease(c->releaseDirect);
  c->releaseDirect = nullptr;
  c->known = false;
}

// As the source's ValueRef gives it, read through the table's cursor.
SqlValueRef DirectRef(ResultCursor* c, qndbKeptRow* row, int32_t column) {
  const void* data;
  uint8_t type;
  int32_t length;
  bool held = QndbKeptRowRead(row, column, &data, &type, &length);
  if (type != kDbTypeStringRecord) {
    if (held) c->releaseDirect = row;
    return SqlRefFromBytes(type, data, length);
  }
  c->held = SqlValueFromBytes(type, data, length);
  QndbKeptRowRelease(row);
  return SqlRefOf(c->held);
}

// The source's DirectColumns, and room for its tables' kept rows (the
// source's own array of them when it keeps one) and each column's read.
__attribute__((noinline)) void KnowColumns(ResultCursor* c) {
  c->directColumns = c->source->DirectColumns(&c->columns);
  if (!c->directColumns) c->columns.clear();
  size_t tables = 0;
  for (const SqlDirectColumn& at : c->columns) tables = std::max(tables, (size_t)at.table + 1);
  c->directs.assign(tables, nullptr);
  c->sourceDirects = c->source->KeptRows();
  size_t count = (size_t)std::max(c->source->ColumnCount(), c->visible);
  c->reads.assign(std::max(count, c->columns.size()), {nullptr, -1});
}

// Each column's read from the table cursors now in directs.
__attribute__((noinline)) void MapReads(ResultCursor* c) {
  for (size_t i = 0; i < c->columns.size(); i++) {
    SqlDirectColumn at = c->columns[i];
    c->reads[i] = {at.column >= 0 ? c->directs[at.table] : nullptr, at.column};
  }
}

// The kept rows of the current row, asked of the source once a row (read
// from the source's own array when it keeps one); the columns' reads made
// again when one of them is another.
inline __attribute__((always_inline)) void Know(ResultCursor* c) {
  c->known = true;
  if (c->directColumns < 0) KnowColumns(c);
  qndbKeptRow** directs = c->directs.data();
  qndbKeptRow* const* kept = c->sourceDirects;
  bool changed = false;
  for (size_t t = 0, n = c->directs.size(); t < n; t++) {
    qndbKeptRow* row = kept ? kept[t] : c->source->KeptRow((int32_t)t);
    changed |= row != directs[t];
    directs[t] = row;
  }
  if (changed) MapReads(c);
}

SqlValueRef ValueRefOf(ResultCursor* c, int32_t i) {
  if (c->release) c->source->ReleaseValueRef();
  c->release = false;
  // A value held by another table's cursor is let go as a value of the
  // same one would be by the read.
  if (c->releaseDirect) QndbKeptRowRelease(c->releaseDirect);
  c->releaseDirect = nullptr;
  if (!c->known) Know(c);
  if (qndbKeptRow* row = c->reads[i].row) return DirectRef(c, row, c->reads[i].column);
  SqlValueRef v = c->source->ValueRef(i, &c->held);
  c->release = v.held;
  return v;
}

extern "C" {

void ResultClose(void* handle) {
  Forget(Cursor(handle));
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
  SqlValueRef v = ValueRefOf(c, i);
  *data = v.size ? const_cast<char*>(v.data) : nullptr;
  *type = v.type;
  *length = (int32_t)v.size;
}

void ResultReleaseValue(void* handle) {
  ResultCursor* c = Cursor(handle);
  if (c->release) c->source->ReleaseValueRef();
  c->release = false;
  if (c->releaseDirect) QndbKeptRowRelease(c->releaseDirect);
  c->releaseDirect = nullptr;
  if (!c->held.IsNull() || !c->held.bytes.empty()) c->held = SqlValue();
}

uint8_t ResultMoveNext(void* handle) {
  ResultCursor* c = Cursor(handle);
  if (c->atEnd) return 0;
  Forget(c);
  bool ok = c->position < 0 ? c->source->First() : c->source->Next();
  c->position++;
  c->atEnd = !ok;
  return ok;
}

void ResultDeleteRecord(void* handle) {
  Forget(Cursor(handle));
  if (OnRow(Cursor(handle))) Cursor(handle)->source->DeleteRecord();
}

uint8_t ResultColumnUpdateInfo(void* handle, int32_t i, char** tableColumn,
                               int32_t* tableColumnLength, char** condition,
                               int32_t* conditionLength) {
  ResultCursor* c = Cursor(handle);
  Forget(c);
  if (!OnRow(c) || i < 0 || i >= Visible(c)) return 0;
  return c->source->ColumnUpdateInfo(i, tableColumn, tableColumnLength, condition,
                                     conditionLength);
}

void ResultUpdateRow(void* handle, PendingEdit* edits) {
  Forget(Cursor(handle));
  if (OnRow(Cursor(handle))) Cursor(handle)->source->UpdateRow(edits);
}

void ResultEdit(void* handle) {
  Forget(Cursor(handle));
  if (OnRow(Cursor(handle))) Cursor(handle)->source->Edit();
}

void ResultMoveTo(ResultCursor* c, int32_t row) {
  Forget(c);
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
  Forget(c);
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
  Forget(c);
  if (!OnRow(c) || i < 0 || i >= Visible(c)) return -1;
  return c->source->ColumnType(i);
}

}  // extern "C"

}  // namespace

CursorCallbackTable gSqlResultTable = {
    QN_DB_TABLE_VERSION, 0, ResultClose, ResultColumnCount, ResultColumnName, ResultRowCount,
    ResultColumnValue, ResultReleaseValue, ResultMoveNext, ResultDeleteRecord, nullptr,
    ResultColumnUpdateInfo, ResultUpdateRow, ResultEdit, ResultMovePrevious, ResultMoveFirst,
    ResultMoveLast, ResultColumnType};

void* SqlNewResultCursor(SqlRowSource* source, int32_t hiddenCount) {
  ResultCursor* c = new ResultCursor;
  c->source = source;
  c->hiddenCount = hiddenCount;
  // A source's columns are what its statement named: they stay.
  c->visible = source->ColumnCount() - hiddenCount;
  return c;
}

CursorCallbackTable* SqlResultCursorTable() { return &gSqlResultTable; }

int32_t SqlResultCursorStandsOnRow(CursorCallbackTable* table, void* handle) {
  if (table != &gSqlResultTable || !handle) return -1;
  return OnRow(Cursor(handle)) ? 1 : 0;
}

int32_t SqlResultValueSlowly(SqlResultCursor* c, int32_t i, const void** data, uint8_t* type,
                             int32_t* length) {
  // The first value of a row, read in place as SqlResultValue reads the
  // others once the row is known.
  if (OnRow(c) && !c->release && (uint32_t)i < (uint32_t)Visible(c)) {
    if (!c->known) Know(c);
    if (SqlResultKeptValue(c, i, data, type, length)) return 0;
  }
  *data = nullptr;
  *type = 0;
  *length = 0;
  if (!OnRow(c) || i < 0 || i >= Visible(c)) return 0;
  SqlValueRef v = ValueRefOf(c, i);
  *data = v.size ? v.data : nullptr;
  *type = v.type;
  *length = (int32_t)v.size;
  return c->release || c->releaseDirect != nullptr || !c->held.IsNull() || !c->held.bytes.empty();
}

int32_t SqlResultCursorChanges(CursorCallbackTable* table, void* handle, bool update) {
  if (table != &gSqlResultTable || !handle) return -1;
  SqlRowSource* source = Cursor(handle)->source;
  return (update ? source->Updates() : source->Deletes()) ? 1 : 0;
}
