#include "database/store/DatabaseRecovery.h"

#include <errno.h>

#include <string>

#include "database/store/BlockCheck.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Journal.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"

namespace qndb {

namespace {

bool Refuse(qndbFile* file, const std::string& why, int e = 0) {
  SetErrnoError(file, kStoreUnrecoverable,
                "The database file holds an unfinished transaction that cannot be rolled back: " +
                    why,
                e);
  return false;
}

bool WriteFailed(qndbFile* file) {
  return Refuse(file, "writing the file failed", StreamErrno(file->stream));
}

}  // namespace

bool RollBackStampedRecords(uint8_t* block, uint32_t transaction) {
  uint32_t tag = BlockTag(block);
  if (tag != QN_DB_TAG_ROWS && tag != QN_DB_TAG_DIRECTORY) return false;
  uint8_t* data = BlockData(block);
  uint32_t used = BlockUsed(block);
  uint32_t stamp = transaction & QN_DB_STAMP_MASK;
  bool changed = false;
  for (uint32_t at = 0; at < used; at += RecordLength(data + at)) {
    uint8_t* record = data + at;
    if (RecordStamp(record) != stamp) continue;
    StampRecord(record, RecordIsLive(record) ? QN_DB_DELETED : QN_DB_LIVE, 0);
    changed = true;
  }
  return changed;
}

bool RecoverInterruptedTransaction(qndbFile* file, uint32_t transaction) {
  file->recovery.needed = true;
  file->recovery.transaction = transaction;
  // The file is claimed (FileClaims.h): no other program is in the middle
  // of the transaction.
  if (file->readOnly) return Refuse(file, "the file is open for reading only");

  std::string journalPath = JournalPath(file->path);
  Journal journal;
  JournalState state = ReadJournal(journalPath, file->blockCount, &journal);
  if (state == JournalState::kUnreadable)
    return Refuse(file, "its journal cannot be read", StreamErrno(nullptr));
  if (state == JournalState::kComplete && journal.transaction == transaction) {
    if (journal.blockCount > file->blockCount) return Refuse(file, "its journal does not fit it");
    for (const JournalImage& image : journal.images) {
      if (image.block >= journal.blockCount) return Refuse(file, "its journal does not fit it");
      if (!WriteAt(file->stream, BlockPosition(image.block), image.bytes.data(),
                   QN_DB_BLOCK_SIZE))
        return WriteFailed(file);
    }
    if (!SyncFile(file->stream) || !SetLengthOf(file->stream, BlockPosition(journal.blockCount)))
      return WriteFailed(file);
    file->blockCount = journal.blockCount;
    file->recovery.journalRestored = true;
    file->recovery.imagesRestored = (uint32_t)journal.images.size();
  }

  // Blocks that a program without a journal wrote during the transaction.
  uint8_t block[QN_DB_BLOCK_SIZE];
  // A block that cannot be read is not passed over: the transaction would
  // stay half in the file.
  for (uint32_t n = 0; n < file->blockCount; ++n) {
    if (!ReadAt(file->stream, BlockPosition(n), block, QN_DB_BLOCK_HEAD_LENGTH))
      return Refuse(file, "reading the file failed", StreamErrno(file->stream));
    if (BlockStamp(block) != transaction) continue;
    if (!ReadAt(file->stream, BlockPosition(n), block, QN_DB_BLOCK_SIZE))
      return Refuse(file, "reading the file failed", StreamErrno(file->stream));
    // A damaged block is left for the reads that meet it to report.
    if (!CheckBlock(block, file->blockCount) || !RollBackStampedRecords(block, transaction))
      continue;
    if (!WriteAt(file->stream, BlockPosition(n), block, QN_DB_BLOCK_SIZE)) return WriteFailed(file);
    file->recovery.blocksRolledBack++;
  }

  uint8_t flag[4] = {0, 0, 0, 0};
  if (!SyncFile(file->stream) ||
      !WriteAt(file->stream, offsetof(DatabaseFileHeader, openTransaction), flag, 4) ||
      !SyncFile(file->stream))
    return WriteFailed(file);
  RemoveJournal(journalPath);
  return true;
}

}  // namespace qndb
