// What the files of the table cursor share among themselves: the copy of
// its condition (TableCursorCondition.cpp), the plan of a walk
// (TableCursorPlan.cpp), the walk with each row's tests and its values
// (TableCursor.cpp: a row's tests stand beside the walk that makes them
// for every row) and its restarts (TableCursorRestart.cpp). Not for the
// engine's other parts.
#pragma once
#include <stdint.h>

#include <string>

#include "database/builtin/TableCursor.h"

namespace qndb::cursor {

// The table's column of that name, or null.
const qndbColumnInfo* ColumnByName(const qndbTableInfo* info, const string& name);
// A copy with every comparison's column resolved; false for an unknown
// column (*out then holds what was copied, for the caller to free).
bool CopyCondition(const qndbTableInfo* info, const SqlBoundCondition* node, qndbCondition** out);
// Takes the values of a condition shaped as the copy is (the same
// connectives, and comparisons of the same operator, function and
// column), as a join's inner table receives for each row of the tables
// before it: the copy's columns stay resolved. False for another shape;
// the copy, perhaps partly changed, is then to be made anew.
bool RefreshCondition(qndbCondition* copy, const SqlBoundCondition* node);

// How the walk over the rows is bounded: by a key prefix, else by a range
// of the first key column.
void PlanWalk(qndbTableCursor* cursor);
// Where the walk starts: the prefix, the range's start, or the table's
// first row (an empty key). Inline, as the next two: a join's inner table
// calls them at each restart.
inline const std::string& WalkStart(const qndbTableCursor* cursor) {
  return cursor->keyPrefix.empty() ? cursor->rangeStart : cursor->keyPrefix;
}
// After a seek of the key prefix (ahead: a live row has it) or on a row of
// it (nothing ahead).
inline void NoteKeyWalk(qndbTableCursor* cursor, bool ahead) {
  cursor->keyWalkOver = cursor->info->keyCount == 1 && !cursor->keyPrefix.empty() &&
                        cursor->keyPrefixWhole && !ahead;
  cursor->keyWalkMark = QndbKeptRowChangeMark(&cursor->kept);
}

// Whether every entry of the row names a column the table has, with a
// value of that column's type; false with the file's error set otherwise.
bool RowFitsTable(qndbFile* file, const qndbTableInfo* info, const uint8_t* row,
                  uint32_t length);
// The name of a table's tree: its id in decimal.
string TreeNameOf(int32_t id);
inline void WatchFile(qndbTableCursor* cursor) { QndbWatchFile(cursor->engine); }
inline bool StepFailed(qndbTableCursor* cursor, const char* what) {
  return QndbStepFailed(cursor->engine, cursor->tree, what);
}

}  // namespace qndb::cursor
