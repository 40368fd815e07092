// The checks a block read from the file passes before anything uses it,
// and the compaction that drops deleted rows from a block as it is read.
// Once a block has passed CheckBlock its records tile the used area
// exactly, each long enough for the fields of its kind, and every block
// number in it names a block of the file; the column entries of rows are
// checked where they are read (RowRecord.h).
#pragma once
#include <stdint.h>

namespace qndb {

// Whether the 8192 bytes are a well-formed block of a file of blockCount
// blocks: a known tag, a used count that fits the data area, records that
// tile it, statuses 'A' or 'D', directory names that fill their records,
// and child and root blocks below blockCount.
bool CheckBlock(const uint8_t* block, uint32_t blockCount);

// The same checks for one record about to be stored in a block of the tag.
bool CheckRecord(uint32_t tag, const uint8_t* record, uint32_t length, uint32_t blockCount);

// Removes from a row block the deleted records whose stamp is not that of
// the current transaction (they belong to transactions that have ended).
// Stamps are compared as the 24 bits they are. True when any was removed.
bool CompactOnLoad(uint8_t* block, uint32_t currentTransaction);

}  // namespace qndb
