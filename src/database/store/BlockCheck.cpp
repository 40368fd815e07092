/*
 * Walks the records of a block in memory by their stored lengths, to judge them or to squeeze out
 * old deleted ones. CheckBlock passes each record to CheckRecord with the block's tag, and the
 * first failure refuses the block. CompactOnLoad then edits a checked block in place.
 */
#include "database/store/BlockCheck.h"

#include <string.h>

#include "database/store/BlockLayout.h"

namespace qndb {

bool CheckRecord(uint32_t tag, const uint8_t* record, uint32_t length, uint32_t blockCount) {
  if (length < QN_DB_RECORD_HEAD_LENGTH || length > QN_DB_BLOCK_DATA_LENGTH) return false;
  if (RecordLength(record) != length) return false;
  uint8_t status = record[offsetof(DatabaseRecordHead, status)];
  if (status != QN_DB_LIVE && status != QN_DB_DELETED) return false;
  switch (tag) {
    case QN_DB_TAG_DIRECTORY:
      // The minimum length is tested first, so the subtraction cannot wrap below zero.
      return length >= QN_DB_DIRECTORY_RECORD_LENGTH &&
             DirectoryNameLength(record) == length - QN_DB_DIRECTORY_RECORD_LENGTH &&
             DirectoryRoot(record) < blockCount;
    case QN_DB_TAG_INDEX:
      return length >= QN_DB_INDEX_RECORD_LENGTH && IndexChild(record) < blockCount;
    case QN_DB_TAG_ROWS: return length >= QN_DB_ROW_RECORD_LENGTH;
    default: return false;
  }
}

bool CheckBlock(const uint8_t* block, uint32_t blockCount) {
  uint32_t tag = BlockTag(block);
  uint32_t used = BlockUsed(block);
  if (tag != QN_DB_TAG_DIRECTORY && tag != QN_DB_TAG_ROWS && tag != QN_DB_TAG_INDEX) return false;
  if (used > QN_DB_BLOCK_DATA_LENGTH) return false;
  const uint8_t* data = BlockData(block);
  for (uint32_t at = 0; at < used;) {
    // A tail too short for a record head is refused before its length is read.
    if (used - at < QN_DB_RECORD_HEAD_LENGTH) return false;
    uint32_t length = RecordLength(data + at);
    // CheckRecord refuses lengths below a record head, zero included, so the walk always advances.
    if (length > used - at || !CheckRecord(tag, data + at, length, blockCount)) return false;
    at += length;
  }
  return true;
}

bool CompactOnLoad(uint8_t* block, uint32_t currentTransaction) {
  if (BlockTag(block) != QN_DB_TAG_ROWS) return false;
  uint8_t* data = BlockData(block);
  uint32_t used = BlockUsed(block);
  uint32_t current = currentTransaction & QN_DB_STAMP_MASK;
  bool removed = false;
  for (uint32_t at = 0; at < used;) {
    uint32_t length = RecordLength(data + at);
    if (length < QN_DB_RECORD_HEAD_LENGTH || length > used - at) break;  // checked blocks only
    if (!RecordIsLive(data + at) && RecordStamp(data + at) != current) {
      // The next record slides down to at, which therefore stays put. With used 100, at 20 and
      // length 30, 50 bytes move and bytes 70 to 99 are zeroed.
      memmove(data + at, data + at + length, used - at - length);
      used -= length;
      memset(data + used, 0, length);
      removed = true;
    } else {
      at += length;
    }
  }
  if (removed) SetBlockUsed(block, used);
  return removed;
}

}  // namespace qndb
