#include "database/store/StreamIO.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/streams/DataFile.h"

namespace qndb {

namespace {
int gLastErrno = 0;
}

int StreamErrno(DataFile* stream) {
  int e = stream && stream->errorCode ? stream->errorCode : gLastErrno;
  return e;
}

bool ReadAt(DataFile* stream, uint32_t position, void* bytes, int32_t n) {
  gLastErrno = 0;
  stream->errorCode = 0;
  if (position > 0x7FFFFFFFu || !stream->SetPosition((int32_t)position)) return false;
  int32_t actual = 0;
  stream->Read(bytes, n, &actual);
  return actual == n;
}

bool WriteAt(DataFile* stream, uint32_t position, const void* bytes, int32_t n) {
  gLastErrno = 0;
  stream->errorCode = 0;
  if (position > 0x7FFFFFFFu || (uint64_t)position + (uint64_t)n > 0x7FFFFFFFu) {
    gLastErrno = EFBIG;
    return false;
  }
  return stream->SetPosition((int32_t)position) && stream->Write(bytes, n);
}

bool SyncFile(DataFile* stream) {
  gLastErrno = 0;
  stream->errorCode = 0;
  stream->Flush();
  if (stream->errorCode) return false;
  int fd = stream->Descriptor();
  if (fd >= 0 && fsync(fd) != 0) {
    gLastErrno = errno;
    return false;
  }
  return true;
}

bool SyncFolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // nothing to sync through
  bool ok = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return ok;
}

bool LockFile(DataFile* stream, bool exclusive) {
  int fd = stream->Descriptor();
  if (fd < 0) return true;
  if (flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
  return errno != EWOULDBLOCK;
}

void UnlockFile(DataFile* stream) {
  int fd = stream->Descriptor();
  if (fd >= 0) flock(fd, LOCK_UN);
}

}  // namespace qndb
