// Trees: the open trees of a file, making and letting go of a tree, a
// record's key and the tree's root.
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
  // Detach leaves this list alone, so the loop is sound. With its mFile null, a tree destroyed
  // later does not look for itself here.
  void FileCloses() override {
    for (qndbTree* tree : trees) tree->Detach();
    trees.clear();
  }
};

// Counts the trees of all files together: the first gets the place 1 << 32, the second 2 << 32,
// and moves count up in the low half.
std::atomic<uint32_t> gTreesMade{0};

OpenTrees* TreesOf(qndbFile* file) {
  if (!file->places) file->places = new OpenTrees;
  return static_cast<OpenTrees*>(file->places);
}

}  // namespace

// Must run before the bytes move, as ReplaceInPlace does ahead of PutOver: afterwards a tree's
// offset may point into another record.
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
  // When Reset fails the tree stays listed but has an empty stack, which DeleteCurrent refuses.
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
  // A reader comparing Place sees that what it kept no longer holds.
  mPlace++;
  mFile = nullptr;
  mStack.clear();
  mNeedsReseat = false;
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
    // The root is read from the directory record at each call, since a split up to a new root
    // changes it.
    const uint8_t* record = mParent->CurrentRecord(&length);
    if (!record) {
      // An error the parent already met is kept, not replaced by this one.
      if (!mParent->Failed()) Damaged(mFile, "a table has no directory record");
      return Fail();
    }
    *root = DirectoryRoot(record);
    mParent->ReleaseCurrent();
  }
  // Blocks count from 0: with a blockCount of 5, root 4 passes and 5 is refused.
  if (*root >= mFile->blockCount) {
    Damaged(mFile, "a tree's root does not exist");
    return Fail();
  }
  return true;
}
