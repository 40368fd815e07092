#include "net/core/SocketDescriptors.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "net/core/SocketLibrary.h"
#include "support/streams/PlantedLinks.h"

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
  if (!SocketFunctions().unlink) return;
  // The name is judged and removed in the folder the walk reached: a link
  // another user planted on the way (PlantedLinks.h) does not lead the
  // removal to a socket of the user's elsewhere, and the entry judged is
  // the entry removed.
  PlantedLinkFreePlace place;
  struct stat info;
  if (!ReachWithoutPlantedLinks(path.CString(), LastLink::kKeep, &place) ||
      fstatat(place.folder, place.Name(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return;
  // A path that names a document rather than a socket is not ours to remove.
  if (S_ISSOCK(info.st_mode)) unlinkat(place.folder, place.Name(), 0);
}
