// The checks of a walk: every block it enters belongs to the tree at its
// level, and leaves follow each other in key order.
#include "database/store/Tree.h"

#include <algorithm>
#include <string>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/TreePin.h"

using namespace qndb;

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
