// A tree of blocks ordered by key (Keys.h): leaf blocks hold the records,
// index blocks one record per child with the child's lowest key. The
// table directory is one tree (its root in the file header), and each
// table another (its root in the table's directory record). A qndbTree is
// a handle on one tree: a stack of block cursors from the root down to the
// current record, for one operation or one cursor of the engine.
//
// Seek positions the stack at the place of a key; Step moves to the next
// record in key order, over records of every status; InsertAtCursor puts a
// record at the position, splitting full blocks up to a new root;
// DeleteCurrent marks the current record deleted (it keeps its place until
// the block is next read from the file); UpdateCurrent replaces it.
//
// Several trees may be open on one file at once. When one of them moves
// records (an insert, a split) or a rollback restores blocks, every other
// remembers where it stands by key and finds its place again when next
// used: a scan goes on with the first live record past the key it stood
// on, whatever rows came, went or came back ahead of it meanwhile.
//
// Every block a tree enters is checked: a walk from the root enters no
// block twice (an index record leading back up, or two sharing a child,
// would make it loop or repeat rows), leaves hold the tree's kind of
// records, and a block belongs to the tree by its owner field: a tree's
// root owns itself (a tree's first leaf and every new root are made so),
// and a block split off another keeps that one's owner, while a split
// leaves the block split at the left. So every block of a level names the
// level's leftmost block, which owns itself, and every leaf stands at the
// same depth. A block copied or moved over one of another tree or of
// another level, or whose head was overwritten, does not pass for one of
// this tree's there. A damaged file ends the operation with false and the
// file's error kStoreDamaged.
#pragma once
#include <stdint.h>

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

class qndbFile;
class string;

// Which records StepMatching stops at. Kind 0: those whose key starts with
// the key bytes; any other kind matches nothing.
struct qndbKeyFilter {
  int32_t kind = 0;
  std::string key;
};

struct qndbBlockCursor {
  uint32_t block = 0;
  uint32_t offset = 0;  // of the current record in the data area
};

class qndbTree {
 public:
  // A tree of the file: with a parent (the directory tree standing on the
  // table's record, owned by the new tree from then on) the table's tree,
  // else the directory. keyColumns: the column ids of a table's key, in
  // order (none: rows are ordered by record id).
  qndbTree(qndbFile* file, qndbTree* parent, const qndbKeyFilter* filter,
           const uint8_t* keyColumns, uint32_t keyCount);
  ~qndbTree();
  qndbTree(const qndbTree&) = delete;
  qndbTree& operator=(const qndbTree&) = delete;

  // Positions the tree at the first live record whose key is at least the
  // key (or where such a record would go); *duplicate, when asked for,
  // tells whether a live record has exactly that key. The next Step stays
  // there.
  bool Seek(const std::string& key, bool* duplicate);
  bool Step();
  // Steps to the next record that Matches; false at the end.
  bool StepMatching();
  // StepMatching, then CurrentRecord: the record pinned (null at the end),
  // found with one pin of its leaf while the walk stays in it.
  const uint8_t* StepMatchingRecord(uint32_t* length);
  // The current record is live, is not one this tree's own updates put
  // ahead of it, and passes the filter.
  bool Matches();

  bool HasRecord();
  // The current record, pinned until ReleaseCurrent (null when none).
  const uint8_t* CurrentRecord(uint32_t* length = nullptr);
  void ReleaseCurrent();
  // Makes the block of the pinned current record dirty before a change
  // made in place.
  bool DirtyCurrent();
  // The key of the current record.
  bool CurrentKey(std::string* key);

  // Inserts the record (its head's length must be n) at the position.
  // Records longer than a block's data area are refused, nothing written.
  bool InsertAtCursor(const uint8_t* record, uint32_t n);
  // Marks the current live record deleted in the current transaction.
  bool DeleteCurrent();
  // Replaces the current live row by a new one: the new record gets the
  // current stamp and, in a tree with key columns, a new record id; a row
  // of a tree without them keeps its id, which is its key. One that keeps
  // its key takes the old one's bytes where its leaf has room, else the old
  // one is marked deleted and the new one inserted just before it: a row
  // that keeps its key keeps its place, so a scan meets it once, as it
  // stands when the scan gets there. A record too long for a block
  // (kStoreTooLong) or, with unique, a key that another live row has
  // (kStoreDuplicateKey) is refused before anything changes. One whose key
  // changes goes to its new place at once, and this tree's scan does not
  // meet it there. keyKept: the caller built the record with the current
  // row's key entries as they are, so neither key is read or compared.
  bool UpdateCurrent(const uint8_t* record, uint32_t n, bool unique, bool keyKept = false);

  // The highest record id among the live records of the tree's last leaf
  // (*found false when it has none): one seek to the end of the tree.
  bool HighestIdOfLastLeaf(uint32_t* highest, bool* found);

  // A number that changes whenever the tree may stand on another record,
  // or its records may have moved or changed under it: what was read of
  // the current record stays true while it is the same. Trees never share
  // one (the high half names the tree).
  uint64_t Place() const { return mPlace; }
  // Where the place is kept, for a reader that compares it while the tree
  // lives (a table cursor's kept row).
  const uint64_t* PlaceWord() const { return &mPlace; }
  // Whether the record the tree stood on went since, while the tree was
  // not moved (deleted with records moving, or replaced by a record of
  // another key): it stands just before the record after it, which the
  // next step gives. That record is not the one that went: what its reader
  // kept of that one is all there is of it.
  bool CurrentGone();
  // Whether the tree stands on a live record: not before one (after a
  // seek, or where the record it stood on went), nor on one deleted since.
  // A change of the current record is made only then.
  bool OnLiveRecord();
  // CurrentRecord when the tree stands on a live record (OnLiveRecord),
  // with the one pin a change of it needs; null otherwise, and then
  // OnLiveRecord says which.
  const uint8_t* CurrentLiveRecord(uint32_t* length);

  bool Failed() const { return mFailed; }
  qndbFile* File() const { return mFile; }
  qndbTree* Parent() const { return mParent; }

  // For the file: remember the current record before records move; the
  // file is closing.
  void SavePosition();
  void Detach();

 private:
  typedef std::vector<qndbBlockCursor> Stack;
  enum class Saved { kInitial, kExhausted, kAtSeek, kOnRecord };
  enum class Move { kOn, kEnd, kError };
  // The blocks entered since the last reset: a seek's few in a short list,
  // a longer walk's in a set.
  struct Walk {
    enum { kListed = 8 };
    uint32_t listed[kListed];
    uint32_t count = 0;
    std::unordered_set<uint32_t> more;
    // The root, checked to belong to the tree by the walk's first read.
    uint32_t root = 0;
    bool rootChecked = false;
    // The last live key of the last leaf the walk left.
    std::string lastKey;
    bool hasLastKey = false;
    void Clear() {
      count = 0;
      more.clear();
      rootChecked = false;
      hasLastKey = false;
    }
    // False when the block was entered already.
    bool Enter(uint32_t block) {
      for (uint32_t i = 0; i < count && i < kListed; i++)
        if (listed[i] == block) return false;
      if (count < kListed) {
        listed[count++] = block;
        return true;
      }
      return more.insert(block).second;
    }
  };

  // Clears the failure of the last operation; false (failed) once the file
  // has closed.
  bool Usable() {
    mFailed = mFile == nullptr;
    return !mFailed;
  }
  // The place found again when records moved since (Reseat).
  bool EnsurePositioned() { return mFile && (!mNeedsReseat || Reseat()); }
  bool Reseat();
  bool RootBlock(uint32_t* root);
  // root: the tree's root when known already (kOwnerUnknown: read it from
  // the table's directory record).
  bool Reset(Stack* stack, Walk* walk, uint32_t root = kOwnerUnknown);
  // owner: check the block's owner here (a seek checks it as it pins it).
  bool Push(Stack* stack, Walk* walk, uint32_t block, bool owner = true);
  // Whether the block entered at the depth (0: the root) under the root
  // belongs to this tree at that level by its owner field and tag; false
  // with kStoreDamaged otherwise.
  bool Belongs(uint32_t root, uint32_t block, uint32_t depth);
  // The same for a block pinned already.
  bool PinnedBelongs(uint32_t root, const uint8_t* block, uint32_t depth);
  bool FindLevelOwners(uint32_t root);
  bool RootBelongs(Walk* walk);
  // Whether the block about to be entered, when a leaf, starts its live
  // records at or above the last live key of the leaf the walk left; false
  // with kStoreDamaged otherwise (TreeOwners.cpp).
  bool FollowsLastLeaf(const Walk& walk, uint32_t block);
  // Remembers the last live key of the leaf the walk leaves.
  bool NoteLeafEnd(Walk* walk, const uint8_t* data, uint32_t used);
  bool SeekStack(Stack* stack, Walk* walk, const std::string& key, bool anyStatus, bool* stopped,
                 bool* equal, uint32_t root = kOwnerUnknown);
  // Seek's place found in the leaf the kept path ends in, when that leaf
  // holds a live record below the key and one not below it: the place a
  // seek from the root finds then (*found false: seek from the root).
  bool SeekInKeptLeaf(const std::string& key, bool* found, bool* equal);
  // The first record of the pinned block that counts (every one, or the
  // live ones) whose key is not smaller than the key, searched by halves
  // (TreeSeek.cpp). endsFirst: the first and last of them are compared first.
  // The key a seek searches each block for, with its head (TreeSeek.cpp,
  // KeyHead) made once a seek.
  struct SeekKey {
    const uint8_t* bytes;
    uint32_t size;
    uint64_t head;
  };
  static SeekKey SeekKeyOf(const std::string& key);
  bool SeekInBlock(uint8_t* block, uint32_t used, uint32_t tag, bool liveOnly,
                   const SeekKey& key, uint32_t* place, int64_t* before, bool* equal,
                   bool endsFirst = false);
  // bound: a walk looking for the live records of that key; an index
  // record of a greater key ends it (TreeSeek.cpp, NextLiveKeyEquals).
  Move StepStack(Stack* stack, Walk* walk, bool advance, const std::string* bound = nullptr);
  bool TopRecord(const Stack& stack, bool* has, uint32_t* tag = nullptr);
  bool LeafRecordKey(const Stack& stack, std::string* key, uint32_t* id, bool* live);
  // Whether the first live record at or after the stack's place has the
  // key (the place is left as it is).
  bool NextLiveKeyEquals(const Stack& stack, const Walk& walk, const std::string& key,
                         bool* equal);
  // Whether a live record has the key (*found), from a seek of its own:
  // the tree's place is left as it is.
  bool HasLiveKey(const std::string& key, bool* found);
  bool KeyOf(uint32_t tag, const uint8_t* record, uint32_t length, std::string* key);
  bool Fail() {
    mFailed = true;
    return false;
  }

  // TreeChanges.cpp: a row that keeps its key is overwritten where it
  // stands when its leaf has room for the new length (*replaced); the
  // deleted copy and the split of a delete and insert are spared.
  bool ReplaceInPlace(const uint8_t* record, uint32_t n, bool* replaced);
  // The same for a row the caller says keeps its key (and every row of a
  // tree without key columns): stamped and given its id (ReplacementId) in
  // the leaf; not *replaced (nothing changed, no id taken) when the leaf
  // lacks room or the record is for the checks of the full path.
  bool ReplaceKeepingKey(const uint8_t* record, uint32_t n, bool* replaced);
  // The id of a row that replaces the row of id oldId: a new one in a tree
  // with key columns, as every row added, and oldId in one without, whose
  // rows are keyed and placed by their ids. Either way one id is taken from
  // the file's counter, which is half of the file's change mark (a reader
  // that kept a copy of a row learns from it that rows were replaced).
  // False, with the file's error, when no id is left.
  bool ReplacementId(uint32_t oldId, uint32_t* id);

  // TreeInsert.cpp
  bool InsertRecord(Stack* stack, const uint8_t* record, uint32_t n);
  bool InsertAt(Stack* stack, size_t level, const uint8_t* record, uint32_t n);
  bool InsertAfterCurrent(Stack* stack, size_t* level, const std::string& indexRecord);
  bool SetRoot(uint32_t root);
  // Whether the record may be stored; its key in *recordKey when given.
  bool RecordFits(const uint8_t* record, uint32_t n, std::string* recordKey = nullptr);

  qndbFile* mFile;
  qndbTree* mParent;  // owned
  std::string mKeyColumns;
  bool mHasFilter = false;
  qndbKeyFilter mFilter;
  uint32_t mLeafTag;
  // The leftmost block of each level under the root mOwnersRoot ([0] the
  // root, back() the first leaf), which every block of its level names as
  // its owner; found again when the root is another.
  enum : uint32_t { kOwnerUnknown = 0xFFFFFFFFu };
  uint32_t mOwnersRoot = kOwnerUnknown;
  std::vector<uint32_t> mLevelOwners;

  Stack mStack;  // [0] the root, back() the current level
  Walk mWalk;
  // mStack is a path a seek found from the root, or a walk on from it,
  // and nothing of the tree moved since (no records moved, no rollback:
  // those make it find its place again; no change through this tree): its
  // root is the tree's root, and its blocks were checked on the way down.
  // A join seeks its inner table once for each outer row, mostly near the
  // last key: the next seek looks in the same leaf first.
  bool mPathKept = false;
  int mKeptLeafMisses = 0;  // seeks in a row the kept leaf did not serve
  uint32_t mKeptLeafSkips = 0;
  bool mFresh = true;
  // The saved place (mSaved*) is where the stack stands: a seek or a reseat
  // put it there and it has not moved since.
  bool mPlaceSaved = false;
  // The tree stands on a record it stopped at as live (StepMatching, a
  // reseat onto its record), not one a bare Step gave.
  bool mOnReached = false;
  std::string mKeyScratch;  // a record's key, read for SeekInBlock
  uint8_t* mPinned = nullptr;
  bool mFailed = false;
  uint64_t mPlace;
  bool mChanged = false;  // the insert under way has changed a block

  // Where the tree stands, kept by key while records move (SavePosition):
  // kOnRecord is just past mSavedKey, or with mSavedFresh at it (the first
  // live record not below it comes next); kAtSeek at a sought key.
  bool mNeedsReseat = false;
  Saved mSavedKind = Saved::kInitial;
  std::string mSavedKey;
  bool mSavedFresh = false;
  uint64_t mGonePlace = 0;  // mPlace while CurrentGone holds

  // Rows this tree's updates moved ahead of its place: their record ids,
  // each with its key (a file whose ids were handed out twice may hold
  // another row of the id).
  std::multimap<uint32_t, std::string> mMovedAhead;
};

// The tree of the table whose directory name equals name (without regard
// to case), or null.
qndbTree* FindTableTree(qndbFile* file, const string& name, const qndbKeyFilter* filter,
                        const uint8_t* keyColumns, uint32_t keyCount);
// A new empty table tree and its directory record; *root receives its
// root block.
bool CreateTableTree(qndbFile* file, const string& name, uint32_t* root);

namespace qndb {
// Records of the file moved (an insert, a split): every tree open on it
// but the one that moved them remembers where it stands.
void NoteLayoutChange(qndbFile* file, qndbTree* except);
}  // namespace qndb
