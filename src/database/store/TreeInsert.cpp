// Inserting a record at a tree's position, splitting full blocks.
//
// A record that fits its block is moved in. Otherwise the block splits,
// after a new root is made above it if it was the root, and the parent gets
// an index record for each new block just after the record that names this
// one (which may split the parent in turn, up to the root). A leaf whose
// rows come in no order splits in the middle (MiddleSplit); otherwise, with
// o the place, n the record's length and t the bytes of the block from o on:
//   o + n fits: the tail moves to a new block, the record goes in at o;
//   else n + t fits: a new block takes the record and the tail;
//   else two new blocks, one for the record, one for the tail.
#include <string.h>

#include "database/store/BlockCheck.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Keys.h"
#include "database/store/Tree.h"
#include "database/store/TreePin.h"
#include "support/report/FailureReport.h"

using namespace qndb;

namespace {

const uint32_t kRoom = QN_DB_BLOCK_DATA_LENGTH;

uint32_t CountOf(uint32_t tag, const uint8_t* record) {
  return tag == QN_DB_TAG_INDEX ? IndexCount(record) : 1;
}

std::string IndexRecord(uint32_t transaction, uint32_t child, const std::string& key,
                        uint32_t count) {
  std::string record(QN_DB_INDEX_RECORD_LENGTH, '\0');
  uint8_t* r = (uint8_t*)&record[0];
  Store16(r, (uint16_t)(QN_DB_INDEX_RECORD_LENGTH + key.size()));
  StampRecord(r, QN_DB_LIVE, transaction);
  Store16(r + offsetof(DatabaseIndexRecord, count), (uint16_t)count);
  Store32(r + offsetof(DatabaseIndexRecord, child), child);
  return record + key;
}

// Releases the blocks pinned while a split is made.
struct Pins {
  explicit Pins(qndbFile* f) : file(f) {}
  ~Pins() {
    for (uint8_t* b : blocks)
      if (b) ReleaseBlock(file, b);
  }
  uint8_t* Add(uint8_t* b) {
    blocks.push_back(b);
    return b;
  }
  qndbFile* file;
  std::vector<uint8_t*> blocks;
};

// Where a full leaf splits when the record goes in at o: at the place,
// when rows come in order (added at the block's end, or just after or
// before the block's newest record: a run of rising or falling keys
// fills each block it leaves); otherwise (keys in no order, or a table
// without key columns, whose record ids scatter over it) at the live
// record that halves the bytes, so that both halves have room for what
// comes next. False for a split at the place.
bool MiddleSplit(const uint8_t* data, uint32_t used, uint32_t o, uint32_t n, uint32_t* middle) {
  if (o >= used) return false;
  uint32_t newest = 0;
  bool newestBefore = false, newestAt = false;
  for (uint32_t at = 0; at < used; at += RecordLength(data + at)) {
    uint32_t id = RecordId(data + at);
    if (at == 0 || id > newest) {
      newest = id;
      newestAt = at == o;
      newestBefore = at + RecordLength(data + at) == o;
    }
  }
  if (newestBefore || newestAt) return false;
  uint32_t total = used + n;
  uint32_t best = 0;
  uint32_t bestGap = 0xFFFFFFFFu;
  for (uint32_t at = RecordLength(data); at < used; at += RecordLength(data + at)) {
    if (!RecordIsLive(data + at)) continue;
    uint32_t left = at + (o <= at ? n : 0);
    if (left > kRoom || total - left > kRoom) continue;
    uint32_t gap = 2 * left > total ? 2 * left - total : total - 2 * left;
    if (gap < bestGap) {
      bestGap = gap;
      best = at;
    }
  }
  if (bestGap == 0xFFFFFFFFu) return false;
  *middle = best;
  return true;
}

// Removes the deleted records of ended transactions from a leaf's records,
// the others keeping their order; *used becomes the bytes left. Returns the
// bytes removed before the offset o.
uint32_t DropEndedDeletes(uint8_t* data, uint32_t* used, uint32_t o, uint32_t transaction) {
  uint32_t current = transaction & QN_DB_STAMP_MASK;
  uint32_t to = 0, removedBefore = 0;
  for (uint32_t at = 0; at < *used;) {
    uint32_t length = RecordLength(data + at);
    if (!RecordIsLive(data + at) && RecordStamp(data + at) != current) {
      if (at < o) removedBefore += length;
    } else {
      if (to != at) memmove(data + to, data + at, length);
      to += length;
    }
    at += length;
  }
  if (to < *used) memset(data + to, 0, *used - to);
  *used = to;
  return removedBefore;
}

}  // namespace

bool qndbTree::RecordFits(const uint8_t* record, uint32_t n, std::string* recordKey) {
  if (n > kRoom) {
    QNReportAssertion("qndbThumb", __LINE__, "dataLen <= maxRecordBlockLength");
    SetError(mFile, kStoreTooLong, "The record is too long for a block");
    return Fail();
  }
  if (!record || !CheckRecord(mLeafTag, record, n, mFile->blockCount)) {
    QNReportAssertion("qndbThumb", __LINE__, "CheckRecord(tag, record, n)");
    SetError(mFile, kStoreDamaged, "A record to store is not well formed");
    return Fail();
  }
  std::string own;
  std::string& key = recordKey ? *recordKey : own;
  if (!KeyOf(mLeafTag, record, n, &key)) return false;
  // Its key may have to stand in an index record of the parent.
  if (QN_DB_INDEX_RECORD_LENGTH + key.size() > kRoom) {
    SetError(mFile, kStoreTooLong, "The record's key is too long for a block");
    return Fail();
  }
  return true;
}

bool qndbTree::InsertAtCursor(const uint8_t* record, uint32_t n) {
  mPathKept = false;
  if (!Usable() || !EnsurePositioned()) return false;
  ReleaseCurrent();
  mPlace++;
  if (mStack.empty()) {
    QNReportAssertion("qndbThumb", __LINE__, "the tree has a position");
    return Fail();
  }
  if (!RecordFits(record, n)) return false;
  bool has;
  uint32_t tag = 0;
  if (!TopRecord(mStack, &has, &tag)) return false;
  if (tag != mLeafTag) {
    QNReportAssertion("qndbThumb", __LINE__, "the position is in a leaf");
    return Fail();
  }
  // Afterwards the tree stands where it stood: on the record that was at
  // the place, or just past the new one.
  std::string key;
  if (has) {
    if (!LeafRecordKey(mStack, &key, nullptr, nullptr)) return false;
  } else {
    KeyOf(mLeafTag, record, n, &key);
  }
  bool fresh = has ? mFresh : false;
  NoteLayoutChange(mFile, this);
  bool ok = InsertRecord(&mStack, record, n);
  mPlaceSaved = false;
  mNeedsReseat = true;
  mSavedKind = Saved::kOnRecord;
  mSavedKey = key;
  mSavedFresh = fresh;
  return ok;
}

bool qndbTree::InsertRecord(Stack* stack, const uint8_t* record, uint32_t n) {
  // At most two new blocks on each level and a new root: all or none.
  if ((uint64_t)mFile->blockCount + 2 * stack->size() + 1 > QN_DB_MAX_BLOCKS) {
    SetError(mFile, kStoreFull, "The database file is full");
    return Fail();
  }
  mChanged = false;
  if (InsertAt(stack, stack->size() - 1, record, n)) return true;
  // A split left half made must not be committed.
  if (mChanged) mFile->mustRollBack = true;
  return Fail();
}

bool qndbTree::SetRoot(uint32_t root) {
  if (!mParent) {
    mFile->directoryRoot = root;  // written to the header at the commit
    return true;
  }
  uint32_t length;
  uint8_t* record = (uint8_t*)mParent->CurrentRecord(&length);
  if (!record) return Fail();
  bool ok = mParent->DirtyCurrent();
  if (ok) Store32(record + offsetof(DatabaseDirectoryRecord, root), root);
  mParent->ReleaseCurrent();
  return ok || Fail();
}

bool qndbTree::InsertAfterCurrent(Stack* stack, size_t* level, const std::string& indexRecord) {
  uint32_t at = (*stack)[*level].offset;
  {
    BlockPin pin(mFile, (*stack)[*level].block, mLeafTag);
    if (!pin) return Fail();
    if (at >= pin.used) {
      Damaged(mFile, "an index lost its place");
      return Fail();
    }
    (*stack)[*level].offset = at + RecordLength(pin.data + at);
  }
  size_t before = stack->size();
  bool ok = InsertAt(stack, *level, (const uint8_t*)indexRecord.data(),
                     (uint32_t)indexRecord.size());
  // A new root above shifts every level down by one. The record that names
  // the child stays where it was: everything moved lies after it.
  *level += stack->size() - before;
  (*stack)[*level].offset = at;
  return ok;
}

bool qndbTree::InsertAt(Stack* stack, size_t level, const uint8_t* record, uint32_t n) {
  if (n > kRoom) {
    SetError(mFile, kStoreTooLong, "An index record is too long for a block");
    return Fail();
  }
  Pins pins(mFile);
  uint32_t number = (*stack)[level].block;
  uint8_t* block = pins.Add(GetBlock(mFile, number));
  if (!block) return Fail();
  if (!MarkDirty(block, mFile)) return Fail();
  mChanged = true;
  uint8_t* data = BlockData(block);
  uint32_t used = BlockUsed(block);
  uint32_t o = (*stack)[level].offset;
  if (o > used) {
    Damaged(mFile, "a tree lost its place");
    return Fail();
  }
  // A full leaf of rows first gives up the rows that ended transactions
  // deleted, as it would once read from the file again: their room is
  // taken before the leaf splits.
  if (used + n > kRoom && BlockTag(block) == QN_DB_TAG_ROWS) {
    uint32_t removedBefore = DropEndedDeletes(data, &used, o, CurrentTransaction(mFile));
    o -= removedBefore;
    (*stack)[level].offset = o;
    SetBlockUsed(block, used);
  }
  uint32_t tail = used - o;
  if (used + n <= kRoom) {
    memmove(data + o + n, data + o, tail);
    memcpy(data + o, record, n);
    SetBlockUsed(block, used + n);
    return true;
  }

  // What moves, measured before anything changes.
  uint32_t tag = BlockTag(block), owner = BlockOwner(block);
  uint32_t tailCount = 0;
  for (uint32_t at = o; at < used; at += RecordLength(data + at))
    tailCount += CountOf(tag, data + at);
  std::string tailKey, recordKey;
  if (tail > 0 && !KeyOf(tag, data + o, RecordLength(data + o), &tailKey)) return false;
  if (!KeyOf(tag, record, n, &recordKey)) return false;
  uint32_t transaction = CurrentTransaction(mFile);

  if (level == 0) {
    uint32_t rootNumber;
    uint8_t* root = pins.Add(NewBlock(mFile, QN_DB_TAG_INDEX, kBlockOwnsItself, &rootNumber));
    if (!root) return Fail();
    std::string first = IndexRecord(transaction, number, std::string(), 0);
    memcpy(BlockData(root), first.data(), first.size());
    SetBlockUsed(root, (uint32_t)first.size());
    stack->insert(stack->begin(), {rootNumber, 0});
    level = 1;
    if (!SetRoot(rootNumber)) return false;
  }
  size_t parent = level - 1;

  uint32_t middle;
  if (tag == mLeafTag && MiddleSplit(data, used, o, n, &middle)) {
    // Halves by bytes: the new block takes the records from the middle on,
    // the record going to the half its place falls in.
    std::string rightKey;
    if (!KeyOf(tag, data + middle, RecordLength(data + middle), &rightKey)) return false;
    uint32_t rightCount = o > middle ? CountOf(tag, record) : 0;
    for (uint32_t at = middle; at < used; at += RecordLength(data + at))
      rightCount += CountOf(tag, data + at);
    uint32_t rightNumber;
    uint8_t* right = pins.Add(NewBlock(mFile, tag, owner, &rightNumber));
    if (!right ||
        !InsertAfterCurrent(stack, &parent,
                            IndexRecord(transaction, rightNumber, rightKey, rightCount)))
      return Fail();
    uint8_t* to = BlockData(right);
    if (o > middle) {
      memcpy(to, data + middle, o - middle);
      memcpy(to + (o - middle), record, n);
      memcpy(to + (o - middle) + n, data + o, used - o);
      SetBlockUsed(right, used - middle + n);
      memset(data + middle, 0, used - middle);
      SetBlockUsed(block, middle);
    } else {
      memcpy(to, data + middle, used - middle);
      SetBlockUsed(right, used - middle);
      memmove(data + o + n, data + o, middle - o);
      memcpy(data + o, record, n);
      if (used > middle + n) memset(data + middle + n, 0, used - middle - n);
      SetBlockUsed(block, middle + n);
    }
    return true;
  }

  if (o + n <= kRoom) {
    uint32_t tailNumber;
    uint8_t* tailBlock = pins.Add(NewBlock(mFile, tag, owner, &tailNumber));
    if (!tailBlock ||
        !InsertAfterCurrent(stack, &parent, IndexRecord(transaction, tailNumber, tailKey, tailCount)))
      return Fail();
    memcpy(BlockData(tailBlock), data + o, tail);
    SetBlockUsed(tailBlock, tail);
    memset(data + o, 0, tail);
    memcpy(data + o, record, n);
    SetBlockUsed(block, o + n);
    return true;
  }
  if (n + tail <= kRoom) {
    uint32_t newNumber;
    uint8_t* newBlock = pins.Add(NewBlock(mFile, tag, owner, &newNumber));
    if (!newBlock ||
        !InsertAfterCurrent(stack, &parent,
                            IndexRecord(transaction, newNumber, recordKey,
                                        CountOf(tag, record) + tailCount)))
      return Fail();
    memcpy(BlockData(newBlock), record, n);
    memcpy(BlockData(newBlock) + n, data + o, tail);
    SetBlockUsed(newBlock, n + tail);
  } else {
    uint32_t newNumber, tailNumber;
    uint8_t* newBlock = pins.Add(NewBlock(mFile, tag, owner, &newNumber));
    uint8_t* tailBlock = newBlock ? pins.Add(NewBlock(mFile, tag, owner, &tailNumber)) : nullptr;
    // The tail's index record first: the record's then goes before it.
    if (!tailBlock ||
        !InsertAfterCurrent(stack, &parent, IndexRecord(transaction, tailNumber, tailKey, tailCount)) ||
        !InsertAfterCurrent(stack, &parent,
                            IndexRecord(transaction, newNumber, recordKey, CountOf(tag, record))))
      return Fail();
    memcpy(BlockData(newBlock), record, n);
    SetBlockUsed(newBlock, n);
    memcpy(BlockData(tailBlock), data + o, tail);
    SetBlockUsed(tailBlock, tail);
  }
  memset(data + o, 0, tail);
  SetBlockUsed(block, o);
  return true;
}
