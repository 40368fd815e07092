// The rows a SELECT produces, one stage of its result at a time: the join
// and filter over the engine's table cursors, the sorted rows, the groups.
// A stage reads the stage beneath it; the last one is served to the class
// layer as an engine cursor (SqlNewResultCursor), which keeps the position
// and moves backward by starting again from the first row where a stage
// cannot step back.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "database/engine/EngineRecords.h"
#include "database/sql/SqlValue.h"

struct qndbKeptRow;

// Where a result's column is read: a table's place in the source and the
// column's place in that table's cursor.
struct SqlDirectColumn {
  int32_t table;
  int32_t column;
};

class SqlRowSource {
 public:
  virtual ~SqlRowSource() {}
  // To the first row; false when there is none.
  virtual bool First() = 0;
  // To the next row; false past the last.
  virtual bool Next() = 0;
  // To row n (from 0): by default from the first row on.
  virtual bool Seek(int32_t n);
  // Every column, the hidden ones of the sort included.
  virtual int32_t ColumnCount() = 0;
  virtual std::string ColumnName(int32_t i) = 0;
  // The value of column i in the current row.
  virtual SqlValue Value(int32_t i) = 0;
  // The value of column i in the current row where its bytes lie, valid
  // until the next move, the next ValueRef or ReleaseValueRef: no copy
  // where the source keeps the row (a table cursor's row, a sorted row's
  // record); by default the value is copied into *scratch.
  virtual SqlValueRef ValueRef(int32_t i, SqlValue* scratch) {
    *scratch = Value(i);
    return SqlRefOf(*scratch);
  }
  // Done with what the last ValueRef handed out, when it was held.
  virtual void ReleaseValueRef() {}
  // Whether every column is a plain column of one of the source's tables,
  // read as it is: then *columns holds each column i's table and that
  // table's column (-1: none), for values read through KeptRow.
  // Asked once.
  virtual bool DirectColumns(std::vector<SqlDirectColumn>* /*columns*/) { return false; }
  // The row the built-in engine kept of table t's part of the current row
  // (database/builtin/KeptRow.h), if DirectColumns said so and the table
  // is a built-in one standing on a row; null otherwise. Valid until the
  // source is moved or changed.
  virtual qndbKeptRow* KeptRow(int32_t /*t*/) { return nullptr; }
  // KeptRow(t) of every table, kept current by the source as it moves (an
  // array that lives as long as the source), so a reader compares instead
  // of asking each row; null when the source keeps none.
  virtual qndbKeptRow* const* KeptRows() { return nullptr; }

  // What a result over one table passes on to that table's cursor.
  virtual int32_t RowCount() { return -1; }
  virtual int32_t ColumnType(int32_t) { return -1; }
  virtual void DeleteRecord() {}
  virtual void Edit() {}
  virtual void UpdateRow(PendingEdit*) {}
  // Whether DeleteRecord and UpdateRow reach rows of tables (a sorted or
  // grouped result's rows are its own).
  virtual bool Deletes() { return false; }
  virtual bool Updates() { return false; }
  virtual uint8_t ColumnUpdateInfo(int32_t, char**, int32_t*, char**, int32_t*) { return 0; }
};

// The engine cursor handle over the source, which it takes over, showing
// all columns but the last hiddenCount; its table is SqlResultCursorTable.
void* SqlNewResultCursor(SqlRowSource* source, int32_t hiddenCount);
CursorCallbackTable* SqlResultCursorTable();
