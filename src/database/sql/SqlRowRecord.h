// A result row as one record of a temporary record file, the form in which
// the sort keeps its runs on disk: the length of the rest as a 32-bit
// value, then for each column in order its type as a 16-bit value, its
// length as a 32-bit value, then its bytes (all in the machine's order: the
// file never outlives the process that wrote it).
#pragma once
#include <stdint.h>

#include <vector>

#include "database/sql/SqlValue.h"
#include "database/store/TempRecordFile.h"

typedef std::vector<SqlValue> SqlRow;

// Appends the row as a new record; false when it cannot be written.
bool SqlWriteRow(TempRecordFile* file, const SqlRow& row);
// Reads the record that starts at the stream's position, columnCount
// values; false when it cannot be read whole.
bool SqlReadRowRecord(DataFile* in, int32_t columnCount, SqlRow* row);
