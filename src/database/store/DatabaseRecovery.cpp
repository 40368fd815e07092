#include "database/store/DatabaseRecovery.h"

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/Identities.h"
#include "database/store/JournalNames.h"
#include "database/store/JournalReader.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"

namespace qndb {

namespace {

bool Refuse(qndbFile* file, const std::string& why, int e = 0) {
  SetErrnoError(file, kStoreUnrecoverable,
                "The database file holds an unfinished transaction that cannot be rolled back: " +
                    why,
                e);
  return false;
}

bool WriteFailed(qndbFile* file) {
  return Refuse(file, "writing the file failed", StreamErrno(file->stream));
}

// What the heads of the file's blocks say of the transaction.
struct BlockHeads {
  // Stamped with it, in order.
  std::vector<uint32_t> stamped;
  // Neither stamped with it nor blank, in order: blocks as a commit before
  // it left them, which no rollback may cut off. (A blank head, all zeros,
  // is a block never written: the file grew past it when a later block of
  // the transaction went out first. Every block the store writes carries
  // its tag.) The end of a file cut short inside a block counts as that
  // block, unless what there is of its head is blank or names the
  // transaction.
  std::vector<uint32_t> committed;
};

bool Blank(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; i++)
    if (bytes[i]) return false;
  return true;
}

// False when the file cannot be read.
bool ReadBlockHeads(qndbFile* file, uint32_t transaction, BlockHeads* heads) {
  uint8_t head[QN_DB_BLOCK_HEAD_LENGTH];
  for (uint32_t n = 0; n < file->blockCount; ++n) {
    if (!ReadAt(file->stream, BlockPosition(n), head, sizeof head)) return false;
    if (BlockStamp(head) == transaction) heads->stamped.push_back(n);
    else if (!Blank(head, sizeof head)) heads->committed.push_back(n);
  }
  if (!file->partialBlock) return true;
  // A block being added when the program stopped: its stamp tells only
  // once it is there.
  int64_t length = file->stream->GetLength();
  if (length < 0) return false;
  int64_t there = length - (int64_t)BlockPosition(file->blockCount);
  int32_t n = (int32_t)std::min<int64_t>(there, (int64_t)sizeof head);
  if (n <= 0 || !ReadAt(file->stream, BlockPosition(file->blockCount), head, n)) return false;
  bool stampThere = n >= (int32_t)(offsetof(DatabaseBlockHead, stamp) + 4);
  if (stampThere && BlockStamp(head) != transaction && !Blank(head, (size_t)n))
    heads->committed.push_back(file->blockCount);
  return true;
}

// Why a journal cannot undo the transaction, or "" when it can: it is the
// file's and this transaction's, each image is an original (of a block an
// earlier transaction wrote) of what the file holds or of a block the
// transaction wrote, and it holds every block of the file the transaction
// wrote.
std::string Mismatch(qndbFile* file, JournalReader* reader, uint32_t transaction,
                     const BlockHeads& heads, bool* unreadable) {
  const JournalBinding& b = reader->Binding();
  if (b.Identified() && (!HasIdentity(file->databaseId) ||
                         memcmp(b.identity, file->databaseId, QN_DB_IDENTITY_LENGTH) != 0))
    return "belongs to another database file";
  if (b.transaction != transaction || (b.Identified() && b.tag != file->transactionTag) ||
      b.blockCount > file->blockCount)
    return "was written for another state of the file";
  // The blocks from its count on are cut off: each must be the
  // transaction's. One a commit before it left there says the file had
  // more blocks than the journal names.
  auto kept = std::lower_bound(heads.committed.begin(), heads.committed.end(), b.blockCount);
  if (kept != heads.committed.end())
    return "names " + std::to_string(b.blockCount) +
           " blocks before the transaction, but block " + std::to_string(*kept) +
           " holds data committed before it";
  std::vector<uint8_t> image(QN_DB_BLOCK_SIZE), block(QN_DB_BLOCK_SIZE);
  std::vector<uint32_t> covered;
  for (size_t i = 0; i < reader->ImageCount(); i++) {
    uint32_t n = reader->ImageBlock(i);
    if (!reader->ReadImage(i, image.data())) {
      *unreadable = true;
      return "cannot be read";
    }
    if (!ReadAt(file->stream, BlockPosition(n), block.data(), QN_DB_BLOCK_SIZE))
      return "cannot be compared with the file: reading the file failed";
    // An original was last changed by a transaction before this one.
    if (BlockStamp(image.data()) >= transaction ||
        (BlockStamp(block.data()) != transaction && image != block))
      return "was written for another state of the file";
    covered.push_back(n);
  }
  std::sort(covered.begin(), covered.end());
  for (uint32_t n : heads.stamped)
    if (n < b.blockCount && !std::binary_search(covered.begin(), covered.end(), n))
      return "was written for another state of the file";
  return "";
}

// Writes the journal's images back and cuts off the blocks the
// transaction added.
bool Restore(qndbFile* file, JournalReader* reader) {
  std::vector<uint8_t> image(QN_DB_BLOCK_SIZE);
  for (size_t i = 0; i < reader->ImageCount(); i++) {
    if (!reader->ReadImage(i, image.data()))
      return Refuse(file, "its journal cannot be read", reader->Errno());
    if (!WriteAt(file->stream, BlockPosition(reader->ImageBlock(i)), image.data(),
                 QN_DB_BLOCK_SIZE))
      return WriteFailed(file);
  }
  uint32_t blocks = reader->Binding().blockCount;
  if (!SyncFile(file->stream) || !SetLengthOf(file->stream, BlockPosition(blocks)))
    return WriteFailed(file);
  file->blockCount = blocks;
  file->partialBlock = false;
  file->recovery.journalRestored = true;
  file->recovery.imagesRestored = (uint32_t)reader->ImageCount();
  return true;
}

bool ClearFlag(qndbFile* file) {
  uint8_t flag[4] = {0, 0, 0, 0};
  if (!SyncFile(file->stream) ||
      !WriteAt(file->stream, offsetof(DatabaseFileHeader, openTransaction), flag, 4) ||
      !SyncFile(file->stream))
    return WriteFailed(file);
  return true;
}

}  // namespace

bool RecoverInterruptedTransaction(qndbFile* file, uint32_t transaction) {
  file->recovery.needed = true;
  file->recovery.transaction = transaction;
  // The file is claimed (FileClaims.h): no other program is in the middle
  // of the transaction.
  if (file->readOnly) return Refuse(file, "the file is open for reading only");

  BlockHeads heads;
  if (!ReadBlockHeads(file, transaction, &heads))
    return Refuse(file, "reading the file failed", StreamErrno(file->stream));
  std::string exact = file->journalPath;
  // Nothing of the transaction reached the blocks: the file is its last
  // commit, and whatever journal is beside it is of no use.
  if (heads.stamped.empty() && !file->partialBlock) {
    if (!ClearFlag(file)) return false;
    RemoveJournal(exact);
    return true;
  }

  // The first reason a journal was found wanting, for the refusal.
  std::string why;
  int whyErrno = 0;
  for (const std::string& name : JournalCandidates(file->path, file->stream->Descriptor())) {
    JournalReader reader;
    JournalState state = reader.Read(name);
    std::string wanting;
    bool unreadable = false;
    switch (state) {
      case JournalState::kAbsent: continue;
      case JournalState::kUnreadable: wanting = "cannot be read"; unreadable = true; break;
      case JournalState::kNotUnderstood: wanting = "is not one this program can read"; break;
      case JournalState::kCutShort: wanting = "is incomplete"; break;
      case JournalState::kWhole:
        wanting = Mismatch(file, &reader, transaction, heads, &unreadable);
        break;
    }
    if (wanting.empty()) {
      if (!Restore(file, &reader) || !ClearFlag(file)) return false;
      RemoveJournal(name);
      return true;
    }
    if (why.empty()) {
      why = "its journal " + name + " " + wanting;
      whyErrno = unreadable ? reader.Errno() : 0;
    }
  }
  if (why.empty()) why = "its journal is missing (looked for " + exact + ")";
  return Refuse(file, why, whyErrno);
}

}  // namespace qndb
