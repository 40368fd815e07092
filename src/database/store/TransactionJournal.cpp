#include "database/store/TransactionJournal.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Journal.h"
#include "database/store/JournalReader.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"

namespace qndb {

JournalAppender* JournalOf(qndbFile* file) {
  JournalAppender* journal = &file->journal;
  if (journal->length == 0 && !journal->stream) {
    journal->Reset();
    journal->path = file->journalPath;
    journal->binding.transaction = file->currentTransaction;
    journal->binding.blockCount = file->committedBlockCount;
    memcpy(journal->binding.identity, file->databaseId, QN_DB_IDENTITY_LENGTH);
    journal->binding.tag = file->transactionTag;
  }
  return journal;
}

void OpenTransactionHeader(const qndbFile* file, uint32_t tag, uint32_t flag, uint32_t check,
                           uint8_t bytes[kOpenTransactionHeader]) {
  const size_t at = offsetof(DatabaseFileHeader, transaction);
  Store32(bytes + offsetof(DatabaseFileHeader, transaction) - at, file->currentTransaction);
  Store32(bytes + offsetof(DatabaseFileHeader, openTransaction) - at, flag);
  Store32(bytes + offsetof(DatabaseFileHeader, nextRecordId) - at, file->nextRecordId);
  Store32(bytes + offsetof(DatabaseFileHeader, directoryRoot) - at, file->committedDirectoryRoot);
  memcpy(bytes + offsetof(DatabaseFileHeader, identity) - at, file->databaseId,
         QN_DB_IDENTITY_LENGTH);
  Store32(bytes + offsetof(DatabaseFileHeader, transactionTag) - at, tag);
  Store32(bytes + offsetof(DatabaseFileHeader, blockCountBefore) - at, file->committedBlockCount);
  Store32(bytes + offsetof(DatabaseFileHeader, tagAgain) - at, tag);
  Store32(bytes + offsetof(DatabaseFileHeader, journalCheck) - at, check);
}
static_assert(offsetof(DatabaseFileHeader, reserved) - offsetof(DatabaseFileHeader, transaction) ==
                  kOpenTransactionHeader,
              "the open transaction's fields end where the reserved bytes begin");

bool NoteBlocksWritten(qndbFile* file) {
  uint8_t bytes[kOpenTransactionHeader];
  OpenTransactionHeader(file, file->transactionTag, QN_DB_TRANSACTION_WRITTEN, file->journal.crc,
                        bytes);
  // From the flag on (the transaction's number is there already).
  const size_t skip = offsetof(DatabaseFileHeader, openTransaction) -
                      offsetof(DatabaseFileHeader, transaction);
  if (!WriteAt(file->stream, offsetof(DatabaseFileHeader, openTransaction), bytes + skip,
               (int32_t)(sizeof bytes - skip)) ||
      !SyncFile(file->stream))
    return false;
  file->writtenNextRecordId = file->nextRecordId;
  return true;
}

bool PutJournalBack(qndbFile* file) {
  // Read from the journal made for this transaction, through the file kept
  // open (should its name have been taken from it, the file still is).
  JournalReader reader;
  JournalAppender* journal = &file->journal;
  if (reader.Read(*journal) != JournalState::kWhole) return false;
  const JournalBinding& b = reader.Binding();
  if (!b.Identified() || b.transaction != journal->binding.transaction ||
      b.tag != journal->binding.tag || b.blockCount != file->committedBlockCount ||
      memcmp(b.identity, journal->binding.identity, QN_DB_IDENTITY_LENGTH) != 0)
    return false;
  // Every step is tried even when one before it failed: the more of the
  // old state is back, the less the next open has to repair.
  bool ok = true;
  std::vector<uint8_t> image(QN_DB_BLOCK_SIZE);
  for (size_t i = 0; i < reader.ImageCount(); i++)
    ok = reader.ReadImage(i, image.data()) &&
         WriteAt(file->stream, BlockPosition(reader.ImageBlock(i)), image.data(),
                 QN_DB_BLOCK_SIZE) &&
         ok;
  ok = SyncFile(file->stream) && ok;
  // The blocks added go once the originals are on the disk, and are gone
  // from it before the flag is cleared.
  ok = SetLengthOf(file->stream, BlockPosition(file->committedBlockCount)) && ok;
  return SyncFile(file->stream) && ok;
}

void ForgetJournal(qndbFile* file) {
  file->spilled = false;
  file->journal.Reset();
  file->journaled.clear();
  file->originals.Clear();
}

size_t OriginalsBatch(const qndbFile* file) {
  return std::min<size_t>(64, std::max<size_t>(8, file->cacheLimit / 16));
}

namespace {

// Writes the batch of kept originals into the journal, unsynced. When it
// cannot be written, its blocks no longer count as kept: their originals
// are read from the file when blocks are next written (the file still
// holds them: no block goes into the file before its original is in the
// journal and on the disk).
bool FlushOriginals(qndbFile* file, int* error) {
  if (AppendJournal(JournalOf(file), &file->originals, false, error)) return true;
  for (uint32_t n : file->originals.Blocks()) file->journaled.erase(n);
  file->originals.Clear();
  return false;
}

void Keep(qndbFile* file, uint32_t n, const uint8_t* image) {
  if (file->originals.Count() == 0) file->originals.Reserve(OriginalsBatch(file));
  file->originals.Add(n, image);
}

}  // namespace

void KeepOriginal(qndbFile* file, qndbRecordTracking* entry) {
  if (!entry->asInFile || entry->number >= file->committedBlockCount ||
      !file->journaled.insert(entry->number).second)
    return;
  Keep(file, entry->number, entry->data);
  int e;
  if (file->originals.Count() >= OriginalsBatch(file)) FlushOriginals(file, &e);
}

int32_t GatherOriginals(qndbFile* file, const std::vector<qndbRecordTracking*>& blocks,
                        int* error) {
  *error = 0;
  std::vector<uint8_t> image;
  for (qndbRecordTracking* entry : blocks) {
    if (entry->number >= file->committedBlockCount || file->journaled.count(entry->number))
      continue;
    image.resize(QN_DB_BLOCK_SIZE);
    if (!ReadAt(file->stream, BlockPosition(entry->number), image.data(), QN_DB_BLOCK_SIZE)) {
      *error = StreamErrno(file->stream);
      return kStoreReadFailed;
    }
    file->journaled.insert(entry->number);
    Keep(file, entry->number, image.data());
    if (file->originals.Count() >= OriginalsBatch(file) && !FlushOriginals(file, error))
      return kStoreWriteFailed;
  }
  return 0;
}

bool SealJournal(qndbFile* file, int* error) {
  return AppendJournal(JournalOf(file), &file->originals, true, error);
}

}  // namespace qndb
