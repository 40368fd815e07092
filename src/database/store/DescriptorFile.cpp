/*
 * Keeps its own position and passes it to pread and pwrite, so the descriptor's shared offset is
 * neither used nor moved. System call failures go through Failed into errorCode; calls refused for
 * a closed descriptor or bad arguments leave it alone.
 */
#include "database/store/DescriptorFile.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qndb {

DescriptorFile::~DescriptorFile() { Close(); }

bool DescriptorFile::Failed() {
  // An errno of 0 becomes EIO, so a failure never records 0.
  errorCode = errno ? errno : EIO;
  return false;
}

bool DescriptorFile::Read(void* buffer, int32_t count, int32_t* actual) {
  if (actual) *actual = 0;
  if (mFd < 0 || count < 0 || (count > 0 && !buffer)) return false;
  int32_t done = 0;
  while (done < count) {
    ssize_t n = pread(mFd, (char*)buffer + done, (size_t)(count - done), (off_t)mPosition);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed();
    // Still a success: 20 bytes asked at position 90 of a 100-byte file give *actual 10.
    if (n == 0) break;  // the end
    done += (int32_t)n;
    mPosition += n;
  }
  if (actual) *actual = done;
  return true;
}

bool DescriptorFile::Write(const void* buffer, int32_t count) {
  if (mFd < 0 || count < 0 || (count > 0 && !buffer)) return false;
  int32_t done = 0;
  while (done < count) {
    ssize_t n = pwrite(mFd, (const char*)buffer + done, (size_t)(count - done), (off_t)mPosition);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so Failed needs one here.
      if (n == 0) errno = ENOSPC;
      return Failed();
    }
    done += (int32_t)n;
    mPosition += n;
  }
  return true;
}

bool DescriptorFile::Close() {
  if (mFd < 0) return false;
  // Linux has released the descriptor even when close is interrupted; a retry could close another
  // file's.
  bool ok = close(mFd) == 0 || errno == EINTR;
  mFd = -1;
  return ok || Failed();
}

bool DescriptorFile::SetPosition(int64_t position) {
  if (mFd < 0) return false;
  if (position < 0) {
    errno = EINVAL;
    return Failed();
  }
  mPosition = position;
  return true;
}

int64_t DescriptorFile::GetLength() {
  struct stat s;
  if (mFd < 0) return -1;
  if (fstat(mFd, &s) != 0) {
    Failed();
    return -1;
  }
  return (int64_t)s.st_size;
}

bool DescriptorFile::SetLength(int64_t length) {
  if (mFd < 0) return false;
  // mPosition stays put, even past a shortened end.
  if (ftruncate(mFd, (off_t)length) != 0) return Failed();
  return true;
}

}  // namespace qndb
