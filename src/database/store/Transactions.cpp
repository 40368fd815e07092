// Beginning, committing and rolling back the transaction of a database
// file (the scheme is described in DatabaseFile.h).
#include <string.h>

#include <algorithm>
#include <vector>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Identities.h"
#include "database/store/Journal.h"
#include "database/store/StreamIO.h"
#include "database/store/TransactionJournal.h"
#include "support/streams/DataFile.h"

namespace {

using namespace qndb;

// The header without an open transaction: the flag cleared, the next
// record id, the directory's root, and the block count committed (which
// the file's length must reach from now on).
bool WriteHeaderState(qndbFile* file, uint32_t blockCount) {
  return WriteTransactionHeader(file, QN_DB_NO_TRANSACTION, blockCount);
}

std::vector<qndbRecordTracking*> DirtyEntries(qndbFile* file) {
  std::vector<qndbRecordTracking*> dirty;
  for (qndbRecordTracking* head : file->buckets)
    for (qndbRecordTracking* e = head; e; e = e->next)
      if (e->dirty) dirty.push_back(e);
  std::sort(dirty.begin(), dirty.end(),
            [](qndbRecordTracking* a, qndbRecordTracking* b) { return a->number < b->number; });
  return dirty;
}

// Drops what the transaction changed in memory: changed blocks are read
// again (or dropped), new blocks forgotten; the trees open on the file
// remember their places first and find them again when next used.
// After blocks were written out early, every cached block may hold the
// transaction's changes: all go, or are read again.
void DiscardTransaction(qndbFile* file) {
  PlacesMove(file);
  bool all = file->spilled;
  for (qndbRecordTracking*& head : file->buckets) {
    for (qndbRecordTracking* e = head; e;) {
      qndbRecordTracking* following = e->next;
      if (e->dirty || all) {
        bool reloaded = false;
        if (e->pins > 0 && e->number < file->committedBlockCount) {
          qndbStoreError kept = file->error;
          reloaded = LoadBlock(file, e, e->number);
          file->error = kept;
        }
        if (!reloaded) DropEntry(e);
      }
      e = following;
    }
  }
  file->blockCount = file->committedBlockCount;
  file->directoryRoot = file->committedDirectoryRoot;
  file->tableKeys.clear();
  file->currentTransaction++;
  file->transactionOpen = false;
  file->dirtiedHead = -1;
  file->mustRollBack = false;
  file->rollBackReason.Clear();
  ForgetJournal(file);
}

// The error of a commit that failed and was rolled back.
void RolledBack(qndbFile* file, int32_t code, const std::string& what, int e) {
  SetErrnoError(file, code, what, e);
  file->error.message += "; the transaction was rolled back";
}

// After a failed commit: puts the original images back from the journal,
// which holds every original by then, so that the file holds the state
// before the transaction. Every step is tried even when one before it
// failed (a sync that fails may leave the writes done): the more of the
// old state is back, the less the next open has to repair. False when any
// step failed.
bool PutBack(qndbFile* file, bool headerWritten) {
  // While originals go back, the header's flag must say that blocks of the
  // transaction are in the file, so that a cut leaves the journal to repair
  // the file: it does, unless the commit cleared it (its sync failing after
  // the blocks' sync; the header is then set again alone).
  bool flagged = !headerWritten || BindJournal(file);
  bool ok = flagged && PutJournalBack(file);
  file->nextRecordId = std::max(file->nextRecordId, file->writtenNextRecordId);
  uint32_t root = file->directoryRoot;
  file->directoryRoot = file->committedDirectoryRoot;
  // The header last.
  if (ok) {
    ok = WriteHeaderState(file, file->committedBlockCount) && SyncFile(file->stream);
  } else if (!flagged &&
             WriteTransactionHeader(file, QN_DB_TRANSACTION_WRITTEN, file->committedBlockCount)) {
    SyncFile(file->stream);
  }
  file->directoryRoot = root;
  return ok;
}

// Ends the transaction without its changes. When none reached the blocks
// of the file, clearing the flag is all the file needs; blocks written out
// early are put back from the journal first (when that fails, the file is
// broken until opened again, which repairs it from the journal).
bool Abandon(qndbFile* file) {
  bool wroteOut = file->spilled;
  bool restored = !wroteOut || PutJournalBack(file);
  if (!restored) file->broken = true;
  if (!restored) {
    DiscardTransaction(file);
    return false;
  }
  file->directoryRoot = file->committedDirectoryRoot;
  bool ok = WriteHeaderState(file, file->committedBlockCount) && SyncFile(file->stream);
  // A journal begun for the transaction (perhaps cut short) is of no use.
  if (ok) RemoveJournal(&file->journal, false);
  DiscardTransaction(file);
  return ok;
}

}  // namespace

bool BeginTransaction(qndbFile* file) {
  if (!file || !OpenedHere(file)) return false;
  if (file->transactionOpen) return true;
  if (file->readOnly) {
    ReadOnly(file);
    return false;
  }
  if (file->broken) return false;
  // Each transaction a tag of its own (and a file made without an identity
  // one now), in the header before any journal can name them: the header
  // reaches the disk before the journal's first batch is written. With
  // them, the block count its journal must name.
  if (!HasIdentity(file->databaseId)) NewDatabaseIdentity(file->databaseId);
  file->transactionTag = NewTransactionTag();
  uint8_t bytes[kTransactionHeader];
  TransactionHeader(file, QN_DB_TRANSACTION_OPEN, file->committedBlockCount, bytes);
  if (!WriteAt(file->stream, offsetof(DatabaseFileHeader, transaction), bytes, sizeof bytes) ||
      !FlushStream(file->stream)) {
    SetErrnoError(file, kStoreWriteFailed, "Unable to write the database file",
                  StreamErrno(file->stream));
    return false;
  }
  file->writtenNextRecordId = file->nextRecordId;
  file->transactionOpen = true;
  file->dirtiedHead = -1;
  return true;
}

bool CommitTransaction(qndbFile* file) {
  if (!file || !OpenedHere(file)) return false;
  if (file->broken) {
    SetError(file, kStoreUnrecoverable, "The database file must be opened again to be repaired");
    return false;
  }
  if (file->mustRollBack) {
    qndbStoreError failure = RollBackReason(file);
    RollbackTransaction(file);
    file->error = failure;
    file->error.message += "; the transaction was rolled back";
    return false;
  }
  if (!file->transactionOpen) return true;
  std::vector<qndbRecordTracking*> dirty = DirtyEntries(file);

  // The blocks in the one order of writes (WriteBlocksJournaled): the
  // originals of those about to be overwritten (and of those written out
  // early, which the file now holds changed) in the journal and on the
  // disk, the header binding every batch of it, and only then the blocks:
  // whatever a cut leaves, a flag that says blocks may be in the file finds
  // the journal that undoes them.
  WriteFailure failure;
  bool written = WriteBlocksJournaled(file, &dirty, &failure);
  if (!written && failure.step != WriteStep::kWriteBlocks) {
    RolledBack(file, failure.code, failure.what, failure.error);
    Abandon(file);
    return false;
  }
  bool blocksSynced = written && SyncFile(file->stream);
  written = blocksSynced && WriteHeaderState(file, file->blockCount) && SyncFile(file->stream);
  if (!written) {
    RolledBack(file, kStoreWriteFailed, "Unable to write the database file",
               StreamErrno(file->stream));
    if (PutBack(file, blocksSynced)) RemoveJournal(&file->journal, false);
    else file->broken = true;  // the journal stays for the next open
    DiscardTransaction(file);
    return false;
  }
  // With the flag cleared on the disk the journal says nothing any more:
  // one that comes back after a cut (its removal not on the disk) is left
  // aside by the next open.
  RemoveJournal(&file->journal, false);
  ForgetJournal(file);

  for (qndbRecordTracking* entry : dirty) {
    entry->dirty = 0;
    entry->asInFile = true;
  }
  file->committedBlockCount = file->blockCount;
  file->committedDirectoryRoot = file->directoryRoot;
  file->currentTransaction++;
  file->transactionOpen = false;
  file->dirtiedHead = -1;
  return true;
}

bool RollbackTransaction(qndbFile* file) {
  if (!file || !OpenedHere(file)) return false;
  if (!file->transactionOpen) {
    file->mustRollBack = false;
    return true;
  }
  if (file->broken) {
    DiscardTransaction(file);
    return false;
  }
  if (!Abandon(file)) {
    SetErrnoError(file, kStoreWriteFailed, "Unable to write the database file",
                  StreamErrno(file->stream));
    return false;
  }
  return true;
}
