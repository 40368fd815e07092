// The table cursor of the built-in engine: a forward walk over a table's
// rows in key order, keeping those that satisfy a condition tree, with the
// values of the columns asked for.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "database/builtin/BuiltinEngine.h"
#include "database/builtin/KeptRow.h"
#include "database/engine/BoundCondition.h"
#include "database/engine/EngineRecords.h"
#include "database/engine/ValueCompare.h"
#include "support/memory/Toolbox.h"

class qndbTree;

// The cursor's copy of a condition, with each comparison's column resolved
// against the table.
struct qndbCondition {
  qndbCondition* left = nullptr;  // missing operands count as true
  qndbCondition* right = nullptr;
  int32_t op = 0;
  int32_t function = 0;
  string column;  // as the condition named it
  // As the condition named it; after QndbCursorRestartWhole the literal
  // alone holds the comparison's value.
  string value;
  SqlLiteral literal;  // the value read once for the column's type
  int32_t columnIndex = -1;
  uint32_t type = 0;
};
void QndbFreeCondition(qndbCondition* node);

struct qndbTableCursor {
  uint32_t mark = 0;  // never the schema cursor's mark
  qndbEngine* engine = nullptr;
  string table;
  qndbTableInfo* info = nullptr;  // one use held
  qndbTree* tree = nullptr;       // null once the rows are exhausted
  std::vector<qndbResultColumn> columns;
  qndbCondition* condition = nullptr;  // the cursor's copy
  // When the condition pins the first key column by an equality, the key
  // prefix every row it keeps starts with: the walk starts at it and ends
  // past it instead of reading the whole table.
  // A LIKE with a literal start on a text first key column gives such a
  // prefix too (keyPrefixWhole false: it is no whole key field).
  std::string keyPrefix;
  bool keyPrefixWhole = false;
  // The comparison a whole-key prefix came from, when it is the first of
  // the chain on the first key column (a restart by numbers then makes the
  // prefix of its new value alone); null otherwise.
  const qndbCondition* prefixNode = nullptr;
  // Without a prefix, the range the condition's comparisons (<, <=, >, >=
  // with AND) give the first key column of an integer type: the walk
  // starts at rangeStart (the lowest first key field it keeps; empty: at
  // the first row) and ends past rangeEnd (the highest; empty: at the end
  // of the table); rangeEmpty when no row can be in it.
  std::string rangeStart;
  std::string rangeEnd;
  bool rangeEmpty = false;
  // The same range as numbers, rangeLow to rangeHigh, for the rows whose
  // first key column holds a value of the column's own type (rangeType; 0:
  // no range): such a row inside it satisfies every comparison the range
  // came from, and only the rest of the chain of ANDs (rangeRest, in its
  // order) is tested on it; one past rangeHigh ends the walk. Any other row
  // is placed by its key fields and tested on the whole condition.
  uint32_t rangeType = 0;
  int32_t rangeLow = 0;
  int32_t rangeHigh = 0;
  std::vector<const qndbCondition*> rangeRest;
  std::string keyScratch;  // a row's key fields, read against the prefix
  // With a one-column key, that prefix is a whole key and the walk meets
  // one row at most (no two live rows share a key): once the seek found
  // none, or MoveNext met the row, the walk is over while the change mark
  // (QndbCursorChangeMark) stays as it was then.
  bool keyWalkOver = false;
  uint64_t keyWalkMark = 0;
  // The row MoveNext kept, copied while it was pinned, with where each
  // column's first entry lies in the copy: its values are read from there,
  // without the tree, while it stands (KeptRow.h); else from the tree. No
  // block stays pinned between values or rows for it, and a change of the
  // tree leaves the copy unused, never dangling. Also what a value read
  // from the tree holds until ReleaseValue (a pinned block, a BLOB).
  qndbKeptRow kept;
  // MoveNext found a row: the cursor stands on it until it moves, whatever
  // became of it since (QndbCursorRowGone).
  bool onRow = false;
  // A cursor that QndbCursorRestart started again keeps the tree of a walk
  // that ran out for its next start.
  bool restarts = false;
  qndbTree* spent = nullptr;
  // The row UpdateRow builds, kept for the next (an UPDATE replaces many).
  std::vector<uint8_t> updateRecord;
  // The texts of the last ColumnUpdateInfo, valid until the next call.
  std::string tableColumn;
  std::string locator;
};

// Null when the table, a column asked for or a column of the condition is
// unknown. names: "*" for every column in the description's order, else
// one column by name. The condition stays the caller's.
qndbTableCursor* QndbOpenTableCursor(qndbEngine* engine, const string& table,
                                     const ColumnNameNode* names,
                                     const SqlBoundCondition* condition);
bool QndbCursorMoveNext(qndbTableCursor* cursor);
int32_t QndbCursorColumnCount(qndbTableCursor* cursor);
// The column's name for a column of "*"; empty otherwise.
string QndbCursorColumnName(qndbTableCursor* cursor, int32_t i);
// The value of result column i in the current row: type 0 when the row has
// none; BLOB types give the BLOB's bytes. Valid until ReleaseValue, which
// must follow when the answer is true (a block pinned, a BLOB read).
bool QndbCursorColumnValue(qndbTableCursor* cursor, int32_t i, const void** value, uint8_t* type,
                           int32_t* length);
void QndbCursorReleaseValue(qndbTableCursor* cursor);
// The type of the current row's entry for result column i (0: none).
int32_t QndbCursorColumnType(qndbTableCursor* cursor, int32_t i);
bool QndbCursorDeleteRecord(qndbTableCursor* cursor);
// Whether the row MoveNext met is gone from where the cursor stands:
// another statement deleted it, or moved it to another key, since (the
// cursor then stands before the next row, whose values are not its own).
// A change of the row is refused then, the engine's error set (2003), or
// the file's when it cannot be read.
bool QndbCursorRowGone(qndbTableCursor* cursor);
// Replaces the current row: the columns the edits name (by result column,
// the newest edit of a column first in the list; a null value clears it)
// take their texts converted as AddRecord converts them, every other
// column keeps its stored value. Replaced BLOBs are deleted once the row is
// written, new ones when it is not. Refused, the row unchanged and the
// engine's error set: NULL for a NOT NULL column, a date or time that does
// not parse (2003), a BLOB that cannot be written (2004), a key another row
// has (2005), a row too long (2006). A row whose key changes moves at once;
// this cursor does not meet it again. A row of a table without key columns
// keeps its record id, its key, and so its place.
bool QndbCursorUpdateRow(qndbTableCursor* cursor, const PendingEdit* edits);
// The texts an UPDATE statement needs to change result column i of the
// current row: "table!column", and the condition naming the row by its
// primary key (key=value joined by " and ", texts quoted with quotes
// doubled, dates and times quoted). False without a current row, for a
// table without primary key, or a key column whose value a condition
// cannot name (NULL, boolean or BLOB).
bool QndbCursorColumnUpdateInfo(qndbTableCursor* cursor, int32_t i, std::string* tableColumn,
                                std::string* condition);
void QndbCursorClose(qndbTableCursor* cursor);
// The row the cursor stands on, as readers outside the engine read it.
inline qndbKeptRow* QndbCursorKeptRow(qndbTableCursor* cursor) { return &cursor->kept; }
// The cursor's columns are made and its file known: its kept row watches
// the file's words (KeptRow.cpp).
void QndbKeptRowOpened(qndbTableCursor* cursor);

// Whether the current row of the tree satisfies the (resolved) condition.
bool EvaluateCondition(qndbFile* file, qndbTree* tree, const qndbCondition* node);

// For a join's inner table, read again for each row of the tables before
// it (all three keep the cursor's columns):
// Starts the walk again as a cursor newly opened with the condition would
// (the condition stays the caller's); without walk, only for the
// condition that QndbCursorSeekRow applies. False, the cursor then holding
// no row, for a column of the condition the table lacks or a tree that
// cannot be read.
bool QndbCursorRestart(qndbTableCursor* cursor, const SqlBoundCondition* condition, bool walk);
// QndbCursorRestart for the condition the cursor last took (the same
// tree, its other values unchanged) with only the values of the given
// comparisons changed, each to a whole number (values, in their order),
// without their texts: for comparisons of number columns (SmallInt,
// Integer, Float, Double) by =, <, >, <=, >=, <>, which compare the
// number alone. 1 restarted; -1 as QndbCursorRestart's false; 0 when the
// condition is not such (the cursor unchanged: restart it the usual way,
// the texts filled in).
enum { kQndbMaxWholeValues = 8 };
int QndbCursorRestartWhole(qndbTableCursor* cursor, const SqlBoundCondition* condition,
                           const SqlBoundCondition* const* nodes, const int32_t* values,
                           size_t count, bool walk);
// The current row's key in its tree: for a table without key columns its
// record id, which names the row while it lives.
bool QndbCursorRowKey(qndbTableCursor* cursor, std::string* key);
// Stands on the live row of the key, when it satisfies the cursor's
// condition; false otherwise (no row). For a table whose keys are unique:
// one without key columns.
bool QndbCursorSeekRow(qndbTableCursor* cursor, const std::string& key);
// Whether QndbCursorMoveNext would now only find that the walk is over,
// with nothing to let go, to trim or to report: a walk of one whole key
// that met its row, no row of the file added or replaced since, no error
// waiting. A join's inner table is then parked without that call.
bool QndbCursorWalkIsOver(qndbTableCursor* cursor);
// A number that changes whenever the engine adds or replaces a row or a
// transaction ends: what was read of a table stays true while it is the
// same (deleted rows aside).
uint64_t QndbCursorChangeMark(qndbTableCursor* cursor);
