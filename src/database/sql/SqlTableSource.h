// One table of a statement as the front end reads it: the rows that the
// part of the WHERE condition concerning the table keeps (SqlBindCondition),
// their values, and changes of the row it stands on (UPDATE, DELETE and a
// RecordSet's edits reach rows here). The engine (SqlEngine.h) opens it: a
// built-in database's tables are read through the engine's table cursors
// (database/builtin/TableCursor.h); another engine's through its callback
// table, as a RecordSet the engine opens.
#pragma once
#include <stdint.h>

#include <string>

#include "database/engine/BoundCondition.h"
#include "database/engine/EngineRecords.h"
#include "database/sql/SqlValue.h"

struct qndbEngine;
struct qndbKeptRow;

class SqlTableSource {
 public:
  virtual ~SqlTableSource() {}
  // To the next row the condition keeps: the first after opening or a
  // restart; false past the last.
  virtual bool Next() = 0;
  // Every column of the table, in the engine's order.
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
  // The row the built-in engine's cursor kept of the current row, when the
  // source reads through one (database/builtin/KeptRow.h): values are read
  // there without this source in between, while the engine says it stands.
  virtual qndbKeptRow* KeptRow() { return nullptr; }
  // The type of the current row's value of column i (-1: not known).
  virtual int32_t ColumnType(int32_t i) = 0;
  // The table's row count, when the engine knows it (-1 otherwise).
  virtual int32_t RowCount() { return -1; }
  // Changes of the current row, as the engine's cursor interface has them.
  virtual void DeleteRecord() = 0;
  virtual void Edit() {}
  virtual void UpdateRow(PendingEdit* edits) = 0;
  virtual uint8_t ColumnUpdateInfo(int32_t i, char** tableColumn, int32_t* tableColumnLength,
                                   char** condition, int32_t* conditionLength) = 0;

  // A table read again for each row of the tables before it need not be
  // opened anew each time where its source restarts: Restart starts the
  // walk again with another condition (the caller's still), standing
  // before the first row; without walk it only takes the condition, for
  // SeekRow. False when it cannot (the source is then to be closed).
  virtual bool Restart(const SqlBoundCondition*, bool /*walk*/) { return false; }
  virtual bool Restarts() { return false; }
  // Restart with the condition last taken, only the values of the given
  // comparisons (nodes) changed, each to a whole number (values), their
  // texts not filled in: 1 done; -1 failed as Restart; 0 not so (nothing
  // changed: fill in the texts and Restart).
  virtual int RestartWhole(const SqlBoundCondition*, const SqlBoundCondition* const* /*nodes*/,
                           const int32_t* /*values*/, size_t /*count*/, bool /*walk*/) {
    return 0;
  }
  // Whether the rows are named by unique keys (a built-in table without
  // key columns): then RowKey and SeekRow serve.
  virtual bool HasRowKeys() { return false; }
  // The key of the current row.
  virtual bool RowKey(std::string*) { return false; }
  // Stands on the live row of the key when the condition of the last
  // restart keeps it; false otherwise (no row).
  virtual bool SeekRow(const std::string&) { return false; }
  // Whether Next would only find the rows over, with nothing else to do.
  virtual bool RowsOver() { return false; }
  // Changes whenever the table's rows may have been added to or replaced.
  virtual uint64_t ChangeMark() { return 0; }
};

// The table opened with the condition (the caller's still), standing
// before its first row; null when it does not open (the engine's error
// says why): through the built-in engine's own cursor, or through the
// database's callback table.
SqlTableSource* SqlOpenBuiltinTable(qndbEngine* engine, const std::string& table,
                                    const SqlBoundCondition* condition);
SqlTableSource* SqlOpenEngineTable(DEZEvaDatabaseStruct* db, const std::string& table,
                                   const SqlBoundCondition* condition);
