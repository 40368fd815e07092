// Seeking a key: from the root down, by halves in each block, or in the
// leaf a kept path ends in.
#include "database/store/Tree.h"

#include <algorithm>
#include <string>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/TreePin.h"

using namespace qndb;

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
