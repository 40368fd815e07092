// Stepping through a tree in key order, which records a step stops at, and
// the record the tree stands on (a scan steps and reads each row here).
#include "database/store/Tree.h"

#include <algorithm>
#include <string>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/TreePin.h"

using namespace qndb;

// The return value tells whether the block could be read, and *has whether a record is there. An
// empty stack gives true with *has false and leaves *tag unwritten, so a caller must set it
// beforehand.
bool qndbTree::TopRecord(const Stack& stack, bool* has, uint32_t* tag) {
  *has = false;
  if (stack.empty()) return true;
  BlockPin pin(mFile, stack.back().block, mLeafTag);
  if (!pin) return Fail();
  if (tag) *tag = pin.tag;
  *has = stack.back().offset < pin.used;
  return true;
}

bool qndbTree::LeafRecordKey(const Stack& stack, std::string* key, uint32_t* id, bool* live) {
  // Having no leaf record to read is a failure here, not a plain "no": an empty stack, an index
  // block on top and an offset at the end all go through Fail().
  if (stack.empty()) return Fail();
  BlockPin pin(mFile, stack.back().block, mLeafTag);
  if (!pin) return Fail();
  uint32_t offset = stack.back().offset;
  if (pin.tag != mLeafTag || offset >= pin.used) return Fail();
  const uint8_t* record = pin.data + offset;
  if (id) *id = RecordId(record);
  if (live) *live = RecordIsLive(record);
  return KeyOf(pin.tag, record, RecordLength(record), key);
}

// Moves to the next record of a leaf (advance: past the current one
// first). kEnd once the stack has run off the end of the tree.
qndbTree::Move qndbTree::StepStack(Stack* stack, Walk* walk, bool advance,
                                   const std::string* bound) {
  if (!stack->empty() && !RootBelongs(walk)) return Move::kError;
  // Each round works on the top block. With used 40 and the cursor at 24 on a 16-byte record,
  // advancing gives 40, so the leaf is popped, the parent moves to its next index record, and that
  // child is pushed.
  for (;;) {
    if (stack->empty()) return Move::kEnd;
    qndbBlockCursor& top = stack->back();
    uint32_t child = 0;
    {
      BlockPin pin(mFile, top.block, mLeafTag);
      if (!pin) {
        Fail();
        return Move::kError;
      }
      // A cursor already at the end has no record to take a length from, so it stays put.
      if (advance && top.offset < pin.used) top.offset += RecordLength(pin.data + top.offset);
      // The move is made once; a child pushed below must be read from its starting position
      // without skipping a record.
      advance = false;
      if (top.offset >= pin.used) {
        if (pin.tag == mLeafTag && !NoteLeafEnd(walk, pin.data, pin.used)) return Move::kError;
        stack->pop_back();
        // The parent still stands on the index record of the child just finished. Without this
        // move the same child would be entered again.
        advance = true;
        continue;
      }
      if (pin.tag != QN_DB_TAG_INDEX) return Move::kOn;
      const uint8_t* index = pin.data + top.offset;
      uint32_t length = RecordLength(index);
      // The key follows the fixed part of an index record. A child is skipped only when that key
      // is greater than the bound; an equal key is still entered. This kEnd leaves the stack
      // filled, unlike running off the tree.
      if (bound && length >= QN_DB_INDEX_RECORD_LENGTH &&
          CompareKeys(index + QN_DB_INDEX_RECORD_LENGTH, length - QN_DB_INDEX_RECORD_LENGTH,
                      (const uint8_t*)bound->data(), (uint32_t)bound->size()) > 0)
        return Move::kEnd;
      child = IndexChild(index);
    }
    if (!Push(stack, walk, child)) return Move::kError;
  }
}

bool qndbTree::Step() {
  if (!Usable() || !EnsurePositioned()) return false;
  ReleaseCurrent();
  mPlace++;
  mPlaceSaved = false;
  mOnReached = false;
  // While mFresh is set, the record under the cursor has not been handed out yet, so the first
  // step takes it in place instead of passing over it.
  Move m = StepStack(&mStack, &mWalk, !mFresh);
  mFresh = false;
  if (m == Move::kOn) return true;
  // The end and an error look alike to the caller: false, with an empty stack.
  mStack.clear();
  return false;
}

bool qndbTree::Matches() {
  if (!Usable() || !EnsurePositioned() || mStack.empty()) return false;
  BlockPin pin(mFile, mStack.back().block, mLeafTag);
  if (!pin) return Fail();
  uint32_t offset = mStack.back().offset;
  if (pin.tag != mLeafTag || offset >= pin.used) return false;
  const uint8_t* record = pin.data + offset;
  if (!RecordIsLive(record)) return false;
  std::string key;
  // A live record is passed over only if both its id and its key are listed. With id 7 listed
  // under "b", record 7 under "a" can still match. The key is built only for a listed id.
  if (!mMovedAhead.empty()) {
    auto moved = mMovedAhead.equal_range(RecordId(record));
    if (moved.first != moved.second &&
        !KeyOf(pin.tag, record, RecordLength(record), &key))
      return false;
    for (auto it = moved.first; it != moved.second; ++it)
      if (it->second == key) return false;
  }
  if (!mHasFilter) return true;
  if (mFilter.kind != 0) return false;
  if (key.empty() && !KeyOf(pin.tag, record, RecordLength(record), &key)) return false;
  return KeyHasPrefix((const uint8_t*)key.data(), (uint32_t)key.size(),
                      (const uint8_t*)mFilter.key.data(), (uint32_t)mFilter.key.size());
}

bool qndbTree::StepMatching() {
  while (Step()) {
    if (Matches()) return mOnReached = true;
    // Matches() also gives false when a read fails, so mFailed is what keeps the walk from going
    // on after an error.
    if (mFailed) return false;
  }
  return false;
}

const uint8_t* qndbTree::StepMatchingRecord(uint32_t* length) {
  *length = 0;
  // Within the current leaf, with nothing but the status to match on: the
  // next live record of the pinned block, else the general walk.
  if (mFile && !mNeedsReseat && !mStack.empty() && !mHasFilter && mMovedAhead.empty()) {
    mFailed = false;
    ReleaseCurrent();
    mPlace++;
    mPlaceSaved = false;
    mOnReached = false;
    qndbBlockCursor& top = mStack.back();
    uint8_t* block = GetBlock(mFile, top.block);
    if (!block) {
      Fail();
      mStack.clear();
      return nullptr;
    }
    if (BlockTag(block) == mLeafTag) {
      const uint8_t* data = BlockData(block);
      uint32_t used = BlockUsed(block);
      uint32_t offset = top.offset;
      // With 16-byte records at 0, 16 and 32, the cursor on 0 and only the last one live, the
      // offset goes to 16, then 32, and that record is returned.
      if (!mFresh && offset < used) offset += RecordLength(data + offset);
      while (offset < used && !RecordIsLive(data + offset)) offset += RecordLength(data + offset);
      mFresh = false;
      if (offset < used) {
        top.offset = offset;
        mOnReached = true;
        // The pin passes to mPinned, so the returned pointer holds until ReleaseCurrent() runs,
        // which the next step does first.
        mPinned = block;
        *length = RecordLength(data + offset);
        return data + offset;
      }
      // From here Step() finds nothing to skip, reports the leaf's end through NoteLeafEnd and
      // pops it, work this short path does not do itself.
      top.offset = used;  // the next step leaves the leaf
    }
    ReleaseBlock(mFile, block);
  }
  if (!StepMatching()) return nullptr;
  return CurrentRecord(length);
}

bool qndbTree::HasRecord() {
  if (!Usable() || !EnsurePositioned()) return false;
  bool has;
  uint32_t tag = 0;
  return TopRecord(mStack, &has, &tag) && has && tag == mLeafTag;
}

const uint8_t* qndbTree::CurrentRecord(uint32_t* length) {
  if (length) *length = 0;
  ReleaseCurrent();
  // HasRecord's checks on the one pin that is kept (a scan asks for every
  // row's record).
  if (!Usable() || !EnsurePositioned() || mStack.empty()) return nullptr;
  uint8_t* block = GetBlock(mFile, mStack.back().block);
  if (!block) {
    Fail();
    return nullptr;
  }
  uint32_t tag = BlockTag(block);
  if (tag != QN_DB_TAG_INDEX && tag != mLeafTag) {
    Damaged(mFile, "a tree holds a block of another kind");
    ReleaseBlock(mFile, block);
    Fail();
    return nullptr;
  }
  // Standing on no leaf record gives null without Fail(), unlike the foreign block above.
  if (tag != mLeafTag || mStack.back().offset >= BlockUsed(block)) {
    ReleaseBlock(mFile, block);
    return nullptr;
  }
  mPinned = block;
  const uint8_t* record = BlockData(block) + mStack.back().offset;
  if (length) *length = RecordLength(record);
  return record;
}

void qndbTree::ReleaseCurrent() {
  if (mPinned && mFile) ReleaseBlock(mFile, mPinned);
  mPinned = nullptr;
}

// Needs the pin kept by CurrentRecord or StepMatchingRecord, so a changed record must be marked
// before the next step drops it.
bool qndbTree::DirtyCurrent() { return mPinned && mFile && MarkDirty(mPinned, mFile); }

bool qndbTree::CurrentKey(std::string* key) {
  if (!Usable() || !EnsurePositioned()) return false;
  // The key is read through a separate pin, leaving mPinned to the record in hand.
  return LeafRecordKey(mStack, key, nullptr, nullptr);
}
