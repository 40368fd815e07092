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

// Writes the changed blocks into the file before the commit, in the order
// every write of the transaction's blocks keeps (WriteBlocksJournaled).
bool WriteOut(qndbFile* file, std::vector<qndbRecordTracking*>* dirty) {
  WriteFailure failure;
  if (!WriteBlocksJournaled(file, dirty, &failure)) {
    SetErrnoError(file, failure.code, failure.what, failure.error);
    return false;
  }
  for (qndbRecordTracking* entry : *dirty) {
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
