// The row services of the built-in engine over the store's trees: adding a
// row with its primary-key check, reading the rows of a key into typed
// values, and reading one column of a tree's current row.
#pragma once
#include <stdint.h>
#include <string.h>

#include <functional>
#include <string>

#include "database/builtin/KeptRow.h"
#include "database/builtin/RowValues.h"
#include "database/store/RowRecord.h"

class qndbFile;
class qndbTree;
class string;
struct qndbEngine;

// The longest row a table takes (one block's data area less one).
enum : uint32_t { kQndbLongestRow = 8174 };

// The failure of a table whose tree the directory does not hold.
extern const char kQndbTreeMissing[];

// Stamps the record (current transaction, a new record id, given in *id)
// and inserts it at its key's place. Refused with the engine's error set:
// with unique, a live row of an equal key (2005); a record longer than
// kQndbLongestRow (2006); a table whose tree is missing, or any failure of
// the file, as a failure (QndbStoreFailed). The engine may be null (the
// file's error then says why).
bool AddRow(qndbEngine* engine, qndbFile* file, const string& table, uint8_t* record,
            uint32_t length, const uint8_t* keyColumns, uint32_t keyCount, bool unique,
            uint32_t* id = nullptr);

typedef std::function<void(void* values, const qndbValueDescriptor* descriptors, uint32_t count)>
    qndbRowCallback;

// For each live row whose key (by keyColumns) equals key, in key order:
// fills the output slots from the row and calls back. A slot whose column
// the row lacks is 0 or empty; a smallint slot takes a stored smallint or
// integer (low 16 bits), an integer slot either (sign-extended), a text
// slot a stored text or byte string. Text slots must hold constructed
// `string`s. False when the table is missing or the walk failed.
bool ForEachRowWithKey(qndbFile* file, const string& table, const std::string& key, void* values,
                       const qndbValueDescriptor* descriptors, uint32_t count,
                       const qndbRowCallback& callback, const uint8_t* keyColumns,
                       uint32_t keyCount);

// The column of the tree's current row: its type (0 when the row has no
// entry for it or there is no current row) and a pointer to its value:
// numbers (2, 3, 6, 7, 15, 16) converted to host order in a buffer of this
// thread, texts (5, 14) the bytes after the length word, dates and times
// the six stored bytes, booleans the byte. The row stays pinned until
// ReleaseColumn.
bool GetColumnOfCurrent(qndbTree* tree, uint32_t column, uint32_t* type, const void** value,
                        uint32_t* length);
void ReleaseColumn(qndbTree* tree);
// The value of a stored entry as GetColumnOfCurrent hands it out: a number
// converted into the 8 bytes of buffer, any other value where it lies (as a
// kept row's values are read: KeptRow.h).
inline __attribute__((always_inline)) const void* ColumnEntryValue(const qndb::ColumnEntry& e, uint8_t* buffer) {
  return QndbKeptEntryValue(e.type, e.value, buffer);
}

