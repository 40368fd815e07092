// Deleting and replacing the current record of a tree.
#include <string.h>

#include <string>

#include "database/store/BlockCheck.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Tree.h"
#include "database/store/TreePin.h"

using namespace qndb;

bool qndbTree::DeleteCurrent() {
  mPathKept = false;
  if (!Usable() || !EnsurePositioned() || mStack.empty()) return false;
  mPlace++;
  BlockPin pin(mFile, mStack.back().block, mLeafTag);
  if (!pin) return Fail();
  uint32_t offset = mStack.back().offset;
  if (!pin.LiveRecordAt(mLeafTag, offset)) return Fail();
  if (!MarkDirty(pin.block, mFile)) return Fail();
  // The record keeps its place (scans stand on it) until its block is
  // next read from the file after the transaction.
  StampRecord(pin.data + offset, QN_DB_DELETED, CurrentTransaction(mFile));
  return true;
}

namespace {

// Puts the record over the one of old bytes at the offset of the pinned
// leaf, which has room for it; the records after it move only when the
// length changes. Where it now stands.
uint8_t* PutOver(BlockPin& pin, uint32_t offset, uint32_t old, const uint8_t* record,
                 uint32_t n) {
  if (n != old) memmove(pin.data + offset + n, pin.data + offset + old, pin.used - offset - old);
  memcpy(pin.data + offset, record, n);
  uint32_t used = pin.used - old + n;
  if (n < old) memset(pin.data + used, 0, old - n);
  SetBlockUsed(pin.block, used);
  return pin.data + offset;
}

}  // namespace

bool qndbTree::ReplaceInPlace(const uint8_t* record, uint32_t n, bool* replaced) {
  *replaced = false;
  BlockPin pin(mFile, mStack.back().block, mLeafTag);
  if (!pin) return Fail();
  uint32_t offset = mStack.back().offset;
  if (!pin.LiveRecordAt(mLeafTag, offset)) return Fail();
  uint32_t old = RecordLength(pin.data + offset);
  // Without room for the new length the row is deleted and inserted again
  // (a split).
  if (pin.used - old + n > QN_DB_BLOCK_DATA_LENGTH) return true;
  if (!MarkDirty(pin.block, mFile)) return Fail();
  // Records after it move: the other trees remember their places. This
  // one stays on the row, which keeps its offset.
  if (n != old) NoteLayoutChange(mFile, this);
  PutOver(pin, offset, old, record, n);
  mPlaceSaved = false;
  *replaced = true;
  return true;
}

bool qndbTree::ReplacementId(uint32_t oldId, uint32_t* id) {
  uint32_t newId = NextRecordId(mFile);
  if (!newId) return Fail();
  *id = mKeyColumns.empty() ? oldId : newId;
  return true;
}

bool qndbTree::ReplaceKeepingKey(const uint8_t* record, uint32_t n, bool* replaced) {
  *replaced = false;
  if (mStack.empty()) return Fail();
  BlockPin pin(mFile, mStack.back().block, mLeafTag);
  if (!pin) return Fail();
  uint32_t offset = mStack.back().offset;
  if (!pin.LiveRecordAt(mLeafTag, offset)) return Fail();
  uint32_t old = RecordLength(pin.data + offset);
  // A record the full path refuses (with its message), or one the leaf has
  // no room for (a split), goes there.
  if (n > QN_DB_BLOCK_DATA_LENGTH || pin.used - old + n > QN_DB_BLOCK_DATA_LENGTH ||
      !record || !CheckRecord(mLeafTag, record, n, mFile->blockCount))
    return true;
  uint32_t id = 0;
  if (!ReplacementId(RecordId(pin.data + offset), &id)) return false;
  if (!MarkDirty(pin.block, mFile)) return Fail();
  if (n != old) NoteLayoutChange(mFile, this);
  // Stamped where it lands: the caller's bytes stay as they are, and no
  // copy of them is made.
  uint8_t* r = PutOver(pin, offset, old, record, n);
  StampRecord(r, QN_DB_LIVE, CurrentTransaction(mFile));
  Store32(r + offsetof(DatabaseRowRecord, recordId), id);
  mPlaceSaved = false;
  *replaced = true;
  return true;
}

bool qndbTree::UpdateCurrent(const uint8_t* record, uint32_t n, bool unique, bool keyKept) {
  mPathKept = false;
  if (!Usable() || !EnsurePositioned()) return false;
  ReleaseCurrent();
  mPlace++;
  // Without key columns the key is the record id, which the row keeps: an
  // update never moves such a row.
  bool keyless = mKeyColumns.empty();
  // An UPDATE that leaves the key columns alone: the keys need not be read
  // to know they are equal.
  if ((keyKept || keyless) && !mFresh && mLeafTag == QN_DB_TAG_ROWS) {
    bool replaced = false;
    if (!ReplaceKeepingKey(record, n, &replaced)) return false;
    if (replaced) return true;
  }
  std::string oldKey;
  uint32_t oldId;
  bool live = false;
  if (mLeafTag != QN_DB_TAG_ROWS || !LeafRecordKey(mStack, &oldKey, &oldId, &live) || !live)
    return Fail();
  if (n > QN_DB_BLOCK_DATA_LENGTH) {
    SetError(mFile, kStoreTooLong, "Update failed: data too long");
    return Fail();
  }
  std::string newKey;
  if (!RecordFits(record, n, &newKey)) return false;
  std::string replacement((const char*)record, n);
  uint8_t* r = (uint8_t*)&replacement[0];
  bool sameKey = keyless || newKey == oldKey;
  if (!sameKey && unique) {
    bool equal;
    if (!HasLiveKey(newKey, &equal)) return false;
    if (equal) {
      SetError(mFile, kStoreDuplicateKey, "Update failed: primary key violation");
      return Fail();
    }
  }
  StampRecord(r, QN_DB_LIVE, CurrentTransaction(mFile));
  uint32_t id = 0;
  if (!ReplacementId(oldId, &id)) return false;
  Store32(r + offsetof(DatabaseRowRecord, recordId), id);
  if (sameKey && !mFresh) {
    bool replaced = false;
    if (!ReplaceInPlace(r, n, &replaced)) return false;
    if (replaced) return true;
  }
  if (!DeleteCurrent()) return false;
  if (sameKey) {
    // Just before the old row, so in its place whatever the leaf's split;
    // the tree stays on the old one.
    if (InsertAtCursor(r, n)) return true;
    mFile->mustRollBack = true;
    return false;
  }
  // The row goes to the place of its new key now; this tree remembers it
  // so that its scan passes over it there.
  SavePosition();
  NoteLayoutChange(mFile, this);
  Stack place;
  Walk walk;
  bool stopped, equal;
  bool ok = SeekStack(&place, &walk, newKey, false, &stopped, &equal) &&
            InsertRecord(&place, r, n);
  if (!ok) {
    mFile->mustRollBack = true;
    return Fail();
  }
  mMovedAhead.emplace(id, newKey);
  return true;
}
