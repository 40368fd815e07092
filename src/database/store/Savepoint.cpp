#include "database/store/Savepoint.h"

#include <string.h>

#include <algorithm>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/StreamIO.h"
#include "database/store/TempRecordFile.h"

using namespace qndb;

namespace {

void Free(qndbFile* file) {
  if (!file->savepoint) return;
  TempRecordFileDispose(file->savepoint->spill);
  delete file->savepoint;
  file->savepoint = nullptr;
}

// The image kept of block n, into bytes (a whole block); false when it
// cannot be read back.
bool ImageOf(qndbSavepoint* s, const qndbSavepoint::Image& image, uint8_t* bytes) {
  memset(bytes, 0, QN_DB_BLOCK_SIZE);
  if (image.offset < 0) {
    memcpy(bytes, image.bytes.data(), image.length);
    return true;
  }
  return TempRecordFileReadAt(s->spill, image.offset, bytes, (int32_t)image.length);
}

// Forgets the blocks made since the savepoint began, as a rollback of the
// transaction forgets its new blocks.
void DropNewBlocks(qndbFile* file, uint32_t from) {
  for (qndbRecordTracking*& head : file->buckets) {
    for (qndbRecordTracking* e = head; e;) {
      qndbRecordTracking* following = e->next;
      if (e->number >= from) DropEntry(e);
      e = following;
    }
  }
}

// Puts the image back as block n's, a block the transaction changed.
bool Restore(qndbFile* file, uint32_t n, const uint8_t* image) {
  uint8_t* block = GetBlock(file, n);
  if (!block) return false;
  qndbRecordTracking* entry = EntryOf(block);
  memcpy(block, image, QN_DB_BLOCK_SIZE);
  entry->dirty = 0;
  // Not the file's bytes (when it must be, its original was kept as the
  // statement first changed it).
  entry->asInFile = false;
  bool ok = MarkDirty(block, file);
  entry->seekOffsetsKept = false;
  ReleaseBlock(file, block);
  return ok;
}

bool Refuse(qndbFile* file) {
  file->mustRollBack = true;
  if (file->error.code == 0)
    SetError(file, kStoreRolledBack,
             "A failed statement could not be undone; the transaction must be rolled back");
  return false;
}

}  // namespace

bool BeginSavepoint(qndbFile* file) {
  if (!file || file->savepoint) return false;
  qndbSavepoint* s = new qndbSavepoint;
  s->whole = !file->transactionOpen;
  s->transaction = file->currentTransaction;
  s->blockCount = file->blockCount;
  s->directoryRoot = file->directoryRoot;
  s->mustRollBack = file->mustRollBack;
  file->savepoint = s;
  return true;
}

void ReleaseSavepoint(qndbFile* file) {
  if (file) Free(file);
}

bool RollbackToSavepoint(qndbFile* file, bool* undone) {
  if (undone) *undone = false;
  if (!file || !file->savepoint) return true;
  qndbSavepoint* s = file->savepoint;
  // The savepoint's transaction ended inside it (rolled back as a change
  // failed), or the file refused every change since it began: nothing is
  // left to undo.
  if (s->transaction != file->currentTransaction || !file->transactionOpen ||
      s->mustRollBack) {
    Free(file);
    return true;
  }
  if (s->whole) {
    Free(file);
    if (undone) *undone = true;
    return RollbackTransaction(file);
  }
  file->savepoint = nullptr;  // restoring is no change to keep an image of
  bool changed = !s->images.empty() || file->blockCount != s->blockCount ||
                 file->directoryRoot != s->directoryRoot || file->mustRollBack;
  if (undone) *undone = changed;
  bool ok = !s->lost;
  if (ok && changed) {
    // Trees open on the file find their places again by key.
    PlacesMove(file);
    file->mustRollBack = false;
    // The images first: a block written out early and given up since is
    // read before its image replaces it, and what it names is checked
    // against the blocks of the statement, not yet forgotten.
    std::vector<uint8_t> image(QN_DB_BLOCK_SIZE);
    std::vector<uint32_t> blocks;
    for (const auto& kept : s->images) blocks.push_back(kept.first);
    std::sort(blocks.begin(), blocks.end());
    for (size_t i = 0; ok && i < blocks.size(); i++)
      ok = ImageOf(s, s->images[blocks[i]], image.data()) && Restore(file, blocks[i], image.data());
    if (!ok && file->error.code == 0)
      SetError(file, kStoreReadFailed, "Unable to read what a failed statement changed back");
    DropNewBlocks(file, s->blockCount);
    // Blocks written out early past the new end are no part of the file.
    if (ok && file->spilled && file->blockCount > s->blockCount &&
        s->blockCount >= file->committedBlockCount)
      SetLengthOf(file->stream, BlockPosition(s->blockCount));
    file->blockCount = s->blockCount;
    file->directoryRoot = s->directoryRoot;
    file->tableKeys.clear();
  }
  file->savepoint = s;
  Free(file);
  return ok || Refuse(file);
}

void qndb::SavepointTouch(qndbFile* file, qndbRecordTracking* entry) {
  qndbSavepoint* s = file->savepoint;
  if (s->whole || s->lost || entry->number >= s->blockCount) return;
  auto made = s->images.emplace(entry->number, qndbSavepoint::Image());
  if (!made.second) return;
  qndbSavepoint::Image& image = made.first->second;
  image.length = QN_DB_BLOCK_HEAD_LENGTH + std::min<uint32_t>(BlockUsed(entry->data),
                                                              QN_DB_BLOCK_DATA_LENGTH);
  if (s->inMemory < std::max<uint32_t>(8, file->cacheLimit / 4)) {
    image.bytes.assign(entry->data, entry->data + image.length);
    s->inMemory++;
    return;
  }
  if (!s->spill) s->spill = TempRecordFileCreate();
  image.offset = s->spill ? TempRecordFileAppendBytes(s->spill, entry->data,
                                                      (int32_t)image.length)
                          : -1;
  s->lost = image.offset < 0;
}
