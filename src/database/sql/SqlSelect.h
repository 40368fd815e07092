// A parsed SELECT: the select list (followed by the hidden columns that
// ORDER BY and GROUP BY add), the FROM tables, the WHERE condition and the
// sort keys; and its resolution against the tables' schemas.
//
//   statement := "select" item { "," item } "from" table { "," table }
//                [ "where" condition ]
//                [ "order" "by" key { "," key } | "group" "by" column ]
//   item  := "*" | name | name "." ( "*" | name ) | "count" "(" "*" ")"
//            | ( "min" | "max" | "sum" | "avg" ) "(" name [ "." name ] ")"
//   table := name [ alias ]
//   key   := ( number | name [ "." name ] ) [ "asc" | "desc" ]
//
// The statement must end after its clauses: anything else there is an
// error (200) with its position.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "database/engine/EngineRecords.h"
#include "database/sql/SqlCondition.h"
#include "database/sql/SqlEngine.h"

// Aggregates of the select list (each a row of SqlAggregates.cpp).
enum { kSqlNoAggregate = 0, kSqlCount = 1, kSqlAvg = 2, kSqlSum = 3, kSqlMin = 4, kSqlMax = 5 };

// Limits that keep a statement within what the result cursors hold.
const int32_t kSqlMaxSortKeys = 32;
// (A statement may show every column of a few of the widest tables.)
const int32_t kSqlMaxColumns = 1024;

struct SqlSelectColumn {
  std::string name;       // the column, or "*"
  std::string qualifier;  // the table or alias written before ".", "" when none
  std::string resolvedTable;  // statement name of the table that has it
  int32_t function = kSqlNoAggregate;
  bool found = false;
  bool expanded = false;  // one of the columns a "*" stands for
  // Where the running statement reads it: the table's place in the FROM
  // list and the column's place in that table's cursor.
  int32_t table = -1, index = -1;
};

struct SqlSelectTable {
  std::string alias;  // the name the statement uses: the alias, else the name
  std::string name;
};

struct SqlSortKey {
  int32_t index = -1;  // column position from 0
  bool descending = false;
  int32_t hidden = -1;  // the key's hidden column (0, 1, ...), -1 for a position
};

struct SqlSelect {
  std::vector<SqlSelectColumn> columns;  // the select list, then the hidden columns
  int32_t hiddenCount = 0;
  std::vector<SqlSelectTable> tables;
  SqlCondition* condition = nullptr;
  std::vector<SqlSortKey> keys;
  bool groupBy = false;

  SqlSelect() = default;
  SqlSelect(const SqlSelect&) = delete;
  SqlSelect& operator=(const SqlSelect&) = delete;
  ~SqlSelect() { SqlConditionFree(condition); }
  int32_t VisibleCount() const { return (int32_t)columns.size() - hiddenCount; }
  bool HasAggregate() const;
};

// Parses the statement text (without the ";" that end it); false with the
// error set.
bool SqlParseSelect(const std::string& text, SqlSelect* select, SqlError* error);
// Expands the "*" items, finds the table of every column of the list and
// of the condition (205 ambiguous, 206 unknown) among the columns the
// engine gives each table (202 for a table it does not have), numbers the
// hidden columns of the keys and checks the limits (201).
bool SqlResolveColumns(SqlEngine& engine, SqlSelect* select, SqlError* error);
