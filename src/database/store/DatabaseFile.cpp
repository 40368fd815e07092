// Opening, creating and closing database files.
#include "database/store/DatabaseFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio_ext.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseRecovery.h"
#include "database/store/DirectoryCheck.h"
#include "database/store/Identities.h"
#include "database/store/Journal.h"
#include "database/store/JournalNames.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"
#include "support/streams/PathStatus.h"
#include "support/streams/PlantedLinks.h"
#include "support/strings/String.h"

using namespace qndb;

qndbFile::qndbFile() : cacheLimit(DefaultBlockCacheLimit()) {}

qndbFile::~qndbFile() {
  PlacesGo(this);
  DeleteAllEntries(this);
  if (stream) {
    ReleaseFile(stream, &identity);
    CloseStream(stream);
    delete stream;
  }
}

namespace {

// Hands the error to the caller and deletes the half-made file object.
qndbFile* Fail(qndbFile* file, qndbStoreError* error) {
  if (error) *error = file->error;
  delete file;
  return nullptr;
}

qndbFile* NewFileObject(const string& path) {
  auto* file = new qndbFile;
  file->path = path.IsEmpty() ? std::string() : path.CString();
  file->stream = NewDataFile();
  return file;
}

// What the path names must be a file: a folder, or a pipe or device that
// would wait for a writer or never end, is refused before it is opened.
// True for a path that names nothing yet (when missing is allowed).
bool PathIsAFile(qndbFile* file, bool missing) {
  struct stat s;
  if (!StatWithoutPlantedLinks(file->path.c_str(), &s)) {
    if (missing && errno == ENOENT) return true;
    SetErrnoError(file, kStoreCannotOpen, "Unable to open the database file", errno);
    return false;
  }
  if (S_ISDIR(s.st_mode)) {
    SetError(file, kStoreCannotOpen, "The database file names a folder, not a file");
    return false;
  }
  if (!S_ISREG(s.st_mode)) {
    SetError(file, kStoreCannotOpen, "The database file names no ordinary file");
    return false;
  }
  return true;
}

// A link another user may have put at the path (PlantedLinks.h) is not
// followed: the database would be read from, or written over, its target.
bool NoPlantedLink(qndbFile* file) {
  if (!PathCrossesPlantedLink(file->path.c_str())) return true;
  SetError(file, kStoreCannotOpen,
           "The database file's path goes through a symbolic link that another user may have "
           "put in a folder other users may write; it is not followed");
  return false;
}

// A file that another user put in a shared folder (PlantedLinks.h) is
// not made into a database: it would stay theirs, and they would read
// every row. It is opened without O_CREAT, which the rule of the opens
// that create does not see, so it is judged here.
bool NotPlanted(qndbFile* file) {
  if (!PlantedByAnotherUser(file->stream->Descriptor(), file->path.c_str())) return true;
  SetError(file, kStoreCannotOpen,
           "The database file's name is held by a file of another user in a folder other users "
           "may write; it is not written over");
  return false;
}

// Removes the file that the path leads to (through links that nobody
// planted), and only while it is the file made (its device and inode): a
// file put at the name since is not this one's to remove.
void RemoveMadeFile(const std::string& path, const struct stat& made) {
  PlantedLinkFreePlace place;
  struct stat there;
  if (ReachWithoutPlantedLinks(path.c_str(), LastLink::kFollow, &place) &&
      fstatat(place.folder, place.Name(), &there, place.NoFollowAt()) == 0 &&
      there.st_dev == made.st_dev && there.st_ino == made.st_ino)
    unlinkat(place.folder, place.Name(), 0);
}

enum class Made { kMade, kThere, kFailed };

// Makes the file where nothing is (O_CREAT | O_EXCL): a file that someone
// put at the name since it was looked at is never taken for a new one.
// kThere when something is at the name now; kFailed with errno.
Made MakeNewFile(const std::string& path, struct stat* made) {
  int fd = OpenWithoutPlantedLinks(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? Made::kThere : Made::kFailed;
  bool ok = fstat(fd, made) == 0;
  int e = errno;
  close(fd);
  errno = e;
  return ok ? Made::kMade : Made::kFailed;
}

// Opens the stream on the file of the path for reading and writing: one
// made anew where nothing was, else the one there, never emptied here.
// A link at the name to nothing (the user's own: planted ones are refused
// before) makes its target as ever.
bool OpenForCreation(qndbFile* file) {
  DataFile* stream = file->stream;
  struct stat seen;
  bool there = StatWithoutPlantedLinks(file->path.c_str(), &seen);
  bool link = LinkStatusWithoutPlantedLinks(file->path.c_str(), &seen) && S_ISLNK(seen.st_mode);
  if (!there && link) return CreateStream(stream, file->path);
  struct stat made;
  Made m = there ? Made::kThere : MakeNewFile(file->path, &made);
  if (m == Made::kFailed) {
    stream->errorCode = errno;
    return false;
  }
  if (!OpenStream(stream, file->path, kDataFileReadWritePermission)) {
    // The file made for it goes with the failed creation.
    int e = StreamErrno(stream);
    if (m == Made::kMade) RemoveMadeFile(file->path, made);
    stream->errorCode = e;
    return false;
  }
  if (m == Made::kMade) {
    // Still the file made: only its owner, or the folder's, could have put
    // another at the name since.
    struct stat opened;
    if (fstat(stream->Descriptor(), &opened) != 0 || opened.st_dev != made.st_dev ||
        opened.st_ino != made.st_ino) {
      stream->errorCode = ESTALE;
      return false;
    }
  }
  return true;
}

bool Claimed(qndbFile* file) {
  switch (ClaimFile(file->stream, &file->identity)) {
    case Claim::kClaimed: return true;
    case Claim::kOpenHere:
      SetError(file, kStoreInUse, "The database file is already open in this program");
      return false;
    case Claim::kOpenElsewhere:
      SetError(file, kStoreInUse, "The database file is in use by another program");
      return false;
    case Claim::kFailed: break;
  }
  SetErrnoError(file, kStoreCannotOpen, "Unable to open the database file", errno);
  return false;
}

// Whether the header begins with the magic number (of the bytes there are).
bool StartsLikeADatabase(const uint8_t* header, int64_t length) {
  uint8_t magic[4];
  Store32(magic, QN_DB_MAGIC);
  return length > 0 && memcmp(header, magic, (size_t)std::min<int64_t>(length, 4)) == 0;
}

bool ReadHeader(qndbFile* file, uint8_t* header) {
  DataFile* stream = file->stream;
  int64_t length = stream->GetLength();
  if (length < 0) {
    SetErrnoError(file, kStoreReadFailed, "Unable to read the database file", stream->errorCode);
    return false;
  }
  if (length == 0) {
    SetError(file, kStoreNotADatabase, "The file is empty, not a database file");
    return false;
  }
  int32_t n = (int32_t)std::min<int64_t>(length, QN_DB_HEADER_LENGTH);
  memset(header, 0, QN_DB_HEADER_LENGTH);
  if (!ReadAt(stream, 0, header, n)) {
    ReadFailed(file, "its header cannot be read whole");
    return false;
  }
  if (!StartsLikeADatabase(header, length)) {
    SetError(file, kStoreNotADatabase, "The file is not a database file");
    return false;
  }
  if (length < QN_DB_HEADER_LENGTH) {
    Damaged(file, "it ends inside its header");
    return false;
  }
  uint32_t version = Load32(header + offsetof(DatabaseFileHeader, version));
  if (version != QN_DB_VERSION) {
    SetError(file, kStoreNotADatabase,
             "The database file has format version " + std::to_string(version) +
                 ", which this program does not read");
    return false;
  }
  // Blocks are addressed with 31 bits: a longer file is none we wrote.
  if (length > INT32_MAX) {
    SetError(file, kStoreNotADatabase, "The file is too long to be a database file");
    return false;
  }
  file->blockCount = ((uint32_t)length - QN_DB_HEADER_LENGTH) / QN_DB_BLOCK_SIZE;
  file->partialBlock = ((uint32_t)length - QN_DB_HEADER_LENGTH) % QN_DB_BLOCK_SIZE != 0;
  return true;
}

// Closes a process's copy of a file that another process opened (this one
// was forked from it): nothing of it is written, what the stream still
// buffers is dropped (the opener writes its own), and the lock, which the
// two share, stays with the opener.
void LeaveToOpener(qndbFile* file) {
  PlacesGo(file);
  DeleteAllEntries(file);
  if (UnixDataFile* plain = PlainUnixDataFile(file->stream))
    if (plain->file) __fpurge(plain->file);
  delete file;
}

}  // namespace

qndbFile* OpenDatabaseFile(const string& path, qndbStoreError* error) {
  qndbFile* file = NewFileObject(path);
  file->openInProgress = true;
  if (path.IsEmpty()) {
    SetError(file, kStoreCannotOpen, "No database file was named");
    return Fail(file, error);
  }
  if (!NoPlantedLink(file) || !PathIsAFile(file, false)) return Fail(file, error);
  DataFile* stream = file->stream;
  if (!OpenStream(stream, file->path, kDataFileReadWritePermission)) {
    // Only a file that may not be written is opened for reading: any other
    // failure is the open's.
    int e = StreamErrno(stream);
    if ((e != EACCES && e != EROFS && e != EPERM) ||
        !OpenStream(stream, file->path, kDataFileReadPermission)) {
      SetErrnoError(file, kStoreCannotOpen, "Unable to open the database file",
                    StreamErrno(stream));
      return Fail(file, error);
    }
    file->readOnly = true;
  }
  if (!Claimed(file)) return Fail(file, error);
  file->journalPath = JournalPathOfFile(file->path);
  uint8_t header[QN_DB_HEADER_LENGTH];
  if (!ReadHeader(file, header)) return Fail(file, error);
  uint32_t transaction = Load32(header + offsetof(DatabaseFileHeader, transaction));
  uint32_t flag = Load32(header + offsetof(DatabaseFileHeader, openTransaction));
  if (flag > QN_DB_TRANSACTION_WRITTEN) {
    Damaged(file, "its header is not valid");
    return Fail(file, error);
  }
  memcpy(file->databaseId, header + offsetof(DatabaseFileHeader, identity), QN_DB_IDENTITY_LENGTH);
  file->transactionTag = Load32(header + offsetof(DatabaseFileHeader, transactionTag));
  // Every block is written whole, and on the disk before the flag is
  // cleared: a file without a transaction to roll back that ends inside a
  // block was cut short (one with a transaction may have been stopped while
  // it added the block, which the rollback drops).
  if (flag == 0 && file->partialBlock) {
    Damaged(file, "it ends inside block " + std::to_string(file->blockCount) +
                      " (the file was cut short)");
    return Fail(file, error);
  }
  // Nor may it end before the blocks its last commit left (named with the
  // tag: builds before named the count as a transaction began, which the
  // file reaches as well): a copy cut short, or a file system that kept
  // the blocks' data but not the file's new length. (One of no block at
  // all is refused below, as such.)
  InterruptedTransaction state = InterruptedTransactionOf(header);
  if (flag == 0 && state.counted && file->blockCount > 0 &&
      file->blockCount < state.blockCountBefore) {
    Damaged(file, "it ends at block " + std::to_string(file->blockCount) + ", but its last "
                      "commit left " + std::to_string(state.blockCountBefore) +
                      " blocks (its end was lost)");
    return Fail(file, error);
  }
  if (flag != 0 && !RecoverInterruptedTransaction(file, state)) return Fail(file, error);
  // A journal beside a file without an open transaction is left from a
  // commit that finished: it must never be taken for a later one's.
  if (flag == 0 && !file->readOnly) RemoveJournal(file->journalPath);
  file->currentTransaction = transaction + 1;
  // A file made and never changed says 0: its first id is 1.
  file->nextRecordId =
      std::max<uint32_t>(Load32(header + offsetof(DatabaseFileHeader, nextRecordId)), 1);
  file->directoryRoot = Load32(header + offsetof(DatabaseFileHeader, directoryRoot));
  file->committedBlockCount = file->blockCount;
  file->committedDirectoryRoot = file->directoryRoot;
  if (file->blockCount == 0) {
    Damaged(file, "it ends after its header");
    return Fail(file, error);
  }
  if (file->directoryRoot >= file->blockCount) {
    Damaged(file, "its table directory is missing");
    return Fail(file, error);
  }
  if (!CheckDirectory(file)) return Fail(file, error);
  file->idsLookedAt = false;
  // A next record id raised past the ids in use reaches the file with the
  // next transaction; closing a file only read writes nothing.
  file->writtenNextRecordId = file->nextRecordId;
  file->openInProgress = false;
  if (error) error->Clear();
  return file;
}

qndbFile* CreateDatabaseFileImage(const string& path, qndbStoreError* error) {
  qndbFile* file = NewFileObject(path);
  DataFile* stream = file->stream;
  if (path.IsEmpty()) {
    SetError(file, kStoreCannotOpen, "No database file was named");
    return Fail(file, error);
  }
  if (!NoPlantedLink(file) || !PathIsAFile(file, true)) return Fail(file, error);
  // A file that is there is emptied only once it is claimed, and found to
  // be this user's to replace: another opener's file, or one another user
  // put in a shared folder, is left as it is.
  if (FileIsClaimedHere(file->path.c_str())) {
    SetError(file, kStoreInUse, "The database file is already open in this program");
    return Fail(file, error);
  }
  if (!OpenForCreation(file)) {
    SetErrnoError(file, kStoreCannotOpen, "Unable to create the database file",
                  StreamErrno(stream));
    return Fail(file, error);
  }
  if (!NotPlanted(file) || !Claimed(file)) return Fail(file, error);
  file->journalPath = JournalPathOfFile(file->path);
  // A journal left by the file this one replaces must not be taken for
  // one of its own (its transaction numbers start again).
  if (!RemoveJournal(file->journalPath)) {
    SetErrnoError(file, kStoreCannotOpen,
                  "Unable to remove the journal of the database file it replaces", errno);
    return Fail(file, error);
  }
  // The header and block 0, the directory's empty first leaf, written at
  // once: a new file is whole on the disk before anything else happens.
  uint8_t bytes[QN_DB_HEADER_LENGTH + QN_DB_BLOCK_SIZE];
  memset(bytes, 0, sizeof bytes);
  Store32(bytes + offsetof(DatabaseFileHeader, magic), QN_DB_MAGIC);
  Store32(bytes + offsetof(DatabaseFileHeader, version), QN_DB_VERSION);
  NewDatabaseIdentity(file->databaseId);
  memcpy(bytes + offsetof(DatabaseFileHeader, identity), file->databaseId, QN_DB_IDENTITY_LENGTH);
  uint8_t* block = bytes + QN_DB_HEADER_LENGTH;
  Store32(block + offsetof(DatabaseBlockHead, tag), QN_DB_TAG_DIRECTORY);
  Store32(block + offsetof(DatabaseBlockHead, owner), 0);
  Store32(block + offsetof(DatabaseBlockHead, previousDirtied), 0xFFFFFFFFu);
  if (!SetLengthOf(stream, 0) || !WriteAt(stream, 0, bytes, sizeof bytes) || !SyncFile(stream) ||
      !SyncFolderOf(file->path)) {
    SetErrnoError(file, kStoreWriteFailed, "Unable to write the database file",
                  StreamErrno(stream));
    if (error) *error = file->error;
    DiscardDatabaseFile(file);
    return nullptr;
  }
  file->blockCount = file->committedBlockCount = 1;
  file->writtenNextRecordId = 0;
  if (error) error->Clear();
  return file;
}

void DiscardDatabaseFile(qndbFile* file) {
  if (!file) return;
  // Another process's file is not this one's to remove.
  if (!OpenedHere(file)) {
    CloseDatabaseFile(file);
    return;
  }
  std::string path = file->path;
  std::string journalPath = file->journalPath;
  // Nothing of the transaction reaches the file: it goes whole.
  file->broken = true;
  bool claimed = file->identity.claimed;
  struct stat made = {};
  made.st_dev = file->identity.device;
  made.st_ino = file->identity.inode;
  CloseDatabaseFile(file);
  if (!claimed || path.empty()) return;
  RemoveMadeFile(path, made);
  if (!journalPath.empty()) RemoveJournal(journalPath);
}

bool CloseDatabaseFile(qndbFile* file, qndbStoreError* error) {
  if (!file) {
    if (error) *error = StoreError(nullptr);
    return false;
  }
  file->error.Clear();
  if (!OpenedHere(file)) {
    if (error) *error = file->error;
    LeaveToOpener(file);
    return false;
  }
  bool ok = !file->broken && CommitTransaction(file);
  if (ok && !file->openInProgress && !file->readOnly &&
      file->nextRecordId != file->writtenNextRecordId) {
    uint8_t id[4];
    Store32(id, file->nextRecordId);
    ok = WriteAt(file->stream, offsetof(DatabaseFileHeader, nextRecordId), id, 4) &&
         SyncFile(file->stream);
    if (!ok)
      SetErrnoError(file, kStoreWriteFailed, "Unable to write the database file",
                    StreamErrno(file->stream));
  }
  if (file->broken && file->error.code == 0)
    SetError(file, kStoreUnrecoverable,
             "The database file must be opened again to be repaired");
  PlacesGo(file);
  DeleteAllEntries(file);
  ReleaseFile(file->stream, &file->identity);
  if (!CloseStream(file->stream) && ok) {
    ok = false;
    SetErrnoError(file, kStoreWriteFailed, "Unable to close the database file",
                  StreamErrno(file->stream));
  }
  delete file->stream;
  file->stream = nullptr;
  if (error) *error = ok ? qndbStoreError() : file->error;
  delete file;
  return ok;
}
