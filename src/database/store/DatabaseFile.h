// An open database file of the built-in engine (layout in
// DatabaseFileFormat.h): its block cache and its transactions. The trees
// open on it are the tree layer's (Tree.h); the file knows them only as
// what holds places in its blocks (qndbPlaceHolders).
//
// Transactions. The first change after a commit or rollback begins one,
// which sets the file's open-transaction flag at once. The blocks it
// changes stay in the cache, and new blocks stay in memory, until the
// commit, or until the cache grows past its bound (TrimBlockCache): then
// the oldest changed blocks are written out early, each block's original
// image in the rollback journal (Journal.h) and on the disk before the
// block is overwritten. A block's original is kept as it is first changed
// when the cache holds the file's bytes of it (else it is read from the
// file before the block is written), and goes to the journal with others
// (TransactionJournal.h). Before the first block of the transaction is
// written, its journal so far is on the disk, and then the flag saying
// that blocks of it may be in the file, with the count and check of the
// journal's batches, which the header binds again before any block whose
// original is in a later batch is written (WriteBlocksJournaled, the one
// order of these writes). The commit puts the journal with the originals
// of the blocks it will overwrite on the disk, binds it, then writes the
// blocks, syncs, then clears the flag (naming the block count it leaves),
// syncs, and removes the journal. A rollback drops the changed
// images, puts back the journaled originals of blocks written early (the
// originals, the file cut to its size, the flag cleared, each on the disk
// before the next), and reads the blocks again, so it restores the file
// exactly as it was: rows inserted in the transaction are gone (even those
// deleted again in it), rows deleted in it are back, and blocks split in
// it hold what they held before. A program killed, or a power cut, during
// a transaction leaves the flag set: the next open rolls the transaction
// back from the header and the journal alone (DatabaseRecovery.h), or
// refuses the file, untouched, when the flag says blocks of it may be
// there and their journal is not.
//
// Values read from the file are checked before use (BlockCheck.h): a
// damaged file gives kStoreDamaged, never a read out of bounds. Every write
// and sync is checked; a failed commit rolls the transaction back and says
// so. A file opened for reading only refuses every change.
//
// A file has one opener at a time (FileClaims.h): a second open, in this
// program or another, is refused with kStoreInUse while the first lasts.
// Only the process that opened it uses it: in a process forked from that
// one every use is refused (kStoreOtherProcess), and closing it there
// writes nothing and leaves the lock to the opener.
#pragma once
#include <stdint.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "database/store/DatabaseFileFormat.h"
#include "database/store/FileClaims.h"
#include "database/store/Journal.h"
#include "database/store/StoreError.h"
#include "support/memory/PurgeableObject.h"

class DataFile;
class string;
class qndbFile;
struct qndbSavepoint;

// What holds places in a file's blocks: the trees open on it, which the
// tree layer lists. The file tells it before a rollback moves records and
// as the file closes (after which the holders forget the file); the cache
// keeps every block while any place is held.
class qndbPlaceHolders {
 public:
  virtual ~qndbPlaceHolders() {}
  virtual bool Any() const = 0;
  virtual void RecordsMove() = 0;
  virtual void FileCloses() = 0;
};

// The image of one block.
struct qndbRecordBlock {
  uint8_t data[QN_DB_BLOCK_SIZE];
  uint8_t dirty;
  uint32_t number;
};

// One entry of the block cache, on the purge list while it is cached.
class qndbRecordTracking : public qndbRecordBlock, public purgableObject {
 public:
  explicit qndbRecordTracking(qndbFile* owner);
  ~qndbRecordTracking() override;
  // Gives the entry up unless it is pinned, changed in the open
  // transaction, or a place in its file is held (a tree keeps its place
  // in blocks).
  bool Purge() override;

  qndbRecordTracking* next = nullptr;  // in its bucket
  qndbRecordTracking* previous = nullptr;
  int32_t pins = 0;
  qndbFile* file;
  // Left out of the cache by a rollback while pinned; deleted when the
  // last pin goes.
  bool orphan = false;
  // The image is the block's bytes in the file (read and left as read, or
  // written since): as it is first changed in a transaction, it is the
  // original the journal needs, which then need not be read again.
  bool asInFile = false;
  // Read by a walk over more blocks than the cache holds, and first to go
  // (linked at the oldest end): counts the uses since, until one more than
  // a walk gives its blocks (a tree finding its place again after a trim)
  // makes it a block like any other.
  uint8_t walkUses = 0;
  // The offsets of the records a tree's seek searches by halves (every
  // record of an index block, the live ones of a leaf: seekLiveOnly),
  // kept while the image stays as it is: filled only while the block is
  // clean, forgotten when it is marked dirty or read again.
  bool seekOffsetsKept = false;
  bool seekLiveOnly = false;
  std::vector<uint16_t> seekOffsets;
  // Beside each of those records, once a seek has compared with it: its
  // key's first 8 bytes (big-endian, zeros after a shorter key) and its
  // length (kSeekKeyUnread before, kSeekKeyLong past 8 bytes), as the key
  // columns of seekKeyColumns make it.
  enum : uint8_t { kSeekKeyLong = 0xFE, kSeekKeyUnread = 0xFF };
  std::vector<uint64_t> seekKeyHeads;
  std::vector<uint8_t> seekKeyLengths;
  std::string seekKeyColumns;
};

// What the open found of an interrupted transaction, and what it did.
struct qndbRecovery {
  bool needed = false;           // the flag was set
  uint32_t transaction = 0;      // the interrupted transaction
  bool journalRestored = false;  // original images written back
  uint32_t imagesRestored = 0;
};

enum : uint32_t { kBlockOwnsItself = 0xFFFFFFFFu };
// The next record id of a file that has handed out every other: ids are
// never handed out twice, so they do not wrap to 0.
enum : uint32_t { kNoRecordIdsLeft = 0xFFFFFFFFu };
// Enough buckets that a file of some thousands of cached blocks finds each
// in a short chain (a scan pins its leaf again for every row).
enum { kCacheBuckets = 1024 };

class qndbFile {
 public:
  qndbFile();
  ~qndbFile();
  qndbFile(const qndbFile&) = delete;
  qndbFile& operator=(const qndbFile&) = delete;

  qndbRecordTracking* buckets[kCacheBuckets] = {};
  DataFile* stream = nullptr;  // owned
  qndb::FileIdentity identity;  // the claim on the file
  std::string path;
  std::string journalPath;  // JournalNames.h: named once the file is open
  bool readOnly = false;
  uint32_t blockCount = 0;  // with the blocks made in the open transaction
  int32_t dirtiedHead = -1;
  bool transactionOpen = false;
  uint32_t currentTransaction = 1;
  uint32_t nextRecordId = 1;
  // Whether the ids of the tables' newest rows were looked at since the
  // open (DirectoryCheck.h): before the first id is handed out.
  bool idsLookedAt = true;
  uint32_t cachedBlocks = 0;
  bool openInProgress = false;
  bool partialBlock = false;  // the file ends inside a block
  uint32_t directoryRoot = 0;

  // As the file holds them, before the open transaction.
  uint32_t committedBlockCount = 0;
  uint32_t committedDirectoryRoot = 0;
  uint32_t writtenNextRecordId = 1;
  // A change failed half way: nothing more may change until the
  // transaction is rolled back (a commit rolls it back).
  bool mustRollBack = false;
  // Why it must (the error of the failed change), for the refusals and
  // the rollback that follow, which happen in later calls.
  qndbStoreError rollBackReason;
  // The file could not be put back after a failed commit: only closing it
  // is left (the next open repairs it from the journal).
  bool broken = false;

  // The directory keys of the tables found by name (the name's bytes as
  // asked for), so that the next look seeks instead of walking the
  // directory; emptied when a table is made or a transaction rolled back,
  // and each checked when used.
  std::unordered_map<std::string, std::string> tableKeys;

  // The most blocks the cache holds between operations (TrimBlockCache).
  uint32_t cacheLimit;
  // The replacement policy's memory: the entry GetBlock handed out last
  // (compared, never followed: it may be gone), the block the last miss
  // read, and how many misses in a row read blocks just after the one
  // before (a walk over a table stored in order).
  const qndbRecordTracking* lastGot = nullptr;
  uint32_t lastMissed = 0;
  uint32_t missRun = 0;
  // The block a walk read last, while it is cached and still the walk's:
  // the walk's blocks go in the order it read them.
  qndbRecordTracking* lastWalked = nullptr;
  // Blocks of the open transaction written into the file before its
  // commit: the journal begun for them (where its next batch goes), and
  // the blocks whose originals it holds or will hold: those in the journal,
  // and those kept as the transaction first changed them (originals), which
  // go to the journal a batch at a time (TransactionJournal.h).
  bool spilled = false;
  qndb::JournalAppender journal;
  // The journal's batches the header binds (TransactionJournal.h): a block
  // whose original is in a later one is written only once the header
  // binds that one too.
  uint32_t boundBatches = 0;
  std::unordered_set<uint32_t> journaled;
  qndb::JournalBatch originals;
  // The database's identity and the tag of the open (or last) transaction,
  // as the header holds them: every journal of the file names both.
  uint8_t databaseId[QN_DB_IDENTITY_LENGTH] = {};
  uint32_t transactionTag = 0;

  qndbStoreError error;
  qndbRecovery recovery;
  qndbPlaceHolders* places = nullptr;  // owned; made by the tree layer
  // The savepoint held (Savepoint.h), or null.
  qndbSavepoint* savepoint = nullptr;
};

// Opens a database file, read-write or else (when it may not be written)
// read-only, and rolls back a transaction left unfinished. Null when the
// path names no file that opens (kStoreCannotOpen), another opener has it
// (kStoreInUse), it is not a database file (kStoreNotADatabase), it is
// damaged (kStoreDamaged), cannot be read (kStoreReadFailed), or holds an
// unfinished transaction that cannot be rolled back (kStoreUnrecoverable);
// *error says which.
qndbFile* OpenDatabaseFile(const string& path, qndbStoreError* error = nullptr);
// Creates (or empties) the file: the header and the empty directory block,
// on the disk when this returns. A name nothing holds gets a file made
// anew (O_CREAT | O_EXCL). Null on failure; a file another opener has is
// left as it is (kStoreInUse), and so is one another user put in a folder
// other users may write (kStoreCannotOpen; PlantedLinks.h).
qndbFile* CreateDatabaseFileImage(const string& path, qndbStoreError* error = nullptr);
// Closes a file that could not be made whole, rolling back what it holds,
// and removes it with its journal: a failed creation leaves no file behind.
void DiscardDatabaseFile(qndbFile* file);
// Commits, writes the next record id, closes and deletes the file object.
// False when the commit, a write or the close failed, *error then saying
// why (the object is deleted anyway).
bool CloseDatabaseFile(qndbFile* file, qndbStoreError* error = nullptr);

// Block n, pinned; null when it cannot be read or is damaged (see
// file->error). Pair each with ReleaseBlock.
uint8_t* GetBlock(qndbFile* file, uint32_t n);
void ReleaseBlock(qndbFile* file, uint8_t* data);
// A new block of the tag, pinned and dirty, with the owner given (or its
// own number for kBlockOwnsItself).
uint8_t* NewBlock(qndbFile* file, uint32_t tag, uint32_t owner, uint32_t* number);
// Call before changing a block. Begins the transaction when none is open;
// false (nothing may change) for a read-only file or a failed begin.
bool MarkDirty(uint8_t* block, qndbFile* file);
uint32_t CurrentTransaction(qndbFile* file);
// Hands out the next record id; 0 when none is left (kStoreFull), or when
// the first, which first looks for ids in use past the file's next id,
// could not read what it looks at (the read's error).
uint32_t NextRecordId(qndbFile* file);

bool BeginTransaction(qndbFile* file);
bool CommitTransaction(qndbFile* file);
bool RollbackTransaction(qndbFile* file);

// The bound of the block cache, in blocks of 8 KB: of files opened from
// now on (SetDefaultBlockCacheLimit; 1024 at first, 8 MB), or of one file.
void SetDefaultBlockCacheLimit(uint32_t blocks);
uint32_t DefaultBlockCacheLimit();
void SetBlockCacheLimit(qndbFile* file, uint32_t blocks);
// Brings a cache grown past its bound back under it, oldest blocks first:
// blocks changed by the open transaction are written out (their originals
// journaled first). Call it between operations only, no tree in the middle
// of one: the trees open on the file find their places again by key.
// Pinned blocks stay. False when writing out failed (the transaction must
// then be rolled back; the file's error says why).
bool TrimBlockCache(qndbFile* file);

// The error of the file's last failed operation (code 0 when none).
const qndbStoreError& StoreError(const qndbFile* file);
void ClearStoreError(qndbFile* file);

// Internal to the store.
namespace qndb {
// While the transaction must be rolled back: the error of the change that
// failed (kept from the file's error when first seen), or a general one.
qndbStoreError RollBackReason(qndbFile* file);
// Refuses a change while the transaction must be rolled back, saying why.
void RefuseUntilRolledBack(qndbFile* file);
// False, with kStoreOtherProcess, in a process forked from the one that
// opened the file since. Inline, the refusal apart: every block fetched
// and every change asks it.
bool RefuseForkedProcess(qndbFile* file);
inline bool OpenedHere(qndbFile* file) {
  return ClaimedInThisProcess(file->identity) || RefuseForkedProcess(file);
}
void SetError(qndbFile* file, int32_t code, const std::string& message);
void SetErrnoError(qndbFile* file, int32_t code, const std::string& message, int e);
void Damaged(qndbFile* file, const std::string& what);
void ReadOnly(qndbFile* file);
// A failed read of the file: kStoreReadFailed with the system's reason, or
// kStoreDamaged when the file ends before what was read.
void ReadFailed(qndbFile* file, const std::string& what);
// The block's cache entry, or null when it is not cached.
qndbRecordTracking* FindEntry(qndbFile* file, uint32_t n);
// The entry whose image the block's bytes are (inline: a seek asks it for
// each block on its way down).
inline qndbRecordTracking* EntryOf(uint8_t* data) {
  // The image is the first member of a standard-layout base.
  return static_cast<qndbRecordTracking*>(reinterpret_cast<qndbRecordBlock*>(data));
}
void UnlinkEntry(qndbRecordTracking* entry);
// Takes the entry out of the cache for good: deleted, or, while a caller
// still holds its bytes, zeroed and left to go at its last unpin.
void DropEntry(qndbRecordTracking* entry);
void DeleteAllEntries(qndbFile* file);
// Reads block n into the entry's image and checks it; false and the
// file's error otherwise.
bool LoadBlock(qndbFile* file, qndbRecordTracking* entry, uint32_t n);
// Tells the place holders that records are about to move, and as the
// file closes, that it goes.
void PlacesMove(qndbFile* file);
void PlacesGo(qndbFile* file);
}  // namespace qndb
