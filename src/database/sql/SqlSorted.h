// The sorted stage of a SELECT (ORDER BY, and GROUP BY, whose groups are
// runs of equal values): every row of the stage beneath it, read at once
// and sorted on the keys; rows equal on every key are ordered by all their
// columns, ascending.
//
// The order of values is total: no value first, then numbers by value
// (16- and 32-bit integers, floats and doubles among each other), then
// texts by the sort weight of each byte (a letter's cases side by side:
// "Apple", "apple", "banana"), then other values by type and bytes.
#pragma once
#include <vector>

#include "database/sql/SqlRowSource.h"
#include "database/sql/SqlSelect.h"

// -1, 0 or 1.
int SqlCompareValues(const SqlValue& a, const SqlValue& b);
int SqlCompareRows(const std::vector<SqlValue>& a, const std::vector<SqlValue>& b,
                   const std::vector<SqlSortKey>& keys);

// Reads the source to its end and deletes it.
SqlRowSource* SqlOpenSorted(SqlRowSource* source, const std::vector<SqlSortKey>& keys);
