// Trees: positions, seeking and stepping, and finding the place again
// after records moved.
#include "database/store/Tree.h"

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/TreePin.h"

using namespace qndb;

qndbTree::qndbTree(qndbFile* file, qndbTree* parent, const qndbKeyFilter* filter,
                   const uint8_t* keyColumns, uint32_t keyCount)
    : mFile(file), mParent(parent), mLeafTag(parent ? QN_DB_TAG_ROWS : QN_DB_TAG_DIRECTORY) {
  if (keyColumns && keyCount) mKeyColumns.assign((const char*)keyColumns, keyCount);
  if (filter) {
    mHasFilter = true;
    mFilter = *filter;
  }
  if (!mFile) return;
  RegisterTree(mFile, this);
  if (!Reset(&mStack, &mWalk)) mStack.clear();
}

qndbTree::~qndbTree() {
  ReleaseCurrent();
  if (mFile) UnregisterTree(mFile, this);
  delete mParent;
}

void qndbTree::Detach() {
  ReleaseCurrent();
  mFile = nullptr;
  mStack.clear();
  mNeedsReseat = false;
}

bool qndbTree::Fail() {
  mFailed = true;
  return false;
}

bool qndbTree::Usable() {
  mFailed = false;
  if (mFile) return true;
  mFailed = true;
  return false;
}

bool qndbTree::KeyOf(uint32_t tag, const uint8_t* record, uint32_t length, std::string* key) {
  if (RecordKey(tag, record, length, (const uint8_t*)mKeyColumns.data(),
                (uint32_t)mKeyColumns.size(), key))
    return true;
  Damaged(mFile, "a record's key cannot be read");
  return Fail();
}

bool qndbTree::RootBlock(uint32_t* root) {
  if (!mParent) {
    *root = mFile->directoryRoot;
  } else {
    uint32_t length = 0;
    const uint8_t* record = mParent->CurrentRecord(&length);
    if (!record) {
      if (!mParent->Failed()) Damaged(mFile, "a table has no directory record");
      return Fail();
    }
    *root = DirectoryRoot(record);
    mParent->ReleaseCurrent();
  }
  if (*root >= mFile->blockCount) {
    Damaged(mFile, "a tree's root does not exist");
    return Fail();
  }
  return true;
}

bool qndbTree::Reset(Stack* stack, Walk* walk) {
  stack->clear();
  uint32_t root;
  if (!RootBlock(&root)) return false;
  stack->push_back({root, 0});
  walk->visited.clear();
  walk->visited.insert(root);
  return true;
}

bool qndbTree::Push(Stack* stack, Walk* walk, uint32_t block) {
  if (block >= mFile->blockCount) {
    Damaged(mFile, "an index names a block that does not exist");
    return Fail();
  }
  // A walk enters each block of a tree once: a block met again is one that
  // an index leads back to, or that two index records share.
  if (!walk->visited.insert(block).second) {
    Damaged(mFile, "an index names a block twice");
    return Fail();
  }
  stack->push_back({block, 0});
  return true;
}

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
qndbTree::Move qndbTree::StepStack(Stack* stack, Walk* walk, bool advance) {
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
      if (advance && top.offset < pin.used) top.offset += RecordLength(pin.data + top.offset);
      advance = false;
      if (top.offset >= pin.used) {
        stack->pop_back();
        advance = true;
        continue;
      }
      if (pin.tag != QN_DB_TAG_INDEX) return Move::kOn;
      child = IndexChild(pin.data + top.offset);
    }
    if (!Push(stack, walk, child)) return Move::kError;
  }
}

// A leaf's live records of a table with key columns are in key order (a
// deleted one may stand out of it: an insert takes its place among the
// live ones): the first live
// record whose key is not smaller than the key is found by halving, from
// the offsets of the live records, reading a few keys instead of each one
// before it. *at: the block's used length when there is none.
bool qndbTree::LeafLowerBound(const uint8_t* data, uint32_t used, uint32_t tag,
                              const std::string& key, uint32_t* at, bool* equal) {
  // Each record's length read in place, the offsets written to a buffer
  // kept from the last call: this walk passes every record of the leaf.
  static_assert(offsetof(DatabaseRecordHead, length) == 0, "a record starts with its length");
  if (key.empty()) {  // every key starts with it: the first live record
    uint32_t offset = 0;
    for (; offset < used && !RecordIsLive(data + offset); offset += RecordLength(data + offset))
      if (RecordLength(data + offset) < QN_DB_ROW_RECORD_LENGTH) {
        Damaged(mFile, "a record is shorter than its head");
        return Fail();
      }
    *at = offset < used ? offset : used;
    *equal = false;
    return true;
  }
  size_t room = used / QN_DB_ROW_RECORD_LENGTH + 1;
  if (mLiveOffsets.size() < room) mLiveOffsets.resize(room);
  uint32_t* live = mLiveOffsets.data();
  size_t count = 0;
  for (uint32_t offset = 0, length; offset < used; offset += length) {
    length = (uint32_t)data[offset] << 8 | data[offset + 1];
    if (length < QN_DB_ROW_RECORD_LENGTH || count == room) {
      Damaged(mFile, "a record is shorter than its head");
      return Fail();
    }
    if (RecordIsLive(data + offset)) live[count++] = offset;
  }
  size_t low = 0, high = count;
  bool same = false;  // the record at high has the key
  std::string recordKey;
  while (low < high) {
    size_t middle = low + (high - low) / 2;
    const uint8_t* record = data + live[middle];
    if (!KeyOf(tag, record, RecordLength(record), &recordKey)) return false;
    int c = CompareKeys(key, recordKey);
    if (c <= 0) {
      high = middle;
      same = c == 0;
    } else {
      low = middle + 1;
    }
  }
  *at = high < count ? live[high] : used;
  *equal = high < count && same;
  return true;
}

bool qndbTree::SeekStack(Stack* stack, Walk* walk, const std::string& key, bool anyStatus,
                         bool* stopped, bool* equal) {
  *stopped = *equal = false;
  if (!Reset(stack, walk)) return false;
  std::string recordKey;
  for (;;) {
    uint32_t child;
    {
      BlockPin pin(mFile, stack->back().block, mLeafTag);
      if (!pin) return Fail();
      bool index = pin.tag == QN_DB_TAG_INDEX;
      // Rows of a tree without key columns that an update replaced stay by
      // their old place under a new record id: their leaves are not in key
      // order, and only the walk below finds what it always found.
      if (!index && !anyStatus && !mKeyColumns.empty() && mLeafTag == QN_DB_TAG_ROWS) {
        uint32_t at;
        if (!LeafLowerBound(pin.data, pin.used, pin.tag, key, &at, equal)) return false;
        stack->back().offset = at;
        *stopped = at < pin.used;
        return true;
      }
      int64_t lastSmaller = -1, stop = -1, last = -1;
      bool same = false;
      for (uint32_t at = 0; at < pin.used; at += RecordLength(pin.data + at)) {
        const uint8_t* record = pin.data + at;
        last = at;
        // Index records count whatever their status: the rows of the block
        // they name are reachable only through them.
        if (!index && !anyStatus && !RecordIsLive(record)) continue;
        if (!KeyOf(pin.tag, record, RecordLength(record), &recordKey)) return false;
        int c = CompareKeys(key, recordKey);
        if (c <= 0) {
          stop = at;
          same = c == 0;
          break;
        }
        lastSmaller = at;
      }
      if (!index) {
        stack->back().offset = stop >= 0 ? (uint32_t)stop : pin.used;
        *stopped = stop >= 0;
        *equal = same;  // only a leaf's records count
        return true;
      }
      if (last < 0) {
        Damaged(mFile, "an index block is empty");
        return Fail();
      }
      stack->back().offset = (uint32_t)(lastSmaller >= 0 ? lastSmaller : stop >= 0 ? stop : last);
      child = IndexChild(pin.data + stack->back().offset);
    }
    if (!Push(stack, walk, child)) return false;
  }
}

// Whether the first live record at or after the stack's place has the
// key (the place is left as it is).
bool qndbTree::NextLiveKeyEquals(const Stack& stack, const Walk& walk, const std::string& key,
                                 bool* equal) {
  Stack copy = stack;
  Walk w = walk;
  *equal = false;
  for (Move m = StepStack(&copy, &w, false);; m = StepStack(&copy, &w, true)) {
    if (m == Move::kEnd) return true;
    if (m == Move::kError) return Fail();
    std::string k;
    bool live;
    if (!LeafRecordKey(copy, &k, nullptr, &live)) return false;
    if (live) {
      *equal = k == key;
      return true;
    }
  }
}

bool qndbTree::Seek(const std::string& key, bool* duplicate) {
  if (duplicate) *duplicate = false;
  if (!Usable()) return false;
  ReleaseCurrent();
  mNeedsReseat = false;
  mFresh = true;
  bool stopped, equal;
  if (!SeekStack(&mStack, &mWalk, key, false, &stopped, &equal)) {
    mStack.clear();
    return false;
  }
  // Records of the key may start the next leaf.
  if (!stopped && !NextLiveKeyEquals(mStack, mWalk, key, &equal)) return false;
  mAtSeekPoint = true;
  mSeekKey = key;
  if (duplicate) *duplicate = equal;
  return true;
}

bool qndbTree::Step() {
  if (!Usable() || !EnsurePositioned()) return false;
  ReleaseCurrent();
  mAtSeekPoint = false;
  Move m = StepStack(&mStack, &mWalk, !mFresh);
  mFresh = false;
  if (m == Move::kOn) return true;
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
  if (!mMovedAhead.empty() && mMovedAhead.count(RecordId(record))) return false;
  if (!mHasFilter) return true;
  if (mFilter.kind != 0) return false;
  std::string key;
  if (!KeyOf(pin.tag, record, RecordLength(record), &key)) return false;
  return KeyHasPrefix((const uint8_t*)key.data(), (uint32_t)key.size(),
                      (const uint8_t*)mFilter.key.data(), (uint32_t)mFilter.key.size());
}

bool qndbTree::StepMatching() {
  while (Step()) {
    if (Matches()) return true;
    if (mFailed) return false;
  }
  return false;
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
  if (!HasRecord()) return nullptr;
  uint8_t* block = GetBlock(mFile, mStack.back().block);
  if (!block) {
    Fail();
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

bool qndbTree::DirtyCurrent() { return mPinned && mFile && MarkDirty(mPinned, mFile); }

bool qndbTree::CurrentKey(std::string* key) {
  if (!Usable() || !EnsurePositioned()) return false;
  return LeafRecordKey(mStack, key, nullptr, nullptr);
}

void qndbTree::SavePosition() {
  if (!mFile || mNeedsReseat) return;
  mNeedsReseat = true;
  if (mAtSeekPoint) {
    mSavedKind = Saved::kAtSeek;
    mSavedKey = mSeekKey;
    return;
  }
  if (mStack.empty()) {
    mSavedKind = Saved::kExhausted;
    return;
  }
  if (mFresh && mStack.size() == 1 && mStack[0].offset == 0) {
    mSavedKind = Saved::kInitial;
    return;
  }
  // On a record, or at the end of a leaf: just before the next record.
  Stack copy = mStack;
  Walk walk = mWalk;
  bool fresh = mFresh;
  bool has;
  uint32_t tag = 0;
  if (!TopRecord(copy, &has, &tag)) {
    mSavedKind = Saved::kExhausted;
    return;
  }
  if (!has || tag != mLeafTag) {
    fresh = true;
    Move m = StepStack(&copy, &walk, false);
    if (m != Move::kOn) {
      mSavedKind = Saved::kExhausted;
      return;
    }
  }
  mSavedKind = LeafRecordKey(copy, &mSavedKey, &mSavedId, nullptr) ? Saved::kOnRecord
                                                                   : Saved::kExhausted;
  mSavedFresh = fresh;
}

bool qndbTree::EnsurePositioned() {
  if (!mFile) return false;
  return !mNeedsReseat || Reseat();
}

bool qndbTree::Reseat() {
  mNeedsReseat = false;
  mAtSeekPoint = false;
  switch (mSavedKind) {
    case Saved::kInitial:
      mFresh = true;
      if (Reset(&mStack, &mWalk)) return true;
      mStack.clear();
      return false;
    case Saved::kExhausted: mStack.clear(); return true;
    case Saved::kAtSeek: {
      std::string key = mSavedKey;
      bool failedBefore = mFailed;
      bool ok = Seek(key, nullptr);
      mFailed = mFailed || failedBefore;
      return ok;
    }
    case Saved::kOnRecord: break;
  }
  bool stopped, equal;
  if (!SeekStack(&mStack, &mWalk, mSavedKey, true, &stopped, &equal)) {
    mStack.clear();
    return false;
  }
  std::string key;
  uint32_t id;
  for (Move m = StepStack(&mStack, &mWalk, false);; m = StepStack(&mStack, &mWalk, true)) {
    if (m == Move::kEnd) return true;
    if (m == Move::kError || !LeafRecordKey(mStack, &key, &id, nullptr)) {
      mStack.clear();
      return false;
    }
    if (key != mSavedKey) {
      mFresh = true;  // the record is gone: its successor comes next
      return true;
    }
    if (id == mSavedId) {
      mFresh = mSavedFresh;
      return true;
    }
  }
}
