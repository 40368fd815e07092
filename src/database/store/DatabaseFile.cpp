// Opening, creating and closing database files.
#include "database/store/DatabaseFile.h"

#include <string.h>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseRecovery.h"
#include "database/store/Journal.h"
#include "database/store/StreamIO.h"
#include "database/store/Tree.h"
#include "support/streams/DataFile.h"
#include "support/strings/String.h"

using namespace qndb;

qndbFile::qndbFile() {}

qndbFile::~qndbFile() {
  for (qndbTree* tree : trees) tree->Detach();
  trees.clear();
  DeleteAllEntries(this);
  if (stream) {
    UnlockFile(stream);
    stream->Close();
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
  file->path = path.CString();
  file->stream = NewDataFile();
  return file;
}

}  // namespace

qndbFile* OpenDatabaseFile(const string& path, qndbStoreError* error) {
  qndbFile* file = NewFileObject(path);
  file->openInProgress = true;
  if (path.IsEmpty()) {
    SetError(file, kStoreCannotOpen, "No database file was named");
    return Fail(file, error);
  }
  DataFile* stream = file->stream;
  if (!stream->Open(file->path.c_str(), kDataFileReadWritePermission)) {
    if (!stream->Open(file->path.c_str(), kDataFileReadPermission)) {
      SetErrnoError(file, kStoreCannotOpen, "Unable to open the database file", stream->errorCode);
      return Fail(file, error);
    }
    file->readOnly = true;
  }
  if (!LockFile(stream, false)) {
    SetError(file, kStoreCannotOpen, "Another program is repairing the database file");
    return Fail(file, error);
  }
  uint8_t header[QN_DB_HEADER_LENGTH];
  if (!ReadAt(stream, 0, header, sizeof header) ||
      Load32(header + offsetof(DatabaseFileHeader, magic)) != QN_DB_MAGIC ||
      Load32(header + offsetof(DatabaseFileHeader, version)) != QN_DB_VERSION) {
    SetError(file, kStoreNotADatabase, "The file is not a database file");
    return Fail(file, error);
  }
  int64_t length = stream->GetLength();
  if (length < 0) {
    SetErrnoError(file, kStoreCannotOpen, "Unable to read the database file", stream->errorCode);
    return Fail(file, error);
  }
  // Blocks are addressed with 31 bits: a longer file is none we wrote.
  if (length > INT32_MAX) {
    SetError(file, kStoreNotADatabase, "The file is not a database file");
    return Fail(file, error);
  }
  file->blockCount = ((uint32_t)length - QN_DB_HEADER_LENGTH) / QN_DB_BLOCK_SIZE;
  uint32_t transaction = Load32(header + offsetof(DatabaseFileHeader, transaction));
  uint32_t flag = Load32(header + offsetof(DatabaseFileHeader, openTransaction));
  if (flag > 1) {
    Damaged(file, "its header is not valid");
    return Fail(file, error);
  }
  if (flag == 1 && !RecoverInterruptedTransaction(file, transaction)) return Fail(file, error);
  // A journal beside a file without an open transaction is left from a
  // commit that finished: it must never be taken for a later one's.
  if (flag == 0 && !file->readOnly) RemoveJournal(JournalPath(file->path));
  file->currentTransaction = transaction + 1;
  file->nextRecordId = Load32(header + offsetof(DatabaseFileHeader, nextRecordId));
  file->writtenNextRecordId = file->nextRecordId;
  file->directoryRoot = Load32(header + offsetof(DatabaseFileHeader, directoryRoot));
  file->committedBlockCount = file->blockCount;
  file->committedDirectoryRoot = file->directoryRoot;
  if (file->directoryRoot >= file->blockCount) {
    Damaged(file, "its table directory is missing");
    return Fail(file, error);
  }
  file->openInProgress = false;
  if (error) error->Clear();
  return file;
}

qndbFile* CreateDatabaseFileImage(const string& path, qndbStoreError* error) {
  qndbFile* file = NewFileObject(path);
  DataFile* stream = file->stream;
  // A journal left by the file this one replaces must not be taken for
  // one of its own.
  if (!path.IsEmpty()) RemoveJournal(JournalPath(file->path));
  if (path.IsEmpty() || !stream->Create(file->path.c_str())) {
    SetErrnoError(file, kStoreCannotOpen, "Unable to create the database file",
                  stream->errorCode);
    return Fail(file, error);
  }
  LockFile(stream, false);
  // The header and block 0, the directory's empty first leaf, written at
  // once: a new file is whole on the disk before anything else happens.
  uint8_t bytes[QN_DB_HEADER_LENGTH + QN_DB_BLOCK_SIZE];
  memset(bytes, 0, sizeof bytes);
  Store32(bytes + offsetof(DatabaseFileHeader, magic), QN_DB_MAGIC);
  Store32(bytes + offsetof(DatabaseFileHeader, version), QN_DB_VERSION);
  uint8_t* block = bytes + QN_DB_HEADER_LENGTH;
  Store32(block + offsetof(DatabaseBlockHead, tag), QN_DB_TAG_DIRECTORY);
  Store32(block + offsetof(DatabaseBlockHead, owner), 0);
  Store32(block + offsetof(DatabaseBlockHead, previousDirtied), 0xFFFFFFFFu);
  if (!stream->SetLength(0) || !WriteAt(stream, 0, bytes, sizeof bytes) || !SyncFile(stream) ||
      !SyncFolderOf(file->path)) {
    SetErrnoError(file, kStoreWriteFailed, "Unable to write the database file",
                  StreamErrno(stream));
    return Fail(file, error);
  }
  file->blockCount = file->committedBlockCount = 1;
  file->writtenNextRecordId = 0;
  if (error) error->Clear();
  return file;
}

bool CloseDatabaseFile(qndbFile* file) {
  if (!file) return false;
  bool ok = !file->broken && CommitTransaction(file);
  if (ok && !file->openInProgress && !file->readOnly &&
      file->nextRecordId != file->writtenNextRecordId) {
    uint8_t id[4];
    Store32(id, file->nextRecordId);
    ok = WriteAt(file->stream, offsetof(DatabaseFileHeader, nextRecordId), id, 4) &&
         SyncFile(file->stream);
  }
  for (qndbTree* tree : file->trees) tree->Detach();
  file->trees.clear();
  DeleteAllEntries(file);
  UnlockFile(file->stream);
  if (!file->stream->Close()) ok = false;
  delete file->stream;
  file->stream = nullptr;
  delete file;
  return ok;
}
