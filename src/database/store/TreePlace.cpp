// A tree's place kept by key while records move, and found again.
#include "database/store/Tree.h"

#include <algorithm>
#include <string>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/TreePin.h"

using namespace qndb;

// A walk's place is kept by key, never as the record it would meet next:
// rows may come and go ahead of it before it moves on (rows added, rows
// removed, rows a rollback or a statement's undo puts back), and the next
// step must meet the rows that stand ahead of it then. A tree on a record
// it stopped at has passed that record's key, whatever became of the
// record since; one before a record (a seek's place) has passed nothing
// from its key on.
void qndbTree::SavePosition() {
  mPlace++;
  mPathKept = false;
  if (!mFile || mNeedsReseat) return;
  mNeedsReseat = true;
  // Where the last seek or reseat put it, and it has not moved since.
  if (mPlaceSaved) return;
  if (mStack.empty()) {
    mSavedKind = Saved::kExhausted;
    return;
  }
  if (mFresh && mStack.size() == 1 && mStack[0].offset == 0) {
    mSavedKind = Saved::kInitial;
    return;
  }
  bool has;
  uint32_t tag = 0;
  if (!TopRecord(mStack, &has, &tag)) {
    mSavedKind = Saved::kExhausted;
    return;
  }
  if (!mFresh && mOnReached && has && tag == mLeafTag) {
    // Its key is read whatever the record's status: one deleted since
    // keeps its bytes where it stood.
    if (!LeafRecordKey(mStack, &mSavedKey, nullptr, nullptr)) {
      mSavedKind = Saved::kExhausted;
      return;
    }
    mSavedKind = Saved::kOnRecord;
    mSavedFresh = false;
    return;
  }
  // Before the record at its place, or on one a bare Step gave (a deleted
  // record may stand before live ones of smaller keys: an insertion goes
  // before the first live key not smaller than its own, after any deleted
  // ones): just before the next live record, which a step would meet next.
  Stack copy = mStack;
  Walk walk = mWalk;
  bool advance = false;
  for (;;) {
    Move m = StepStack(&copy, &walk, advance);
    bool live = false;
    if (m != Move::kOn || !LeafRecordKey(copy, &mSavedKey, nullptr, &live)) {
      mSavedKind = Saved::kExhausted;
      return;
    }
    if (live) break;
    advance = true;
  }
  mSavedKind = Saved::kOnRecord;
  mSavedFresh = true;
}

bool qndbTree::CurrentGone() {
  if (!Usable() || !EnsurePositioned()) return false;
  return mGonePlace == mPlace;
}

bool qndbTree::OnLiveRecord() {
  if (!Usable() || !EnsurePositioned() || mFresh || mStack.empty()) return false;
  BlockPin pin(mFile, mStack.back().block, mLeafTag);
  if (!pin) return Fail();
  return pin.LiveRecordAt(mLeafTag, mStack.back().offset);
}

const uint8_t* qndbTree::CurrentLiveRecord(uint32_t* length) {
  // Found again first: a tree whose record went stands before the next.
  if (!Usable() || !EnsurePositioned() || mFresh) {
    ReleaseCurrent();
    if (length) *length = 0;
    return nullptr;
  }
  // A record CurrentRecord gives stands in a leaf of this tree, inside
  // its used part: what is left of OnLiveRecord's test is its status.
  const uint8_t* record = CurrentRecord(length);
  if (record && !RecordIsLive(record)) {
    ReleaseCurrent();
    if (length) *length = 0;
    return nullptr;
  }
  return record;
}

bool qndbTree::Reseat() {
  mNeedsReseat = false;
  mPlaceSaved = false;
  mOnReached = false;
  switch (mSavedKind) {
    case Saved::kInitial:
      mFresh = true;
      if (Reset(&mStack, &mWalk)) return true;
      mStack.clear();
      return false;
    case Saved::kExhausted:
      mStack.clear();
      return true;
    case Saved::kAtSeek: {
      std::string key = mSavedKey;
      bool failedBefore = mFailed;
      bool ok = Seek(key, nullptr);
      mFailed = mFailed || failedBefore;
      return ok;
    }
    case Saved::kOnRecord: break;
  }
  // Live records stand in key order: a seek among them finds the first
  // at or above the saved key. A live record of that key is the one the
  // tree stood on (live keys are unique: one an update replaced, or one a
  // rollback put back, is the same row); without one, the tree that stood
  // on it stands before the next, and its record is gone.
  bool stopped, equal;
  if (!SeekStack(&mStack, &mWalk, mSavedKey, false, &stopped, &equal)) {
    mStack.clear();
    return false;
  }
  // Past the leaf's live records: the first live record after them, which
  // may be of the key. Past the last of the tree, the tree stays at the
  // end of its last leaf, where rows added later are met.
  if (!stopped) {
    Stack end = mStack;
    Walk walk = mWalk;
    for (bool advance = false;; advance = true) {
      Move m = StepStack(&mStack, &mWalk, advance);
      bool live = false;
      if (m == Move::kEnd) {
        mStack = end;
        mWalk = walk;
        break;
      }
      if (m == Move::kError || !LeafRecordKey(mStack, &mKeyScratch, nullptr, &live)) {
        mStack.clear();
        return false;
      }
      if (live) {
        equal = mKeyScratch == mSavedKey;
        break;
      }
    }
  }
  mFresh = !equal || mSavedFresh;
  if (!equal && !mSavedFresh) mGonePlace = mPlace;
  mOnReached = equal && !mSavedFresh;
  mPlaceSaved = true;
  return true;
}
