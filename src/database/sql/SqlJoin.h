// The join and filter stage of a SELECT: a nested loop over the FROM
// tables in order (the first outermost), each table's cursor opened by the
// engine with the part of the WHERE condition that concerns it, the values
// of the current rows of the tables before it filled in. An engine's
// filter only narrows the rows a table offers; the whole condition is
// evaluated on each combined row, so that a comparison no table's filter
// holds (a.x = 1 OR b.y = 2, two columns of one table) still decides.
#pragma once
#include <stdint.h>

#include <memory>

#include "database/sql/SqlRowSource.h"
#include "database/sql/SqlSelect.h"

class SqlEngine;

// The stage over the resolved statement, which it takes over; its tables
// are read through the engine (SqlEngine.h), which it keeps.
SqlRowSource* SqlOpenJoin(std::shared_ptr<SqlEngine> engine, std::unique_ptr<SqlSelect> select);

// The copy of the condition for the table at that place of the FROM list,
// given the current rows of the tables before it (read through value):
// comparisons of its columns with literals, and join comparisons whose
// other table comes before it, the other column's value as text (mirrored
// when the table's column is on the right). Whatever cannot be put so,
// and a function after the engine's last (lastFunction), is left out: an
// AND keeps its other side, an OR that loses a side is left out whole, so
// the copy never keeps fewer rows than the whole condition.
// Null: no condition.
typedef bool (*SqlCurrentValue)(void* context, int32_t table, int32_t column, SqlValue* value);
SqlBoundCondition* SqlBindCondition(const SqlSelect& select, int32_t table, int32_t lastFunction,
                                    SqlCurrentValue value, void* context);
