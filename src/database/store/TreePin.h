// A block of a tree, pinned for the scope: checked to be an index block or
// a leaf of the tree's kind.
#pragma once
#include <stdint.h>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"

namespace qndb {

struct BlockPin {
  BlockPin(qndbFile* f, uint32_t n, uint32_t leafTag) : file(f) {
    block = GetBlock(f, n);
    if (!block) return;
    tag = BlockTag(block);
    if (tag != QN_DB_TAG_INDEX && tag != leafTag) {
      Damaged(f, "a tree holds a block of another kind");
      ReleaseBlock(f, block);
      block = nullptr;
      return;
    }
    data = BlockData(block);
    used = BlockUsed(block);
  }
  ~BlockPin() {
    if (block) ReleaseBlock(file, block);
  }
  BlockPin(const BlockPin&) = delete;
  BlockPin& operator=(const BlockPin&) = delete;
  explicit operator bool() const { return block != nullptr; }

  qndbFile* file;
  uint8_t* block = nullptr;
  uint8_t* data = nullptr;
  uint32_t tag = 0;
  uint32_t used = 0;
};

}  // namespace qndb
