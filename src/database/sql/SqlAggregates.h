// The aggregates of a select list (COUNT(*), AVG, SUM, MIN, MAX): one row
// each in the table of SqlAggregates.cpp, which the parser reads their
// names from and both grouping strategies of SqlGroup.cpp run them by.
// An aggregate keeps a state per group: step takes each row's value of
// its column into it, result gives the group's value at the end.
#pragma once
#include <stdint.h>

#include <string>

#include "database/sql/SqlValue.h"

// What an aggregate has taken of a group's rows so far.
struct SqlAggregateState {
  int32_t count = 0;  // the rows (COUNT), the numbers taken (the others)
  double value = 0;
};

struct SqlAggregate {
  int32_t code;      // SqlSelectColumn::function (SqlSelect.h)
  const char* name;  // as statements write it, in lower case
  // Written with "*" for its argument, reading no column (COUNT(*)); the
  // others take one column.
  bool star;
  void (*step)(SqlAggregateState* state, const SqlValue& value);
  SqlValue (*result)(const SqlAggregateState& state);
};

// The aggregate of the code, or null (kSqlNoAggregate, an unknown code).
const SqlAggregate* SqlFindAggregate(int32_t code);
// The aggregate a statement names (without regard to case), or null.
const SqlAggregate* SqlAggregateNamed(const std::string& name);
