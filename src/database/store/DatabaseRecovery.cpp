#include "database/store/DatabaseRecovery.h"

#include <string.h>

#include <string>
#include <vector>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Identities.h"
#include "database/store/JournalNames.h"
#include "database/store/JournalReader.h"
#include "database/store/StreamIO.h"
#include "database/store/TransactionJournal.h"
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

const char kOtherState[] = "was written for another state of the file";

std::string Batches(size_t n) {
  return std::to_string(n) + (n == 1 ? " whole batch" : " whole batches");
}

// Why the journal's batches are not those the header binds, or "": blocks
// of the transaction in the file depend on its first journalBatches
// batches, the last of which ends with the header's check.
std::string MissingBatches(const JournalReader& reader,
                           const InterruptedTransaction& interrupted) {
  size_t bound = interrupted.journalBatches, held = reader.BatchCount();
  if (bound == 0) return kOtherState;
  if (held < bound)
    return "holds " + Batches(held) + " of the " + std::to_string(bound) +
           " that blocks written into the file depend on: " +
           (held + 1 < bound ? "batches " + std::to_string(held + 1) + " to " +
                                   std::to_string(bound) + " are"
                             : "batch " + std::to_string(held + 1) + " is") +
           " missing or damaged";
  return reader.BatchCheck(bound - 1) == interrupted.journalCheck ? "" : kOtherState;
}

// Why the journal is not the one of the interrupted transaction, or "":
// it names this file's identity (or, written by a build before them, no
// file at all, where the header names no block count either), the
// transaction's number and tag, and the block count before it (or, where
// the header does not name it, no more blocks than the file has). With
// batches, those on the disk as the flag was set must be its first ones.
std::string Mismatch(qndbFile* file, const JournalReader& reader,
                     const InterruptedTransaction& interrupted, bool batches) {
  const JournalBinding& b = reader.Binding();
  if (b.Identified()) {
    if (!HasIdentity(file->databaseId) ||
        memcmp(b.identity, file->databaseId, QN_DB_IDENTITY_LENGTH) != 0)
      return "belongs to another database file";
    if (b.tag != file->transactionTag) return kOtherState;
  }
  if (b.transaction != interrupted.number || b.blockCount > file->blockCount) return kOtherState;
  if (interrupted.counted && b.blockCount != interrupted.blockCountBefore) {
    // Played back, it would cut committed blocks off.
    if (b.blockCount < interrupted.blockCountBefore)
      return "names " + std::to_string(b.blockCount) +
             " blocks before the transaction, but block " + std::to_string(b.blockCount) +
             " holds data committed before it";
    return kOtherState;
  }
  // The builds that name the count write journals that name their file.
  if (interrupted.counted && !b.Identified()) return kOtherState;
  if (!batches || !interrupted.counted || interrupted.flag != QN_DB_TRANSACTION_WRITTEN) return "";
  if (!interrupted.batchesCounted)
    return reader.HasBatchesChecked(interrupted.journalCheck) ? "" : kOtherState;
  return MissingBatches(reader, interrupted);
}

// The flag cleared, on the disk after everything written before it.
bool ClearFlag(qndbFile* file) {
  uint8_t flag[4] = {0, 0, 0, 0};
  if (!SyncFile(file->stream) ||
      !WriteAt(file->stream, offsetof(DatabaseFileHeader, openTransaction), flag, 4) ||
      !SyncFile(file->stream))
    return WriteFailed(file);
  return true;
}

// The journal goes once the flag is clear, and its folder is synced: the
// next open finds neither (one that came back would only be left aside).
void RemoveUsedJournal(const std::string& name) {
  if (RemoveJournal(name)) SyncFolderOf(name);
}

// Plays the journal back (PlayBackJournal: the originals, the file cut to
// its count, each on the disk before the next), then clears the flag and
// removes the journal.
bool PlayBack(qndbFile* file, JournalReader* reader, const std::string& name) {
  uint32_t blocks = reader->Binding().blockCount;
  PlayBackFailure failure;
  if (!PlayBackJournal(file, reader, blocks, &failure)) {
    if (failure.step == PlayBackStep::kReadImage)
      return Refuse(file, "its journal cannot be read", failure.error);
    return Refuse(file, "writing the file failed", failure.error);
  }
  file->blockCount = blocks;
  file->partialBlock = false;
  if (!ClearFlag(file)) return false;
  file->recovery.journalRestored = true;
  file->recovery.imagesRestored = (uint32_t)reader->ImageCount();
  RemoveUsedJournal(name);
  return true;
}

// No block of the transaction was written (none is while the flag says
// 1, and the file keeps its length): the file is its last commit, and a
// journal at its name is of no use.
bool ClearWithoutJournal(qndbFile* file) {
  if (file->partialBlock) return Refuse(file, "it ends inside a block, and its journal is missing");
  if (!ClearFlag(file)) return false;
  RemoveUsedJournal(file->journalPath);
  return true;
}

}  // namespace

InterruptedTransaction InterruptedTransactionOf(const uint8_t* header) {
  InterruptedTransaction t;
  t.flag = Load32(header + offsetof(DatabaseFileHeader, openTransaction));
  t.number = Load32(header + offsetof(DatabaseFileHeader, transaction));
  uint32_t tag = Load32(header + offsetof(DatabaseFileHeader, transactionTag));
  t.counted = tag != 0 && Load32(header + offsetof(DatabaseFileHeader, tagAgain)) == tag;
  if (t.counted) {
    t.blockCountBefore = Load32(header + offsetof(DatabaseFileHeader, blockCountBefore));
    t.journalCheck = Load32(header + offsetof(DatabaseFileHeader, journalCheck));
    t.batchesCounted = Load32(header + offsetof(DatabaseFileHeader, tagThird)) == tag;
    if (t.batchesCounted)
      t.journalBatches = Load32(header + offsetof(DatabaseFileHeader, journalBatches));
  }
  return t;
}

bool RecoverInterruptedTransaction(qndbFile* file, const InterruptedTransaction& interrupted) {
  file->recovery.needed = true;
  file->recovery.transaction = interrupted.number;
  // The file is claimed (FileClaims.h): no other program is in the middle
  // of the transaction.
  if (file->readOnly) return Refuse(file, "the file is open for reading only");
  // Blocks committed before the transaction are gone: no journal brings
  // them back.
  if (interrupted.counted && file->blockCount < interrupted.blockCountBefore)
    return Refuse(file, "the file ends at block " + std::to_string(file->blockCount) + ", but " +
                            std::to_string(interrupted.blockCountBefore) +
                            " blocks were committed before the transaction (its end was lost)");

  // The first reason a journal was found wanting, for the refusal.
  std::string why;
  int whyErrno = 0;
  // A build that set the flag before its journal was on the disk left the
  // journal's beginning bound to the transaction, and no batch whole.
  bool begunOnly = false;
  for (const std::string& name : JournalCandidates(file->path, file->stream->Descriptor())) {
    JournalReader reader;
    JournalState state = reader.Read(name);
    std::string wanting;
    bool unreadable = false;
    switch (state) {
      case JournalState::kAbsent: continue;
      case JournalState::kUnreadable: wanting = "cannot be read"; unreadable = true; break;
      case JournalState::kNotUnderstood: wanting = "is not one this program can read"; break;
      case JournalState::kCutShort:
        // Its head whole and no batch: of those the header binds, none.
        wanting = interrupted.batchesCounted && interrupted.flag == QN_DB_TRANSACTION_WRITTEN &&
                          reader.HeadWhole()
                      ? Mismatch(file, reader, interrupted, true)
                      : "is incomplete";
        if (wanting.empty()) wanting = "is incomplete";
        begunOnly = begunOnly || (!interrupted.counted && reader.HeadWhole() &&
                                  reader.Binding().Identified() &&
                                  Mismatch(file, reader, interrupted, false).empty());
        break;
      case JournalState::kWhole: wanting = Mismatch(file, reader, interrupted, true); break;
    }
    if (wanting.empty()) return PlayBack(file, &reader, name);
    if (why.empty()) {
      why = "its journal " + name + " " + wanting;
      whyErrno = unreadable ? reader.Errno() : 0;
    }
  }
  if (interrupted.flag == QN_DB_TRANSACTION_OPEN || begunOnly) return ClearWithoutJournal(file);
  if (why.empty()) why = "its journal is missing (looked for " + file->journalPath + ")";
  return Refuse(file, why, whyErrno);
}

}  // namespace qndb
