// The block cache of a database file: 32 buckets by block number, entries
// on the global purge list, pinned while a caller holds their bytes.
#include <string.h>

#include "database/store/BlockCheck.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DirectoryCheck.h"
#include "database/store/Savepoint.h"
#include "database/store/StreamIO.h"
#include "database/store/TransactionJournal.h"
#include "support/report/FailureReport.h"

// The image is filled by whoever makes the entry: read from the file, or
// cleared for a new block.
qndbRecordTracking::qndbRecordTracking(qndbFile* owner) : file(owner) {
  dirty = 0;
  number = 0;
}

qndbRecordTracking::~qndbRecordTracking() {}

bool qndbRecordTracking::Purge() {
  if (pins > 0 || dirty || orphan || (file->places && file->places->Any())) return false;
  qndb::UnlinkEntry(this);
  delete this;
  return true;
}

const qndbStoreError& StoreError(const qndbFile* file) {
  static const qndbStoreError kNoFile = {kStoreCannotOpen, "No database file"};
  return file ? file->error : kNoFile;
}

namespace {

// The failure that doomed the transaction is the file's error until the
// next call clears it: kept the first time it is seen (a refusal that only
// repeats it is not a reason).
// Out of line: ClearStoreError, asked before every row a walk reads, then
// has nothing to set up for the common case (no reason kept, nothing to
// roll back).
__attribute__((noinline)) void NoteRollBackReason(qndbFile* file) {
  if (!file->mustRollBack) {
    file->rollBackReason.Clear();
    return;
  }
  if (!file->rollBackReason.code && file->error.code && file->error.code != kStoreRolledBack)
    file->rollBackReason = file->error;
}

}  // namespace

void ClearStoreError(qndbFile* file) {
  if (!file) return;
  // A reason is never kept without its code: with neither, nothing to note.
  if (file->mustRollBack || file->rollBackReason.code) NoteRollBackReason(file);
  file->error.Clear();
}

qndbStoreError qndb::RollBackReason(qndbFile* file) {
  NoteRollBackReason(file);
  if (file->rollBackReason.code) return file->rollBackReason;
  qndbStoreError general;
  general.Set(kStoreRolledBack, "An earlier change failed");
  return general;
}

bool qndb::RefuseForkedProcess(qndbFile* file) {
  SetError(file, kStoreOtherProcess,
           "The database was opened by another process, which this one was forked from; "
           "only that process may use it");
  return false;
}

void qndb::RefuseUntilRolledBack(qndbFile* file) {
  qndbStoreError why = RollBackReason(file);
  SetError(file, why.code, why.message + "; the transaction must be rolled back");
}

uint32_t CurrentTransaction(qndbFile* file) { return file->currentTransaction; }

namespace {

// Out of line, so that handing out an id (once a row) builds no message.
__attribute__((noinline)) uint32_t NoRecordIdsLeft(qndbFile* file) {
  qndb::SetError(file, kStoreFull, "The database file has used every record id");
  return 0;
}

}  // namespace

uint32_t NextRecordId(qndbFile* file) {
  // A look the system cut short is made again by the next id asked for.
  if (!file->idsLookedAt) {
    if (!qndb::RaisePastLastLeaves(file)) return 0;
    file->idsLookedAt = true;
  }
  if (file->nextRecordId == 0 || file->nextRecordId == kNoRecordIdsLeft)
    return NoRecordIdsLeft(file);
  return file->nextRecordId++;
}

namespace qndb {

void SetError(qndbFile* file, int32_t code, const std::string& message) {
  file->error.Set(code, message);
}

void SetErrnoError(qndbFile* file, int32_t code, const std::string& message, int e) {
  file->error.SetWithErrno(code, message, e);
}

void Damaged(qndbFile* file, const std::string& what) {
  SetError(file, kStoreDamaged, "The database file is damaged: " + what);
}

void ReadOnly(qndbFile* file) { SetError(file, kStoreReadOnly, "The database file is read-only"); }

void ReadFailed(qndbFile* file, const std::string& what) {
  int e = StreamErrno(file->stream);
  if (e) SetErrnoError(file, kStoreReadFailed, "Unable to read the database file", e);
  else Damaged(file, what);
}

qndbRecordTracking* FindEntry(qndbFile* file, uint32_t n) {
  for (qndbRecordTracking* e = file->buckets[n % kCacheBuckets]; e; e = e->next)
    if (e->number == n) return e;
  return nullptr;
}

namespace {

// A walk over a table reads its leaves one after another, and a table
// stored in order has them at rising block numbers a few apart.
constexpr uint32_t kNearBlocks = 8;
// After this many such reads in a row, the blocks read are taken for a
// walk's, mostly read once.
constexpr uint32_t kWalkReads = 4;
// The uses of such a block that leave it where it is: the walk's own
// returns to it (after a trim, its tree finds its place again).
constexpr uint8_t kWalkUses = 3;

// A block read by a walk is linked at the oldest end, after the blocks
// the walk read before it that are still there: those go first.
void LinkEntry(qndbFile* file, qndbRecordTracking* entry, bool walked = false) {
  qndbRecordTracking*& head = file->buckets[entry->number % kCacheBuckets];
  entry->previous = nullptr;
  entry->next = head;
  if (head) head->previous = entry;
  head = entry;
  file->cachedBlocks++;
  if (!walked) {
    entry->Link();
    return;
  }
  qndbRecordTracking* last = file->lastWalked;
  if (last && last->walkUses > 0) entry->LinkAfter(last);
  else entry->LinkOldest();
  file->lastWalked = entry;
}

}  // namespace

void UnlinkEntry(qndbRecordTracking* entry) {
  qndbFile* file = entry->file;
  if (entry->previous) entry->previous->next = entry->next;
  else if (file->buckets[entry->number % kCacheBuckets] == entry)
    file->buckets[entry->number % kCacheBuckets] = entry->next;
  else return;  // not in the cache
  if (entry->next) entry->next->previous = entry->previous;
  entry->next = entry->previous = nullptr;
  file->cachedBlocks--;
  if (file->lastWalked == entry) file->lastWalked = nullptr;
  entry->Unlink();
}

void DropEntry(qndbRecordTracking* entry) {
  UnlinkEntry(entry);
  if (entry->pins > 0) {
    memset(entry->data, 0, sizeof entry->data);
    entry->dirty = 0;
    entry->asInFile = false;
    entry->seekOffsetsKept = false;
    entry->orphan = true;
  } else {
    delete entry;
  }
}

void DeleteAllEntries(qndbFile* file) {
  for (qndbRecordTracking*& head : file->buckets) {
    while (qndbRecordTracking* e = head) {
      UnlinkEntry(e);
      if (e->pins > 0) e->orphan = true;  // a caller still holds its bytes
      else delete e;
    }
  }
}

bool LoadBlock(qndbFile* file, qndbRecordTracking* entry, uint32_t n) {
  if (!ReadAt(file->stream, BlockPosition(n), entry->data, QN_DB_BLOCK_SIZE)) {
    ReadFailed(file, "block " + std::to_string(n) + " is cut short");
    return false;
  }
  // Blocks in the file name only blocks in the file (with those of the
  // open transaction once it wrote blocks out early).
  if (!CheckBlock(entry->data, file->spilled ? file->blockCount : file->committedBlockCount)) {
    Damaged(file, "block " + std::to_string(n) + " is not well formed");
    return false;
  }
  entry->number = n;
  entry->dirty = 0;
  entry->seekOffsetsKept = false;
  // Deleted rows of ended transactions go, in memory only: reading a block
  // changes nothing in the file and begins no transaction. (The image is
  // then no longer the file's: the journal reads the block's original.)
  entry->asInFile = !CompactOnLoad(entry->data, file->currentTransaction);
  return true;
}

void PlacesMove(qndbFile* file) {
  if (file->places) file->places->RecordsMove();
}

void PlacesGo(qndbFile* file) {
  if (!file->places) return;
  file->places->FileCloses();
  delete file->places;
  file->places = nullptr;
}

}  // namespace qndb

uint8_t* GetBlock(qndbFile* file, uint32_t n) {
  if (!file || !qndb::OpenedHere(file)) return nullptr;
  if (file->broken) {
    qndb::SetError(file, kStoreUnrecoverable,
                   "The database file must be opened again to be repaired");
    return nullptr;
  }
  if (n >= file->blockCount) {
    qndb::Damaged(file, "block " + std::to_string(n) + " does not exist (the file ends before it)");
    return nullptr;
  }
  if (qndbRecordTracking* entry = qndb::FindEntry(file, n)) {
    entry->pins++;
    // A scan pins its leaf again for every row: one use, not many.
    if (entry != file->lastGot) {
      if (entry->walkUses == 0 || ++entry->walkUses > qndb::kWalkUses) {
        entry->walkUses = 0;
        entry->MarkUsed();
      }
      file->lastGot = entry;
    }
    return entry->data;
  }
  auto* entry = new qndbRecordTracking(file);
  if (!qndb::LoadBlock(file, entry, n)) {
    delete entry;
    return nullptr;
  }
  entry->pins = 1;
  // The blocks of a walk over more rows than the cache holds go first
  // when the cache is trimmed: such a walk then rereads only the part of
  // the table that never fitted, and leaves the blocks in use elsewhere
  // (and the table's part that did fit) where they are. A block used
  // again later moves up as any other.
  // (The walk's own block read again after a trim took it leaves the
  // count as it was.)
  if (n != file->lastMissed) {
    bool near = n > file->lastMissed && n - file->lastMissed <= qndb::kNearBlocks;
    file->missRun = near ? file->missRun + 1 : 0;
    file->lastMissed = n;
  }
  bool walked = file->missRun >= qndb::kWalkReads;
  entry->walkUses = walked ? 1 : 0;
  qndb::LinkEntry(file, entry, walked);
  file->lastGot = entry;
  return entry->data;
}

void ReleaseBlock(qndbFile* file, uint8_t* data) {
  if (!data) return;
  qndbRecordTracking* entry = qndb::EntryOf(data);
  if (entry->file != file || entry->pins <= 0) {
    QNReportAssertion("qndbThumb", __LINE__, "entry->pins > 0");
    return;
  }
  if (--entry->pins == 0 && entry->orphan) delete entry;
}

uint8_t* NewBlock(qndbFile* file, uint32_t tag, uint32_t owner, uint32_t* number) {
  if (!file || file->broken || !qndb::OpenedHere(file)) return nullptr;
  if (file->readOnly) {
    qndb::ReadOnly(file);
    return nullptr;
  }
  if (file->mustRollBack) {
    qndb::RefuseUntilRolledBack(file);
    return nullptr;
  }
  if (file->blockCount >= QN_DB_MAX_BLOCKS) {
    qndb::SetError(file, kStoreFull, "The database file is full");
    return nullptr;
  }
  if (!BeginTransaction(file)) return nullptr;
  uint32_t n = file->blockCount++;
  if (qndbRecordTracking* stale = qndb::FindEntry(file, n)) {
    // A block number a rollback gave back: its old image is stale.
    qndb::UnlinkEntry(stale);
    if (stale->pins > 0) stale->orphan = true;
    else delete stale;
  }
  auto* entry = new qndbRecordTracking(file);
  entry->number = n;
  uint8_t* b = entry->data;
  memset(b, 0, QN_DB_BLOCK_SIZE);
  qndb::Store32(b + offsetof(DatabaseBlockHead, tag), tag);
  qndb::Store32(b + offsetof(DatabaseBlockHead, owner), owner == kBlockOwnsItself ? n : owner);
  entry->pins = 1;
  qndb::LinkEntry(file, entry);
  MarkDirty(b, file);  // cannot fail: the transaction is open
  if (number) *number = n;
  return b;
}

bool MarkDirty(uint8_t* block, qndbFile* file) {
  if (!qndb::OpenedHere(file)) return false;
  qndbRecordTracking* entry = qndb::EntryOf(block);
  // A doomed transaction takes no more changes, in blocks it changed
  // already too: each is refused with the reason, not made and lost.
  if (file->mustRollBack || file->broken) {
    qndb::RefuseUntilRolledBack(file);
    return false;
  }
  if (file->savepoint) qndb::SavepointTouch(file, entry);
  if (entry->dirty) return true;
  if (file->readOnly) {
    qndb::ReadOnly(file);
    return false;
  }
  if (!BeginTransaction(file)) return false;
  // The block's original, before its first change, for the journal.
  if (entry->asInFile) {
    qndb::KeepOriginal(file, entry);
    entry->asInFile = false;
  }
  entry->dirty = 1;
  entry->seekOffsetsKept = false;
  if (qndb::BlockStamp(block) != file->currentTransaction) {
    qndb::Store32(block + offsetof(DatabaseBlockHead, stamp), file->currentTransaction);
    qndb::Store32(block + offsetof(DatabaseBlockHead, previousDirtied), (uint32_t)file->dirtiedHead);
    file->dirtiedHead = (int32_t)entry->number;
  }
  return true;
}
