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

void TransactionHeader(const qndbFile* file, uint32_t flag, uint32_t blockCount,
                       uint8_t bytes[kTransactionHeader]) {
  const size_t at = offsetof(DatabaseFileHeader, transaction);
  bool written = flag == QN_DB_TRANSACTION_WRITTEN;
  uint32_t tag = file->transactionTag;
  Store32(bytes + offsetof(DatabaseFileHeader, transaction) - at, file->currentTransaction);
  Store32(bytes + offsetof(DatabaseFileHeader, openTransaction) - at, flag);
  Store32(bytes + offsetof(DatabaseFileHeader, nextRecordId) - at, file->nextRecordId);
  // While the transaction is open the root it began with: a repair puts
  // the blocks back as they were.
  Store32(bytes + offsetof(DatabaseFileHeader, directoryRoot) - at,
          flag == QN_DB_NO_TRANSACTION ? file->directoryRoot : file->committedDirectoryRoot);
  memcpy(bytes + offsetof(DatabaseFileHeader, identity) - at, file->databaseId,
         QN_DB_IDENTITY_LENGTH);
  Store32(bytes + offsetof(DatabaseFileHeader, transactionTag) - at, tag);
  Store32(bytes + offsetof(DatabaseFileHeader, blockCountBefore) - at, blockCount);
  Store32(bytes + offsetof(DatabaseFileHeader, tagAgain) - at, tag);
  Store32(bytes + offsetof(DatabaseFileHeader, journalCheck) - at,
          written ? file->journal.crc : 0);
  Store32(bytes + offsetof(DatabaseFileHeader, journalBatches) - at,
          written ? file->journal.batches : 0);
  Store32(bytes + offsetof(DatabaseFileHeader, tagThird) - at, tag);
}
static_assert(QN_DB_HEADER_LENGTH - offsetof(DatabaseFileHeader, transaction) ==
                  kTransactionHeader,
              "the transaction's fields run to the header's end");

bool WriteTransactionHeader(qndbFile* file, uint32_t flag, uint32_t blockCount) {
  uint8_t bytes[kTransactionHeader];
  TransactionHeader(file, flag, blockCount, bytes);
  const size_t skip = offsetof(DatabaseFileHeader, openTransaction) -
                      offsetof(DatabaseFileHeader, transaction);
  if (!WriteAt(file->stream, offsetof(DatabaseFileHeader, openTransaction), bytes + skip,
               (int32_t)(sizeof bytes - skip)))
    return false;
  file->writtenNextRecordId = file->nextRecordId;
  return true;
}

bool BindJournal(qndbFile* file) {
  // Blocks written out before are on the disk first: no sync puts a write
  // of the header down with a block's (the header shares its sector with
  // block 0's start).
  if ((file->spilled && !SyncFile(file->stream)) ||
      !WriteTransactionHeader(file, QN_DB_TRANSACTION_WRITTEN, file->committedBlockCount) ||
      !SyncFile(file->stream))
    return false;
  file->boundBatches = file->journal.batches;
  return true;
}

bool JournalBound(const qndbFile* file) {
  return file->spilled && file->boundBatches == file->journal.batches;
}

bool WriteBlocksJournaled(qndbFile* file, std::vector<qndbRecordTracking*>* blocks,
                          WriteFailure* failure) {
  std::sort(blocks->begin(), blocks->end(),
            [](qndbRecordTracking* a, qndbRecordTracking* b) { return a->number < b->number; });
  auto failed = [&](WriteStep step, int32_t code, const char* what, int e) {
    failure->step = step;
    failure->code = code;
    failure->what = what;
    failure->error = e;
    return false;
  };
  int e = 0;
  if (int32_t code = GatherOriginals(file, *blocks, &e)) {
    std::string what = code == kStoreReadFailed ? "Unable to read the database file"
                                                : "Unable to write the database journal";
    if (code != kStoreReadFailed && !file->journal.problem.empty())
      what += ": " + file->journal.problem;
    return failed(WriteStep::kGatherOriginals, code, what.c_str(), e);
  }
  if (!SealJournal(file, &e)) {
    std::string what = "Unable to write the database journal";
    if (!file->journal.problem.empty()) what += ": " + file->journal.problem;
    return failed(WriteStep::kSealJournal, kStoreWriteFailed, what.c_str(), e);
  }
  // The first time, the flag saying that blocks of the transaction may be
  // in the file; after that, whenever batches were added since: a journal
  // missing one of them no longer undoes the blocks about to be written.
  if (!JournalBound(file) && !BindJournal(file))
    return failed(WriteStep::kBindJournal, kStoreWriteFailed, "Unable to write the database file",
                  StreamErrno(file->stream));
  // From the flag on, the file may hold blocks of the transaction (before
  // it, a rollback only clears the flag: none was written, and a journal
  // that could not be finished is not needed).
  file->spilled = true;
  for (qndbRecordTracking* entry : *blocks)
    if (!WriteAt(file->stream, BlockPosition(entry->number), entry->data, QN_DB_BLOCK_SIZE))
      return failed(WriteStep::kWriteBlocks, kStoreWriteFailed,
                    "Unable to write the database file", StreamErrno(file->stream));
  return true;
}

bool PlayBackJournal(qndbFile* file, JournalReader* reader, uint32_t blockCount,
                     PlayBackFailure* failure) {
  auto note = [&](PlayBackStep step, int e) {
    if (failure->step != PlayBackStep::kNone) return;
    failure->step = step;
    failure->error = e;
  };
  std::vector<uint8_t> image(QN_DB_BLOCK_SIZE);
  for (size_t i = 0; i < reader->ImageCount(); i++) {
    if (!reader->ReadImage(i, image.data())) note(PlayBackStep::kReadImage, reader->Errno());
    else if (!WriteAt(file->stream, BlockPosition(reader->ImageBlock(i)), image.data(),
                      QN_DB_BLOCK_SIZE))
      note(PlayBackStep::kWriteImages, StreamErrno(file->stream));
  }
  if (!SyncFile(file->stream)) note(PlayBackStep::kWriteImages, StreamErrno(file->stream));
  // The blocks added go once the originals are on the disk, and are gone
  // from it before the flag is cleared.
  if (!SetLengthOf(file->stream, BlockPosition(blockCount)) || !SyncFile(file->stream))
    note(PlayBackStep::kCutFile, StreamErrno(file->stream));
  return failure->step == PlayBackStep::kNone;
}

bool PutJournalBack(qndbFile* file) {
  // Read from the journal made for this transaction, through the file kept
  // open (should its name have been taken from it, the file still is).
  JournalReader reader;
  JournalAppender* journal = &file->journal;
  // Every batch written to it (one whose sync failed may be there too:
  // its originals are as true as the others').
  if (reader.Read(*journal) != JournalState::kWhole || reader.BatchCount() < journal->batches)
    return false;
  const JournalBinding& b = reader.Binding();
  if (!b.Identified() || b.transaction != journal->binding.transaction ||
      b.tag != journal->binding.tag || b.blockCount != file->committedBlockCount ||
      memcmp(b.identity, journal->binding.identity, QN_DB_IDENTITY_LENGTH) != 0)
    return false;
  PlayBackFailure failure;
  return PlayBackJournal(file, &reader, file->committedBlockCount, &failure);
}

void ForgetJournal(qndbFile* file) {
  file->spilled = false;
  file->boundBatches = 0;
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
