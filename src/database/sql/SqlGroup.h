// The grouped stage of a SELECT with an aggregate or GROUP BY: one row per
// run of equal values of the group column in the stage beneath it, equal as
// the sort compares them (-0 and 0 are one group, every NaN another; every
// row one group when there is no group column), COUNT(*), AVG, SUM, MIN
// and MAX computed while reading. A plain column shows its value in the
// group's first row. AVG, SUM, MIN and MAX take the numbers of their
// column and leave out NULLs and other values; over no number they give no
// value. Without a group column a source without rows still gives one row
// (COUNT(*) 0).
#pragma once
#include <stdint.h>

#include "database/sql/SqlRowSource.h"
#include "database/sql/SqlSelect.h"

// Takes the source over; groupColumn -1 for one group of all rows; the
// first count columns of the select list (select) are the result's.
SqlRowSource* SqlOpenGroup(SqlRowSource* source, const std::vector<SqlSelectColumn>& select,
                           int32_t count,
                           int32_t groupColumn);

// The grouped stage over the source (taken over), grouped by the first
// sort key's column (keys empty: every row one group), as SqlOpenGroup
// over SqlOpenSorted's rows gives it: the groups gathered by a hash table
// while they fit the sort's budget, else every row sorted. Null, with
// error set, when the sort's run file fails.
SqlRowSource* SqlOpenGroupedBy(SqlRowSource* source, const std::vector<SqlSelectColumn>& select,
                               int32_t count, const std::vector<SqlSortKey>& keys,
                               SqlError* error);
