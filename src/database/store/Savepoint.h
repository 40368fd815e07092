// A savepoint of a database file's open transaction: what one statement
// changes can be undone alone, what the transaction changed before it
// kept.
//
// While a savepoint is held, the first change of each block the file had
// when it began keeps the block's image as it was then (MarkDirty's hook,
// SavepointTouch); blocks made since are new. Rolling back puts those
// images back in the cache, as blocks the transaction changed (the commit
// writes them), forgets the new blocks and the directory root set since,
// and lifts the must-roll-back of a change that failed half way: in memory
// the file is as it was when the savepoint began. Nothing need reach the
// disk for it: blocks the cache wrote out early since then hold the
// statement's changes, which the restored images replace at the commit,
// and which the journal undoes should the transaction never commit (the
// program killed meanwhile). A savepoint begun with no transaction open
// keeps nothing: rolling it back rolls the transaction back.
//
// The images are held in memory up to a quarter of the cache's bound, the
// rest in a temporary file, so that a statement over a table larger than
// the cache takes no more memory than the cache does.
#pragma once
#include <stdint.h>

#include <unordered_map>
#include <vector>

class qndbFile;
class qndbRecordTracking;
struct TempRecordFile;

struct qndbSavepoint {
  bool whole = false;  // no transaction was open: undoing is rolling it back
  uint32_t transaction = 0;
  uint32_t blockCount = 0;
  uint32_t directoryRoot = 0;
  // Set as it began: the file refused every change since.
  bool mustRollBack = false;
  // Where each block's image is kept: its bytes in memory (the block's head
  // and used bytes; zeros follow), or their place in the spill file.
  struct Image {
    std::vector<uint8_t> bytes;
    int64_t offset = -1;  // in spill, when not in memory
    uint32_t length = 0;
  };
  std::unordered_map<uint32_t, Image> images;
  uint32_t inMemory = 0;
  TempRecordFile* spill = nullptr;
  bool lost = false;  // an image could not be kept: only a rollback undoes
};

// Begins a savepoint; false (none begun) when one is held already.
bool BeginSavepoint(qndbFile* file);
// Ends the savepoint, keeping what was changed since it began.
void ReleaseSavepoint(qndbFile* file);
// Ends the savepoint, undoing what was changed since it began; *undone
// tells whether anything was. False when that could not be done (an
// image lost or not read back, the rollback of the transaction failed):
// the file's error says why, and the transaction must then be rolled back
// (the file refuses further changes until it is).
bool RollbackToSavepoint(qndbFile* file, bool* undone = nullptr);

namespace qndb {
// MarkDirty's hook: keeps the block's image before its first change under
// the savepoint.
void SavepointTouch(qndbFile* file, qndbRecordTracking* entry);
}  // namespace qndb
