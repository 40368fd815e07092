// Trees: positions, seeking and stepping, and finding the place again
// after records moved.
#include "database/store/Tree.h"

#include <algorithm>
#include <atomic>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/TreePin.h"

using namespace qndb;

namespace {

// The trees open on one file: the tree layer's own list, which the file
// knows as what holds places in its blocks.
class OpenTrees : public qndbPlaceHolders {
 public:
  std::vector<qndbTree*> trees;
  bool Any() const override { return !trees.empty(); }
  void RecordsMove() override {
    for (qndbTree* tree : trees) tree->SavePosition();
  }
  void FileCloses() override {
    for (qndbTree* tree : trees) tree->Detach();
    trees.clear();
  }
};

std::atomic<uint32_t> gTreesMade{0};

OpenTrees* TreesOf(qndbFile* file) {
  if (!file->places) file->places = new OpenTrees;
  return static_cast<OpenTrees*>(file->places);
}

}  // namespace

void qndb::NoteLayoutChange(qndbFile* file, qndbTree* except) {
  for (qndbTree* tree : TreesOf(file)->trees)
    if (tree != except) tree->SavePosition();
}

qndbTree::qndbTree(qndbFile* file, qndbTree* parent, const qndbKeyFilter* filter,
                   const uint8_t* keyColumns, uint32_t keyCount)
    : mFile(file), mParent(parent), mLeafTag(parent ? QN_DB_TAG_ROWS : QN_DB_TAG_DIRECTORY),
      mPlace((uint64_t)(gTreesMade.fetch_add(1) + 1) << 32) {
  if (keyColumns && keyCount) mKeyColumns.assign((const char*)keyColumns, keyCount);
  if (filter) {
    mHasFilter = true;
    mFilter = *filter;
  }
  if (!mFile) return;
  TreesOf(mFile)->trees.push_back(this);
  if (!Reset(&mStack, &mWalk)) mStack.clear();
}

qndbTree::~qndbTree() {
  ReleaseCurrent();
  if (mFile) {
    std::vector<qndbTree*>& open = TreesOf(mFile)->trees;
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
  }
  delete mParent;
}

void qndbTree::Detach() {
  ReleaseCurrent();
  mPathKept = false;
  mPlace++;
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

// The leftmost block of each level, from the root down by the first index
// record of each: each owns itself (the root, the tree's first leaf, and
// every root a split replaced, which stays the leftmost of its level), and
// every other block of its level, split off from it or from one split off
// it, names it. A root index starts with the record of the empty key, which
// leads to the tree's first blocks; an index block from further right does
// not.
bool qndbTree::FindLevelOwners(uint32_t root) {
  mOwnersRoot = kOwnerUnknown;
  mLevelOwners.clear();
  bool fits = true;
  for (uint32_t n = root; fits;) {
    uint8_t* at = GetBlock(mFile, n);
    if (!at) return Fail();
    uint32_t tag = BlockTag(at), used = BlockUsed(at), owner = BlockOwner(at);
    bool emptyFirst = used > 0 && RecordLength(BlockData(at)) == QN_DB_INDEX_RECORD_LENGTH;
    uint32_t child = tag == QN_DB_TAG_INDEX && used > 0 ? IndexChild(BlockData(at)) : 0;
    ReleaseBlock(mFile, at);
    mLevelOwners.push_back(n);
    fits = owner == n;
    if (tag == mLeafTag) break;
    fits = fits && tag == QN_DB_TAG_INDEX && child < mFile->blockCount &&
           mLevelOwners.size() < 64 && (n != root || emptyFirst);
    n = child;
  }
  if (!fits) {
    mLevelOwners.clear();
    Damaged(mFile, "a tree holds a block of another tree");
    return Fail();
  }
  mOwnersRoot = root;
  return true;
}

bool qndbTree::Belongs(uint32_t root, uint32_t block, uint32_t depth) {
  if (root != mOwnersRoot && !FindLevelOwners(root)) return false;
  uint8_t* b = GetBlock(mFile, block);
  if (!b) return Fail();
  bool belongs = PinnedBelongs(root, b, depth);
  ReleaseBlock(mFile, b);
  return belongs;
}

bool qndbTree::PinnedBelongs(uint32_t root, const uint8_t* b, uint32_t depth) {
  if (root != mOwnersRoot && !FindLevelOwners(root)) return false;
  uint32_t tag = BlockTag(b), owner = BlockOwner(b);
  // A block at its level's depth, of its level's kind, naming its level's
  // first block: a block of another tree, or of another level of this one,
  // copied or moved here does not pass.
  size_t levels = mLevelOwners.size();
  if (depth < levels && owner == mLevelOwners[depth] &&
      tag == (depth + 1 == levels ? mLeafTag : (uint32_t)QN_DB_TAG_INDEX))
    return true;
  Damaged(mFile, "a tree holds a block of another tree");
  return Fail();
}

bool qndbTree::Reset(Stack* stack, Walk* walk, uint32_t root) {
  stack->clear();
  if (root == kOwnerUnknown && !RootBlock(&root)) return false;
  stack->push_back({root, 0});
  walk->Clear();
  walk->Enter(root);
  walk->root = root;
  return true;
}

bool qndbTree::RootBelongs(Walk* walk) {
  if (walk->rootChecked) return true;
  walk->rootChecked = true;
  return Belongs(walk->root, walk->root, 0);
}

bool qndbTree::Push(Stack* stack, Walk* walk, uint32_t block, bool owner) {
  if (block >= mFile->blockCount) {
    Damaged(mFile, "an index names a block that does not exist");
    return Fail();
  }
  // A walk enters each block of a tree once: a block met again is one that
  // an index leads back to, or that two index records share.
  if (!walk->Enter(block)) {
    Damaged(mFile, "an index names a block twice");
    return Fail();
  }
  if ((owner && !Belongs(stack->front().block, block, (uint32_t)stack->size())) ||
      !FollowsLastLeaf(*walk, block))
    return false;
  stack->push_back({block, 0});
  return true;
}

// The live records of a tree stand in key order from leaf to leaf (within
// a leaf, a deleted record may stand out of it: an insertion goes after
// deleted records of larger keys). A leaf copied or moved over another of
// the same tree keeps its owner and tag but not that order: its rows do
// not follow the leaf before it. A walk remembers the last live key of the
// leaf it leaves, and the next leaf it enters must not start below it.
bool qndbTree::FollowsLastLeaf(const Walk& walk, uint32_t block) {
  if (!walk.hasLastKey) return true;
  BlockPin pin(mFile, block, mLeafTag);
  if (!pin) return Fail();
  if (pin.tag != mLeafTag) return true;
  for (uint32_t at = 0; at < pin.used; at += RecordLength(pin.data + at)) {
    if (!RecordIsLive(pin.data + at)) continue;
    if (!KeyOf(pin.tag, pin.data + at, RecordLength(pin.data + at), &mKeyScratch)) return false;
    if (CompareKeys(mKeyScratch, walk.lastKey) >= 0) return true;
    Damaged(mFile, "a block stands out of its tree's key order");
    return Fail();
  }
  return true;
}

bool qndbTree::NoteLeafEnd(Walk* walk, const uint8_t* data, uint32_t used) {
  int64_t last = -1;
  for (uint32_t at = 0; at < used; at += RecordLength(data + at))
    if (RecordIsLive(data + at)) last = at;
  if (last < 0) return true;  // the leaf before it still bounds the next
  if (!KeyOf(mLeafTag, data + last, RecordLength(data + last), &walk->lastKey)) return false;
  walk->hasLastKey = true;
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
qndbTree::Move qndbTree::StepStack(Stack* stack, Walk* walk, bool advance,
                                   const std::string* bound) {
  if (!stack->empty() && !RootBelongs(walk)) return Move::kError;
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
        if (pin.tag == mLeafTag && !NoteLeafEnd(walk, pin.data, pin.used)) return Move::kError;
        stack->pop_back();
        advance = true;
        continue;
      }
      if (pin.tag != QN_DB_TAG_INDEX) return Move::kOn;
      const uint8_t* index = pin.data + top.offset;
      uint32_t length = RecordLength(index);
      if (bound && length >= QN_DB_INDEX_RECORD_LENGTH &&
          CompareKeys(index + QN_DB_INDEX_RECORD_LENGTH, length - QN_DB_INDEX_RECORD_LENGTH,
                      (const uint8_t*)bound->data(), (uint32_t)bound->size()) > 0)
        return Move::kEnd;
      child = IndexChild(index);
    }
    if (!Push(stack, walk, child)) return Move::kError;
  }
}

namespace {

// A key's first 8 bytes as a big-endian number, zeros after a shorter key:
// keys compare as their heads do, or when those are equal and both are no
// longer than 8 bytes, as their lengths do.
uint64_t KeyHead(const uint8_t* key, uint32_t n) {
  uint64_t head = 0;
  for (uint32_t i = 0; i < 8; i++) head = head << 8 | (i < n ? key[i] : 0);
  return head;
}

// a == b for the few bytes of a tree's key columns, compared in place: a
// call to the library's memcmp costs more than they do, once a block.
bool SameShortText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

qndbTree::SeekKey qndbTree::SeekKeyOf(const std::string& key) {
  return {(const uint8_t*)key.data(), (uint32_t)key.size(),
          KeyHead((const uint8_t*)key.data(), (uint32_t)key.size())};
}

bool qndbTree::SeekStack(Stack* stack, Walk* walk, const std::string& key, bool anyStatus,
                         bool* stopped, bool* equal, uint32_t root) {
  *stopped = *equal = false;
  if (!Reset(stack, walk, root)) return false;
  // What a search of each block on the way down compares, made once.
  const SeekKey sought = SeekKeyOf(key);
  for (;;) {
    uint32_t child;
    {
      // Each block on the way down is pinned once: checked to belong to
      // the tree at its depth (the root as the walk's first read), then
      // searched.
      BlockPin pin(mFile, stack->back().block);
      if (!pin) return Fail();
      if (!PinnedBelongs(walk->root, pin.block, (uint32_t)stack->size() - 1)) return false;
      walk->rootChecked = true;
      if (!pin.OfTree(mLeafTag)) return Fail();
      bool index = pin.tag == QN_DB_TAG_INDEX;
      if (index && pin.used == 0) {
        Damaged(mFile, "an index block is empty");
        return Fail();
      }
      // A leaf's live records are searched by halves only in a tree with
      // key columns, or the directory (keyed by name, every name once: a
      // statement seeks its table there, and a directory of many tables
      // must not cost more a statement). A table without them, keyed by
      // record id, has its leaves compared record by record: the same place
      // while its live rows stand in key order, and still a defined one in
      // a file where an update put rows at the place of a zero id, out of
      // that order.
      bool halves = !mKeyColumns.empty() || mLeafTag == QN_DB_TAG_DIRECTORY;
      if (index || (!anyStatus && halves)) {
        // Index records count whatever their status: the rows of the block
        // they name are reachable only through them.
        uint32_t place;
        int64_t before;
        bool same;
        if (!SeekInBlock(pin.block, pin.used, pin.tag, !index, sought, &place, &before, &same))
          return false;
        if (!index) {
          stack->back().offset = place;
          *stopped = place < pin.used;
          *equal = same;
          return true;
        }
        // The child before the first key not smaller: rows of an equal key
        // may end the block before it.
        stack->back().offset = before >= 0 ? (uint32_t)before : place;
        child = IndexChild(pin.data + stack->back().offset);
      } else {
        // A leaf with its deleted records too (finding a saved place again),
        // or of a table without key columns: records may stand out of key
        // order, so each that counts is compared in turn.
        int64_t stop = -1;
        bool same = false;
        // A row's key in a table without key columns is its record id's
        // bytes from the last: a key of 4 bytes compares as a number.
        bool ids = mKeyColumns.empty() && pin.tag == QN_DB_TAG_ROWS && key.size() == 4;
        uint32_t wanted = ids ? Load32((const uint8_t*)key.data()) : 0;
        for (uint32_t at = 0; at < pin.used; at += RecordLength(pin.data + at)) {
          const uint8_t* record = pin.data + at;
          if (!anyStatus && !RecordIsLive(record)) continue;
          int c;
          if (ids && RecordLength(record) >= QN_DB_ROW_RECORD_LENGTH) {
            const uint8_t* id = record + offsetof(DatabaseRowRecord, recordId);
            uint32_t have = (uint32_t)id[0] | (uint32_t)id[1] << 8 | (uint32_t)id[2] << 16 |
                            (uint32_t)id[3] << 24;
            c = wanted < have ? -1 : wanted > have ? 1 : 0;
          } else if (!CompareKeyWithRecord((const uint8_t*)key.data(), (uint32_t)key.size(),
                                           pin.tag, record, RecordLength(record),
                                           (const uint8_t*)mKeyColumns.data(),
                                           (uint32_t)mKeyColumns.size(), &c)) {
            Damaged(mFile, "a record's key cannot be read");
            return Fail();
          }
          if (c <= 0) {
            stop = at;
            same = c == 0;
            break;
          }
        }
        stack->back().offset = stop >= 0 ? (uint32_t)stop : pin.used;
        *stopped = stop >= 0;
        *equal = same;
        return true;
      }
    }
    if (!Push(stack, walk, child, false)) return false;
  }
}

// A leaf's live records stand in key order (every insertion goes before
// the first live record of a key not smaller than its own), while deleted
// ones keep the place they had; an index's records stand in the order of
// their keys, whatever their status. So the records that count are
// gathered and searched by halves for the first whose key is not smaller
// than the key: *place is its offset (used when there is none), *before
// the offset of the counted record before it (-1 for none), *equal whether
// its key is equal. A clean block keeps what was gathered for the next
// seek (a join seeks the same few blocks once for each outer row).
bool qndbTree::SeekInBlock(uint8_t* block, uint32_t used, uint32_t tag, bool liveOnly,
                           const SeekKey& key, uint32_t* place, int64_t* before,
                           bool* equal, bool endsFirst) {
  const uint8_t* data = BlockData(block);
  qndbRecordTracking* entry = EntryOf(block);
  uint16_t gathered[QN_DB_BLOCK_DATA_LENGTH / QN_DB_INDEX_RECORD_LENGTH + 1];
  const uint16_t* counted = gathered;
  uint32_t count = 0;
  if (entry->seekOffsetsKept && !entry->dirty && entry->seekLiveOnly == liveOnly) {
    counted = entry->seekOffsets.data();
    count = (uint32_t)entry->seekOffsets.size();
  } else {
    for (uint32_t at = 0; at < used;) {
      uint32_t length = RecordLength(data + at);
      if (length == 0 || count == sizeof gathered / sizeof gathered[0]) {
        Damaged(mFile, "a block's records do not fill it");
        return Fail();
      }
      if (!liveOnly || RecordIsLive(data + at)) gathered[count++] = (uint16_t)at;
      at += length;
    }
    if (!entry->dirty) {
      entry->seekOffsets.assign(gathered, gathered + count);
      entry->seekLiveOnly = liveOnly;
      entry->seekOffsetsKept = true;
      entry->seekKeyHeads.assign(count, 0);
      entry->seekKeyLengths.assign(count, qndbRecordTracking::kSeekKeyUnread);
      entry->seekKeyColumns = mKeyColumns;
      counted = entry->seekOffsets.data();
    }
  }
  const uint8_t* k = key.bytes;
  uint32_t n = key.size;
  // A key compares with the kept heads of the records' keys (their first
  // 8 bytes, zeros after a shorter key) as one number: heads that differ
  // order the keys as their bytes do; equal heads of keys of up to 8 bytes
  // leave the lengths to decide, of longer ones the whole keys.
  bool heads = counted != gathered && SameShortText(entry->seekKeyColumns, mKeyColumns);
  uint64_t head = key.head;
  // The key against the counted record i: false when its key cannot be read.
  auto compare = [&](uint32_t i, int* c) {
    const uint8_t* record = data + counted[i];
    uint8_t* length = heads ? &entry->seekKeyLengths[i] : nullptr;
    if (length && *length == qndbRecordTracking::kSeekKeyUnread) {
      if (!KeyOf(tag, record, RecordLength(record), &mKeyScratch)) return false;
      uint32_t m = (uint32_t)mKeyScratch.size();
      *length = m <= 8 ? (uint8_t)m : (uint8_t)qndbRecordTracking::kSeekKeyLong;
      entry->seekKeyHeads[i] = KeyHead((const uint8_t*)mKeyScratch.data(), m);
    }
    uint64_t other = length ? entry->seekKeyHeads[i] : 0;
    if (length && head != other) {
      *c = head < other ? -1 : 1;
    } else if (length && n <= 8 && *length != qndbRecordTracking::kSeekKeyLong) {
      *c = n == *length ? 0 : n < *length ? -1 : 1;
    } else if (!CompareKeyWithRecord(k, n, tag, record, RecordLength(record),
                                     (const uint8_t*)mKeyColumns.data(),
                                     (uint32_t)mKeyColumns.size(), c)) {
      Damaged(mFile, "a record's key cannot be read");
      return Fail();
    }
    return true;
  };
  uint32_t low = 0, high = count;
  int atHigh = 1;
  // The ends first, for a block the key mostly lies outside of: the
  // search goes on between them (the same place as the search of all).
  if (endsFirst && count > 0) {
    int first, last;
    if (!compare(0, &first)) return false;
    if (first <= 0) {
      high = 0;
      atHigh = first;
    } else if (!compare(count - 1, &last)) {
      return false;
    } else if (last > 0) {
      low = count;
    } else {
      low = 1;
      high = count - 1;
      atHigh = last;
    }
  }
  // The kept heads read straight in the loop; the rest through compare.
  const uint64_t* keptHeads = heads ? entry->seekKeyHeads.data() : nullptr;
  const uint8_t* keptLengths = heads ? entry->seekKeyLengths.data() : nullptr;
  // While the kept heads decide, the search runs on them alone, a head
  // compared as two 32-bit halves: on i386 a 64-bit compare with the loop's
  // state spills to the stack at every step. A head not yet read or equal
  // to the key's leaves the step to the search below, from the same place.
  if (keptLengths) {
    const uint32_t headHigh = (uint32_t)(head >> 32), headLow = (uint32_t)head;
    while (low < high) {
      uint32_t middle = (low + high) / 2;  // counts stay far below 2^31
      if (keptLengths[middle] == qndbRecordTracking::kSeekKeyUnread) break;
      uint64_t other = keptHeads[middle];
      uint32_t otherHigh = (uint32_t)(other >> 32), otherLow = (uint32_t)other;
      bool below;
      if (headHigh != otherHigh) {
        below = headHigh < otherHigh;
      } else if (headLow != otherLow) {
        below = headLow < otherLow;
      } else {
        break;
      }
      if (below) {
        high = middle;
        atHigh = -1;
      } else {
        low = middle + 1;
      }
    }
  }
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    int c;
    uint8_t kept = keptLengths ? keptLengths[middle] : (uint8_t)qndbRecordTracking::kSeekKeyUnread;
    if (kept != qndbRecordTracking::kSeekKeyUnread && head != keptHeads[middle]) {
      c = head < keptHeads[middle] ? -1 : 1;
    } else if (!compare(middle, &c)) {
      return false;
    }
    if (c > 0) {
      low = middle + 1;
    } else {
      high = middle;
      atHigh = c;
    }
  }
  *place = low < count ? counted[low] : used;
  *before = low > 0 ? (int64_t)counted[low - 1] : -1;
  *equal = low < count && atHigh == 0;
  return true;
}

// The walk goes on from leaf to leaf only while the next subtree may hold
// the key. An index record's key is at most the key of any live record
// under it: a block split off takes as its key that of the live record it
// starts with (or of the record going in there), and a record goes into
// the subtree before the first index record of a key not smaller than its
// own. Index keys rise along the tree. So past an index record of a
// greater key no live record of the key follows, however many deleted
// records lie between (a range deleted and filled again): the check costs
// a leaf or two, not a walk over them. A table without key columns is
// walked to its next live record as before: a file written where updates
// put rows out of their order keeps no such bound.
bool qndbTree::NextLiveKeyEquals(const Stack& stack, const Walk& walk, const std::string& key,
                                 bool* equal) {
  Stack copy = stack;
  Walk w = walk;
  *equal = false;
  const std::string* bound =
      !mKeyColumns.empty() || mLeafTag == QN_DB_TAG_DIRECTORY ? &key : nullptr;
  for (Move m = StepStack(&copy, &w, false, bound);; m = StepStack(&copy, &w, true, bound)) {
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

bool qndbTree::HasLiveKey(const std::string& key, bool* found) {
  Stack probe;
  Walk walk;
  bool stopped;
  if (!SeekStack(&probe, &walk, key, false, &stopped, found)) return false;
  return stopped || NextLiveKeyEquals(probe, walk, key, found);
}

// Live records stand in key order from leaf to leaf, and a seek from the
// root goes down to the leaf whose records may hold the key. So when the
// kept path's leaf holds a live record below the key and one not below it,
// the first live record not below the key is in this leaf, and a seek from
// the root would come down this same path: only the leaf is searched, its
// ends first. The walk is left as that seek leaves it (the path entered,
// the root checked).
bool qndbTree::SeekInKeptLeaf(const std::string& key, bool* found, bool* equal) {
  *found = false;
  BlockPin pin(mFile, mStack.back().block);
  if (!pin) return Fail();
  uint32_t depth = (uint32_t)mStack.size() - 1;
  if (!PinnedBelongs(mStack.front().block, pin.block, depth)) return false;
  // A table without key columns has its leaves compared record by record.
  if (pin.tag != mLeafTag || (mKeyColumns.empty() && mLeafTag != QN_DB_TAG_DIRECTORY)) return true;
  uint32_t place;
  int64_t before;
  bool same;
  if (!SeekInBlock(pin.block, pin.used, pin.tag, true, SeekKeyOf(key), &place, &before, &same,
                   true))
    return false;
  if (before < 0 || place >= pin.used) return true;
  mWalk.Clear();
  for (const qndbBlockCursor& level : mStack) mWalk.Enter(level.block);
  mWalk.root = mStack.front().block;
  mWalk.rootChecked = true;
  mStack.back().offset = place;
  *found = true;
  *equal = same;
  return true;
}

bool qndbTree::Seek(const std::string& key, bool* duplicate) {
  if (duplicate) *duplicate = false;
  if (!Usable()) return false;
  ReleaseCurrent();
  mPlace++;
  bool kept = mPathKept && !mNeedsReseat && !mStack.empty();
  mPathKept = false;
  mNeedsReseat = false;
  mFresh = true;
  bool stopped = false, equal = false;
  // Keys that keep falling outside the kept leaf (a join whose outer rows
  // jump about the inner table) are sought from the root, but for a try
  // now and then.
  bool tryLeaf = kept && (mKeptLeafMisses < 4 || (++mKeptLeafSkips & 15) == 0);
  if (tryLeaf && !SeekInKeptLeaf(key, &stopped, &equal)) {
    mStack.clear();
    return false;
  }
  if (tryLeaf) mKeptLeafMisses = stopped ? 0 : std::min(mKeptLeafMisses + 1, 4);
  // Otherwise from the root: the kept path's root is still the tree's.
  if (!stopped &&
      !SeekStack(&mStack, &mWalk, key, false, &stopped, &equal,
                 kept ? mStack.front().block : (uint32_t)kOwnerUnknown)) {
    mStack.clear();
    return false;
  }
  mPathKept = true;
  mOnReached = false;
  // Records of the key may start the next leaf.
  if (duplicate && !stopped && !NextLiveKeyEquals(mStack, mWalk, key, &equal)) return false;
  // Until the tree moves on, the sought key is its place.
  mPlaceSaved = true;
  mSavedKind = Saved::kAtSeek;
  mSavedKey = key;
  if (duplicate) *duplicate = equal;
  return true;
}

bool qndbTree::HighestIdOfLastLeaf(uint32_t* highest, bool* found) {
  *found = false;
  if (!Usable()) return false;
  // A key above every key a tree holds: those of rows with key columns and
  // of the directory begin with 0 or 1, and a record id is 4 bytes.
  static const std::string kBeyond(5, '\xFF');
  Stack stack;
  Walk walk;
  bool stopped, equal;
  if (!SeekStack(&stack, &walk, kBeyond, false, &stopped, &equal)) return false;
  BlockPin pin(mFile, stack.back().block, mLeafTag);
  if (!pin) return Fail();
  if (pin.tag != mLeafTag) return true;
  for (uint32_t at = 0; at < pin.used; at += RecordLength(pin.data + at)) {
    if (!RecordIsLive(pin.data + at)) continue;
    uint32_t id = RecordId(pin.data + at);
    if (!*found || id > *highest) *highest = id;
    *found = true;
  }
  return true;
}

bool qndbTree::Step() {
  if (!Usable() || !EnsurePositioned()) return false;
  ReleaseCurrent();
  mPlace++;
  mPlaceSaved = false;
  mOnReached = false;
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
  std::string key;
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
      if (!mFresh && offset < used) offset += RecordLength(data + offset);
      while (offset < used && !RecordIsLive(data + offset)) offset += RecordLength(data + offset);
      mFresh = false;
      if (offset < used) {
        top.offset = offset;
        mOnReached = true;
        mPinned = block;
        *length = RecordLength(data + offset);
        return data + offset;
      }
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

bool qndbTree::DirtyCurrent() { return mPinned && mFile && MarkDirty(mPinned, mFile); }

bool qndbTree::CurrentKey(std::string* key) {
  if (!Usable() || !EnsurePositioned()) return false;
  return LeafRecordKey(mStack, key, nullptr, nullptr);
}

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

bool qndbTree::EnsurePositioned() {
  if (!mFile) return false;
  return !mNeedsReseat || Reseat();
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
