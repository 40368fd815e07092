// The table cursor of the built-in engine: a forward walk over a table's
// rows in key order, keeping those that satisfy a condition tree, with the
// values of the columns asked for.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "database/builtin/BuiltinEngine.h"
#include "database/engine/EngineRecords.h"
#include "support/memory/Toolbox.h"

class qndbTree;

// Comparison codes of a condition node; 64 and 65 join two nodes.
enum : int32_t {
  kQndbEqual = 0,
  kQndbLess = 1,
  kQndbGreater = 2,
  kQndbNotGreater = 3,
  kQndbNotLess = 4,
  kQndbNotEqual = 5,
  kQndbLike = 6,
  kQndbNotLike = 7,
  kQndbIsNull = 8,
  kQndbIsNotNull = 9,
  kQndbAnd = 64,
  kQndbOr = 65,
};
// Case functions applied to a text column before it is compared.
enum : int32_t { kQndbNoFunction = 0, kQndbUpper = 2, kQndbLower = 3 };

// A condition: an AND/OR node with its operands (a missing operand stands
// for a comparison that does not concern the table and counts as true), or
// a comparison of a column with a value text.
struct qndbCondition {
  qndbCondition* left = nullptr;
  qndbCondition* right = nullptr;
  int32_t op = 0;
  int32_t function = 0;
  string column;
  string value;
  // Filled when the cursor copies the tree.
  int32_t columnIndex = -1;
  uint32_t type = 0;
};
void QndbFreeCondition(qndbCondition* node);

struct qndbResultColumn {
  string name;  // empty for a column asked for by its name
  int32_t index;
  uint32_t type;
};

struct qndbTableCursor {
  uint32_t mark = 0;  // never the schema cursor's mark
  qndbEngine* engine = nullptr;
  string table;
  qndbTableInfo* info = nullptr;  // one use held
  QN::Handle blob = nullptr;      // of the last BLOB value handed out
  qndbTree* tree = nullptr;       // null once the rows are exhausted
  std::vector<qndbResultColumn> columns;
  qndbCondition* condition = nullptr;  // the cursor's copy
  bool pinned = false;
};

// Null when the table, a column asked for or a column of the condition is
// unknown. names: "*" for every column in the description's order, else
// one column by name.
qndbTableCursor* QndbOpenTableCursor(qndbEngine* engine, const string& table,
                                     const ColumnNameNode* names, const qndbCondition* condition);
bool QndbCursorMoveNext(qndbTableCursor* cursor);
int32_t QndbCursorColumnCount(qndbTableCursor* cursor);
// The column's name for a column of "*"; empty otherwise.
string QndbCursorColumnName(qndbTableCursor* cursor, int32_t i);
// The value of result column i in the current row: type 0 when the row has
// none; BLOB types give the BLOB's bytes. Valid until ReleaseValue.
void QndbCursorColumnValue(qndbTableCursor* cursor, int32_t i, const void** value, uint8_t* type,
                           int32_t* length);
void QndbCursorReleaseValue(qndbTableCursor* cursor);
// The type of the current row's entry for result column i (0: none).
int32_t QndbCursorColumnType(qndbTableCursor* cursor, int32_t i);
bool QndbCursorDeleteRecord(qndbTableCursor* cursor);
void QndbCursorClose(qndbTableCursor* cursor);

// Whether the current row of the tree satisfies the (resolved) condition.
bool EvaluateCondition(qndbFile* file, qndbTree* tree, const qndbCondition* node);
