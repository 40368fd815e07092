// WHERE conditions: the parse tree of comparisons joined by AND and OR (one
// precedence, grouped to the right: a = 1 and b = 2 or c = 3 is
// a = 1 AND (b = 2 OR c = 3)), the resolution of its column names against
// the tables of a statement, and the copies handed to engines
// (database/engine/BoundCondition.h). Trees nest to the right, one level
// per comparison: everything walks the right side in a loop.
#pragma once
#include <stdint.h>

#include <string>

#include "database/engine/BoundCondition.h"
#include "database/sql/SqlTokenizer.h"

struct SqlCondition {
  SqlCondition* left = nullptr;  // operands of AND (64) and OR (65)
  SqlCondition* right = nullptr;
  int32_t op = 0;        // kSqlEqual ... kSqlOr
  int32_t function = 0;  // kSqlUpper, kSqlLower: applied to the left column
  std::string column;       // the left column
  std::string columnTable;  // its qualifier as written ("" when none)
  std::string columnTableResolved;
  bool valueIsColumn = false;  // the right side names a column
  std::string value;           // the literal (quotes removed) or the right column
  std::string valueTable;      // the right column's qualifier as written
  std::string valueTableResolved;
  bool resolved = false;       // the left column was found
  bool valueResolved = false;  // the right column was found
  // Where a running statement reads the columns: the table's place in the
  // FROM list and the column's place in that table's cursor (-1: not yet).
  int32_t columnTableIndex = -1, columnIndex = -1;
  int32_t valueTableIndex = -1, valueIndex = -1;

  bool IsConnective() const { return op == kSqlAnd || op == kSqlOr; }
  // The statement name of the table of each side ("" when unknown).
  const std::string& LeftTable() const {
    return columnTable.empty() ? columnTableResolved : columnTable;
  }
  const std::string& RightTable() const {
    return valueTable.empty() ? valueTableResolved : valueTable;
  }
};

// Parses a condition from the rest of a statement; false with the error
// set (nothing is left allocated).
bool SqlParseCondition(SqlRest& rest, SqlCondition** out, SqlError* error);
// One comparison.
bool SqlParseComparison(SqlRest& rest, SqlCondition** out, SqlError* error);
void SqlConditionFree(SqlCondition* tree);

// Marks every column of the tree, left or right, that the table (by its
// statement name: its alias, else its name) has; an unqualified column that
// two tables have fails with 205.
bool SqlResolveConditionColumn(SqlCondition* tree, const std::string& table,
                               const std::string& column, SqlError* error);
// Fails with 206 on the first column that no table has.
bool SqlCheckConditionColumns(SqlCondition* tree, SqlError* error);
// A comparison node for an engine, with its own references to the texts.
SqlBoundCondition* SqlNewBoundComparison(int32_t op, int32_t function, const std::string& column,
                                         const std::string& value);
// Gives a comparison node another value text (the old reference dropped):
// a join's inner table takes its condition again, the same but for the
// values of the tables before it, without a new tree for each row.
void SqlBoundSetValue(SqlBoundCondition* node, const char* text, size_t length);

// 1 and 2 swap, 3 and 4 swap; every other code stays.
int32_t SqlMirrorOperator(int32_t op);
