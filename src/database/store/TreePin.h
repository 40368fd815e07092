// A block of a tree, pinned for the scope: checked to be an index block or
// a leaf of the tree's kind.
#pragma once
#include <stdint.h>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"

namespace qndb {

struct BlockPin {
  BlockPin(qndbFile* f, uint32_t n, uint32_t leafTag) : BlockPin(f, n) {
    if (block) OfTree(leafTag);
  }
  // Pinned unchecked, for a walk that checks the block first by its owner
  // (which implies the kind).
  BlockPin(qndbFile* f, uint32_t n) : file(f) {
    block = GetBlock(f, n);
    if (!block) return;
    tag = BlockTag(block);
    data = BlockData(block);
    used = BlockUsed(block);
  }
  // False, the block let go, when it is neither an index block nor a leaf
  // of the tree's kind.
  bool OfTree(uint32_t leafTag) {
    if (tag == QN_DB_TAG_INDEX || tag == leafTag) return true;
    Damaged(file, "a tree holds a block of another kind");
    ReleaseBlock(file, block);
    block = nullptr;
    return false;
  }
  ~BlockPin() {
    if (block) ReleaseBlock(file, block);
  }
  BlockPin(const BlockPin&) = delete;
  BlockPin& operator=(const BlockPin&) = delete;
  explicit operator bool() const { return block != nullptr; }
  // Whether the block is a leaf of the tree's kind with a live record at
  // the offset (where a change of the current record starts).
  bool LiveRecordAt(uint32_t leafTag, uint32_t offset) const {
    return tag == leafTag && offset < used && RecordIsLive(data + offset);
  }

  qndbFile* file;
  uint8_t* block = nullptr;
  uint8_t* data = nullptr;
  uint32_t tag = 0;
  uint32_t used = 0;
};

}  // namespace qndb
