#include "net/core/SocketDescriptors.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "net/core/SocketLibrary.h"

bool SocketWouldBlock(int32_t err) {
  return err == EAGAIN || err == EWOULDBLOCK || err == EALREADY || err == EINPROGRESS ||
         err == EINTR;
}

bool SocketDescriptorUsable(int fd) { return fd >= 0; }

void SocketSetBlocking(int fd, bool blocking) {
  SocketLibrary& lib = SocketFunctions();
  int flags = lib.fcntl(fd, F_GETFL);
  if (flags >= 0) lib.fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK);
  lib.fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void SocketRemoveSocketFile(const string& path) {
  SocketLibrary& lib = SocketFunctions();
  struct stat info;
  // A path that names a document rather than a socket is not ours to remove.
  if (!lib.unlink || lstat(path.CString(), &info) != 0 || !S_ISSOCK(info.st_mode)) return;
  lib.unlink(path.CString());
}
