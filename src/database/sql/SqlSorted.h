// The sorted stage of a SELECT (ORDER BY, and GROUP BY, whose groups are
// runs of equal values): every row of the stage beneath it, read at once
// and sorted on the keys; rows equal on every key are ordered by all their
// columns, ascending, and rows equal in every column keep their order.
//
// The rows read are held in memory up to a budget of bytes of values.
// When the next row would exceed it, the rows held are sorted and merged
// with the rows sorted so far into a run file on disk (a temporary record
// file, which vanishes with the result or when anything fails), and
// reading goes on. A row bigger than the whole budget is still held whole:
// the budget is exceeded for that one row, never a value dropped.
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
int SqlCompareValueRefs(const SqlValueRef& a, const SqlValueRef& b);
int SqlCompareValues(const SqlValue& a, const SqlValue& b);
int SqlCompareRows(const std::vector<SqlValue>& a, const std::vector<SqlValue>& b,
                   const std::vector<SqlSortKey>& keys);
// The bytes that stand for a value in that order, for finding equal values
// by hashing: two values have equal bytes exactly when SqlCompareValueRefs
// finds them equal (a number by its value, so -0 as 0 and a SmallInt 1 as
// a Double 1, every NaN as one value; a text by its bytes whatever its
// text type; no value as no value).
void SqlValueIdentity(const SqlValueRef& v, std::string* identity);

// The budget a sort starts with: 640000 bytes of values.
const int32_t kSqlSortBudget = 640000;
// Changes the budget of the sorts that start from now on (for tools and
// tests that drive the run files with little data); 0 or less restores
// kSqlSortBudget.
void SqlSetSortBudget(int32_t bytes);
// The budget the sorts that start now hold.
int32_t SqlSortBudget();

// Reads the source to its end and deletes it. Null, with error 203 set,
// when the run file cannot be written or read back; merges (may be null)
// receives how many times rows went to the run file.
SqlRowSource* SqlOpenSorted(SqlRowSource* source, const std::vector<SqlSortKey>& keys,
                            SqlError* error, int32_t* merges = nullptr);
