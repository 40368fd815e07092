// The bound of a database file's block cache: past it, the oldest blocks
// go, and those the open transaction changed are written out first, their
// originals in the journal before them.
#include <algorithm>
#include <vector>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Journal.h"
#include "database/store/StreamIO.h"
#include "database/store/TransactionJournal.h"

using namespace qndb;

namespace {

uint32_t gDefaultLimit = 1024;

// Writes the changed blocks into the file before the commit. The journal
// with the originals of the blocks the file holds reaches the disk first
// (the first time, the journal's beginning, even with none: it tells how
// long the file was; after that, only the batches not on the disk yet),
// then, the first time, the open-transaction flag saying that blocks of
// the transaction may be in the file (with the journal's check), then the
// blocks.
bool WriteOut(qndbFile* file, std::vector<qndbRecordTracking*>* dirty) {
  std::sort(dirty->begin(), dirty->end(),
            [](qndbRecordTracking* a, qndbRecordTracking* b) { return a->number < b->number; });
  int e = 0;
  if (int32_t failed = GatherOriginals(file, *dirty, &e)) {
    SetErrnoError(file, failed,
                  failed == kStoreReadFailed ? "Unable to read the database file"
                                             : "Unable to write the database journal",
                  e);
    return false;
  }
  if (!SealJournal(file, &e)) {
    SetErrnoError(file, kStoreWriteFailed, "Unable to write the database journal", e);
    return false;
  }
  if (!file->spilled && !NoteBlocksWritten(file)) {
    SetErrnoError(file, kStoreWriteFailed, "Unable to write the database file",
                  StreamErrno(file->stream));
    return false;
  }
  // From the flag on, the file may hold blocks of the transaction (before
  // it, a rollback only clears the flag: none was written, and a journal
  // that could not be finished is not needed).
  file->spilled = true;
  for (qndbRecordTracking* entry : *dirty) {
    if (!WriteAt(file->stream, BlockPosition(entry->number), entry->data, QN_DB_BLOCK_SIZE)) {
      SetErrnoError(file, kStoreWriteFailed, "Unable to write the database file",
                    StreamErrno(file->stream));
      return false;
    }
    entry->dirty = 0;
    entry->asInFile = true;
  }
  return true;
}

}  // namespace

void SetDefaultBlockCacheLimit(uint32_t blocks) { gDefaultLimit = std::max<uint32_t>(blocks, 8); }

uint32_t DefaultBlockCacheLimit() { return gDefaultLimit; }

void SetBlockCacheLimit(qndbFile* file, uint32_t blocks) {
  if (file) file->cacheLimit = std::max<uint32_t>(blocks, 8);
}

bool TrimBlockCache(qndbFile* file) {
  if (!file || file->broken || file->cachedBlocks <= file->cacheLimit) return true;
  if (!OpenedHere(file)) return false;
  // Down to three quarters of the bound, so that trimming is not paid for
  // at every operation.
  uint32_t excess = file->cachedBlocks - (file->cacheLimit - file->cacheLimit / 4);
  std::vector<qndbRecordTracking*> chosen, dirty;
  for (purgableObject* o = OldestPurgableObject(); o && chosen.size() < excess; o = o->next) {
    auto* entry = dynamic_cast<qndbRecordTracking*>(o);
    if (!entry || entry->file != file || entry->pins > 0 || entry->orphan) continue;
    chosen.push_back(entry);
    if (entry->dirty) dirty.push_back(entry);
  }
  if (chosen.empty()) return true;
  if (!dirty.empty() && (file->mustRollBack || !WriteOut(file, &dirty))) {
    file->mustRollBack = true;
    return false;
  }
  // A block read again may have its records moved (deleted rows of ended
  // transactions go): the trees remember their places by key.
  PlacesMove(file);
  for (qndbRecordTracking* entry : chosen) {
    UnlinkEntry(entry);
    delete entry;
  }
  return true;
}
