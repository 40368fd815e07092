// The values of a result of the SQL front end as the field getters read
// them, for every value of every row compiled code reads: the common case
// (a value of the row its table's cursor kept, while the engine says the
// row stands) with one call into the engine, everything else by
// SqlResultValueSlowly.
#pragma once
#include <stdint.h>

#include <vector>

#include "database/builtin/KeptRow.h"
#include "database/engine/EngineRecords.h"
#include "database/sql/SqlRowSource.h"
#include "database/sql/SqlValue.h"

// A result cursor's state (the handle of a result's CursorCallbackTable).
struct SqlResultCursor {
  SqlRowSource* source;
  int32_t hiddenCount;
  int32_t position = -1;  // the current row; the row count past the end
  bool atEnd = false;
  int32_t visible = 0;    // the source's columns but the hidden ones
  SqlValue held;          // a copy of the value handed out last, if one was made
  bool release = false;   // the source holds the value handed out last
  // The rows the tables' cursors kept of the current row, one for each of
  // the source's tables (null: none), asked of the source once a row
  // (known), and each column's table and column: values are read from
  // them with no row source in between.
  bool known = false;
  std::vector<qndbKeptRow*> directs;
  qndbKeptRow* releaseDirect = nullptr;  // holds the value handed out last
  qndbKeptRow* const* sourceDirects = nullptr;  // the source's KeptRows
  // The source's DirectColumns, asked on the first row read (its columns
  // are placed in their tables once the tables are open): -1 not yet.
  int8_t directColumns = -1;
  std::vector<SqlDirectColumn> columns;
  // For each of the source's columns, the kept row of its table in
  // directs (null: none) and its column there: made again only when
  // directs changes, and read only while the row is known.
  struct Read {
    qndbKeptRow* row;
    int32_t column;
  };
  std::vector<Read> reads;
};

extern CursorCallbackTable gSqlResultTable;

// Column i of a known row read from its table cursor's kept row, as
// SqlRefFromBytes gives it (no bytes for a value too short for its type);
// false when it cannot be (no such row, or not the common case).
inline bool SqlResultKeptValue(SqlResultCursor* c, int32_t i, const void** data, uint8_t* type,
                               int32_t* length) {
  const void* d;
  uint8_t t;
  int32_t n;
  SqlResultCursor::Read r = c->reads[i];
  if (!r.row || !QndbKeptRowValue(r.row, r.column, &d, &t, &n)) return false;
  SqlValueRef v = SqlRefFromBytes(t, d, n);
  *data = v.size ? v.data : nullptr;
  *type = v.type;
  *length = (int32_t)v.size;
  return true;
}

// SqlResultValue for any value: the first of a row, one of a row that no
// longer stands, of a result not read from tables, of a source that holds it.
int32_t SqlResultValueSlowly(SqlResultCursor* c, int32_t i, const void** data, uint8_t* type,
                             int32_t* length);

// Column i of the current row of a SQL result, as its ColumnValue hands it
// out (a null value off a row; no bytes for a value too short for its
// type), read straight from its table's kept row when the result has
// one: 1 when ReleaseValue must follow, 0 when nothing is held, -1 (and
// nothing read) when the table is not a SQL result's.
inline int32_t SqlResultValue(CursorCallbackTable* table, void* handle, int32_t i,
                              const void** data, uint8_t* type, int32_t* length) {
  if (table != &gSqlResultTable || !handle) return -1;
  SqlResultCursor* c = static_cast<SqlResultCursor*>(handle);
  if (c->known && !c->release && c->position >= 0 && !c->atEnd &&
      (uint32_t)i < (uint32_t)c->visible && SqlResultKeptValue(c, i, data, type, length))
    return 0;
  return SqlResultValueSlowly(c, i, data, type, length);
}
