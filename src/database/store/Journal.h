// The rollback journal beside a database file ("<file>-journal", named
// after the file itself: JournalNames.h). Before any block of a
// transaction is written into the database file, the original image of
// every block it overwrites, and the file's block count, are in the
// journal and on the disk. A program killed (or a power cut) while blocks
// of its transaction were in the file leaves the file's open-transaction
// flag set and the journal: opening the file writes the originals back and
// cuts off the blocks the transaction added (DatabaseRecovery.h).
//
// The journal is written in batches while the transaction runs (the
// originals kept as blocks are first changed, and those of blocks written
// out of a full cache before the commit), each batch on the disk before
// any of its blocks is overwritten; the commit adds the last batch. A
// batch counts when its check matches; one cut short or torn by a crash
// or a power cut (and any after it) had none of its blocks written yet.
//
// A journal is bound to its file: it names the database's identity, the
// tag and number of the transaction it was written for (all three from the
// file's header) and the file's block count before it; and before any
// block whose original is in a batch is written, the header binds every
// batch so far: their count and the check that ends the last of them
// (TransactionJournal.h, BindJournal). A journal that names anything else
// is another file's, or another state's, and is never applied; one that
// lacks a batch the header binds is refused (it would undo the blocks in
// part).
//
// The journal is made anew for each transaction that needs one: a file or
// a link left at its name is removed first, and the new one is made only
// where nothing is (never through a link). It is reached once: the file
// made stays open for its transaction, and its folder reached, so later
// batches go only into that file (and only while its name holds it), and
// its removal is made in that folder.
//
// Journal layout (big-endian): +0 "qndbjrnl" +8 u32 version 4
//   +12 u32 transaction +16 u32 block count before the transaction
//   +20 16 bytes the database's identity +36 u32 the transaction's tag
//   +40 u32 CRC-32C of the 40 bytes before it; then batches: u32 image
//   count N, N x (u32 block number, 8192 bytes), u32 CRC-32C of the batch's
//   bytes before it, continued from the CRC before the batch. Only the
//   first batch may be empty (it begins the journal: the block count).
// Journals of earlier builds (perhaps left by a crash) are read too; they
// name neither identity nor tag. Version 3: the same without +20..+39 (its
// head's CRC at +20, over 20 bytes), and empty batches anywhere. Versions
// 1 and 2: +20 u32 image count N, N images, then the SHA-256 (version 1,
// 32 bytes) or the CRC-32C (version 2) of everything before it.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "database/store/DatabaseFileFormat.h"

class DataFile;

namespace qndb {

enum : uint32_t {
  kJournalVersionSha256 = 1,
  kJournalVersionCrc = 2,
  kJournalVersionBatches = 3,
  kJournalVersion = 4,
};

inline constexpr char kJournalMagic[8] = {'q', 'n', 'd', 'b', 'j', 'r', 'n', 'l'};

// Where the fields above are, and how long the parts are.
enum : uint32_t {
  kJournalVersionAt = 8,
  kJournalTransactionAt = 12,
  kJournalBlockCountAt = 16,
  kJournalIdentityAt = 20,      // version 4
  kJournalTagAt = 36,           // version 4
  kJournalHeadLength = 44,      // version 4, its CRC included
  kJournalOldHeadLength = 24,   // versions 1 to 3
  kJournalImageLength = 4 + QN_DB_BLOCK_SIZE,  // block number and image
};

// What a journal was written for.
struct JournalBinding {
  uint32_t version = kJournalVersion;
  uint32_t transaction = 0;
  uint32_t blockCount = 0;  // of the file before the transaction
  // Named by version 4 only.
  uint8_t identity[QN_DB_IDENTITY_LENGTH] = {};
  uint32_t tag = 0;

  bool Identified() const { return version >= kJournalVersion; }
};

struct JournalImage {
  uint32_t block = 0;
  std::string bytes;  // 8192
};

// A whole journal in memory (tests write them so).
struct Journal : JournalBinding {
  std::vector<JournalImage> images;
};

std::string JournalPath(const std::string& databasePath);

// Where the next batch of a journal goes (length 0: the journal is not
// begun yet; the first batch makes the file). The file the first batch
// made stays open, and the folder its name is in stays reached, until
// Reset: later batches, their syncs and the journal's removal use them,
// never the path again (which another user could have changed meanwhile,
// and which costs a walk from the root each time).
struct JournalAppender {
  JournalAppender() = default;
  ~JournalAppender() { Reset(); }
  JournalAppender(const JournalAppender&) = delete;
  JournalAppender& operator=(const JournalAppender&) = delete;
  // Closes what is open and forgets everything (a journal not begun).
  void Reset();

  std::string path;
  JournalBinding binding;
  uint32_t length = 0;
  uint32_t crc = 0;  // of everything written so far
  uint32_t batches = 0;  // written so far, the first (which may be empty) included
  // The file the first batch made: later batches go into it alone.
  uint64_t device = 0;
  uint64_t inode = 0;
  // Batches written since the last sync, and whether the folder entry of
  // the file the first batch made is on the disk.
  bool unsynced = false;
  bool folderSynced = false;
  // The journal's length as its folder was last synced.
  uint32_t folderSyncedLength = 0;
  // Why the last append failed where the journal's name is the reason
  // ("its name /tmp/x.db-journal holds a pipe of another user (uid 1001),
  // ..."), or empty.
  std::string problem;
  // The journal's file (owned), and its folder (O_PATH) and name there.
  DataFile* stream = nullptr;
  int folder = -1;
  std::string name;
};

// A batch of images built where it is written from: each image is copied
// in once, as it is kept, and the batch goes to the journal in one write.
class JournalBatch {
 public:
  void Add(uint32_t block, const uint8_t* image);
  // Room for that many images, made once.
  void Reserve(size_t images);
  size_t Count() const { return mBlocks.size(); }
  const std::vector<uint32_t>& Blocks() const { return mBlocks; }
  // Empties the batch; its room stays for the next.
  void Clear();

 private:
  friend bool AppendJournal(JournalAppender*, JournalBatch*, bool, int*);
  std::string mBytes;  // the batch as written: u32 count, (u32 block, image)...
  std::vector<uint32_t> mBlocks;
};

// Adds the batch to the journal (an empty one only to begin it: a journal
// begun already gets no empty batch) and empties it. With sync, everything
// written to the journal, and its folder's entry (its name, its length
// where the file system keeps that there), then reaches the disk; without, the batch waits for a later sync (a batch that no
// sync has put down yet is only ever followed by the blocks it names after
// one has). On failure *error holds the errno (0 when none), the batch is
// left as it was, and the journal's length too (a batch cut short is
// written over by the next).
bool AppendJournal(JournalAppender* journal, JournalBatch* batch, bool sync, int* error);
// The same for images held apart, synced.
bool AppendJournal(JournalAppender* journal, const std::vector<JournalImage>& images, int* error);

// Writes the journal as one batch, in its version's layout (versions 1 to
// 3 as earlier builds wrote them), and puts it on the disk. On failure
// *error holds the errno (0 when none).
bool WriteJournal(const std::string& path, const Journal& journal, int* error);

// Removes what is at the journal's name (a link itself, never what it
// names); true when nothing is there any more. Like every operation on the
// journal, it reaches the name's folder without following a link another
// user planted on the way (support/streams/PlantedLinks.h).
bool RemoveJournal(const std::string& path);
// The same for the journal the appender made, in the folder it reached
// (by the path when it made none), and, with syncFolder, the removal put
// on the disk. Then Reset. False when the removal (or its sync) failed.
bool RemoveJournal(JournalAppender* journal, bool syncFolder);

// Opens the journal's file for reading (write false) or reading and
// writing, never through a link and only when it is an ordinary file; with
// device and inode not 0, only when it is that file. The stream (owned by
// the caller) reads and writes the descriptor opened, never the name
// again. Null on failure, errno saying why (ELOOP for a link, EINVAL for a
// file of another kind, ENOENT when nothing is there, ESTALE when another
// file is, EACCES for a planted link on the way).
DataFile* OpenJournalFile(const std::string& path, bool write, uint64_t device = 0,
                          uint64_t inode = 0);
// A stream for reading the journal file the appender keeps open (its
// descriptor again: no path looked up), or null.
DataFile* OpenJournalAgain(const JournalAppender& journal);

}  // namespace qndb
