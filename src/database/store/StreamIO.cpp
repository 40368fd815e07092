#include "database/store/StreamIO.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/streams/DataFile.h"
#include "support/streams/PlantedLinks.h"

namespace qndb {

namespace {

int gLastErrno = 0;

FaultPlan gPlan;
uint64_t gOperations = 0;
uint64_t gInjected = 0;

StoreIoCounts gIo;

StoreIoRecorder* gRecorder = nullptr;

std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Whether this operation is the one the plan makes fail (errno then set as
// the system would set it).
bool Injected(uint32_t kind, DataFile* stream = nullptr) {
  if (!(gPlan.kinds & kind)) return false;
  ++gOperations;
  if (gOperations != gPlan.failAt && !(gPlan.persistent && gOperations > gPlan.failAt))
    return false;
  ++gInjected;
  gLastErrno = gPlan.error;
  if (stream) stream->errorCode = gPlan.error;
  errno = gPlan.error;
  return true;
}

void Begin(DataFile* stream) {
  gLastErrno = 0;
  if (stream) stream->errorCode = 0;
}

// Keeps the reason of a failed operation of the stream for StreamErrno,
// also once the stream is gone.
bool Failed(DataFile* stream) {
  if (!gLastErrno) gLastErrno = stream->errorCode ? stream->errorCode : errno;
  return false;
}

}  // namespace

void SetFaultPlan(const FaultPlan& plan) {
  gPlan = plan;
  gOperations = 0;
  gInjected = 0;
}

void ClearFaultPlan() { gPlan = FaultPlan(); }

uint64_t FaultOperations() { return gOperations; }
uint64_t FaultsInjected() { return gInjected; }

const StoreIoCounts& StoreIo() { return gIo; }

void SetStoreIoRecorder(StoreIoRecorder* recorder) { gRecorder = recorder; }

StoreIoRecorder* StoreIoRecording() { return gRecorder; }

StoreFileId StoreFileIdOf(int fd) {
  StoreFileId id;
  struct stat s;
  if (fd >= 0 && fstat(fd, &s) == 0) {
    id.device = (uint64_t)s.st_dev;
    id.inode = (uint64_t)s.st_ino;
  }
  return id;
}

int StreamErrno(DataFile* stream) {
  int e = stream && stream->errorCode ? stream->errorCode : gLastErrno;
  return e;
}

bool CloseStream(DataFile* stream) {
  Begin(stream);
  if (gInjected && gPlan.persistent && (gPlan.kinds & kFaultWrite)) {
    if (UnixDataFile* plain = PlainUnixDataFile(stream))
      if (plain->file) __fpurge(plain->file);
  }
  return stream->Close() || Failed(stream);
}

bool OpenStream(DataFile* stream, const std::string& path, int32_t permission) {
  Begin(stream);
  if (Injected(kFaultOpen, stream)) return false;
  return stream->Open(path.c_str(), permission) || Failed(stream);
}

bool OpenFails() {
  Begin(nullptr);
  return Injected(kFaultOpen);
}

bool CreateStream(DataFile* stream, const std::string& path) {
  Begin(stream);
  if (Injected(kFaultOpen, stream)) return false;
  return stream->Create(path.c_str()) || Failed(stream);
}

bool ReadAt(DataFile* stream, uint32_t position, void* bytes, int32_t n) {
  Begin(stream);
  if (Injected(kFaultRead, stream)) return false;
  if (position > 0x7FFFFFFFu) return false;
  if (!stream->SetPosition((int32_t)position)) return Failed(stream);
  gIo.reads++;
  gIo.bytesRead += (uint64_t)n;
  int32_t actual = 0;
  errno = 0;
  stream->Read(bytes, n, &actual);
  if (actual == n) return true;
  // A read that ends early at the end of the file has no errno.
  if (stream->errorCode) gLastErrno = stream->errorCode;
  return false;
}

bool WriteAt(DataFile* stream, uint32_t position, const void* bytes, int32_t n) {
  Begin(stream);
  if (position > 0x7FFFFFFFu || (uint64_t)position + (uint64_t)n > 0x7FFFFFFFu) {
    gLastErrno = EFBIG;
    return false;
  }
  if (Injected(kFaultWrite, stream)) return false;
  gIo.writes++;
  gIo.bytesWritten += (uint64_t)n;
  if (!stream->SetPosition((int32_t)position) || !stream->Write(bytes, n)) return Failed(stream);
  if (gRecorder) gRecorder->Wrote(StoreFileIdOf(stream->Descriptor()), position, bytes, n);
  return true;
}

bool SetLengthOf(DataFile* stream, uint32_t length) {
  Begin(stream);
  if (length > 0x7FFFFFFFu) {
    gLastErrno = EFBIG;
    return false;
  }
  if (Injected(kFaultWrite, stream)) return false;
  if (!stream->SetLength((int32_t)length)) return Failed(stream);
  if (gRecorder) gRecorder->LengthSet(StoreFileIdOf(stream->Descriptor()), length);
  return true;
}

bool FlushStream(DataFile* stream) {
  Begin(stream);
  stream->Flush();
  return stream->errorCode == 0 || Failed(stream);
}

bool SyncFile(DataFile* stream) {
  Begin(stream);
  if (Injected(kFaultSync, stream)) return false;
  stream->Flush();
  if (stream->errorCode) return Failed(stream);
  // The bytes and the length that reads need, without the times of the
  // file: a commit's syncs then cost the disk no journal entry for an
  // mtime alone. A file that grew still has its new length put down.
  int fd = stream->Descriptor();
  if (fd >= 0 && fdatasync(fd) != 0) {
    gLastErrno = errno;
    return false;
  }
  if (gRecorder) gRecorder->Synced(StoreFileIdOf(fd));
  return true;
}

namespace {

// Syncs the folder open as fd (for reading), and closes it.
bool SyncFolder(int fd, const std::string& folder) {
  if (fd < 0) return true;  // nothing to sync through
  bool ok = fsync(fd) == 0 || errno == EINVAL;
  if (!ok) gLastErrno = errno;
  close(fd);
  if (ok && gRecorder) gRecorder->FolderSynced(folder);
  return ok;
}

}  // namespace

bool SyncFolderOf(const std::string& path) {
  Begin(nullptr);
  if (Injected(kFaultSync)) return false;
  std::string folder = FolderOfPath(path);
  return SyncFolder(OpenFolderWithoutPlantedLinks(folder.c_str()), folder);
}

bool SyncFolderAt(int folder, const std::string& path) {
  Begin(nullptr);
  if (Injected(kFaultSync)) return false;
  return SyncFolder(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC), FolderOfPath(path));
}

}  // namespace qndb
