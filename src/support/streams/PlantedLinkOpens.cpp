// Opens of what the walk judged (PlantedLinks.h): the file opened is the
// file looked at, a new file is made only where nothing is, and no open
// waits for the other end of a pipe.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/streams/PlantedLinks.h"
#include "support/streams/PlantedLinksInternal.h"

using namespace planted_links;

namespace {

// How often an open starts the walk again when the name changed after the
// walk; another user who keeps changing it gets the open refused.
constexpr int kOpenAttempts = 8;

void RefusedFile(const char* path, const char* what, const char* kind) {
  fprintf(stderr,
          "%s: %s: the %s there belongs to another user, who may have left it in a folder "
          "that others than this user and root may write\n",
          path, what, kind);
  fflush(stderr);
}

// Clears O_NONBLOCK again unless the caller asked for it.
int Blocking(int fd, bool keepNonblocking) {
  if (fd < 0 || keepNonblocking) return fd;
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

bool Writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY; }

}  // namespace

int OpenReached(const PlantedLinkFreePlace& place, const char* path, int flags, mode_t mode,
                bool* changed) {
  *changed = false;
  bool creates = (flags & O_CREAT) != 0;
  bool exclusive = creates && (flags & O_EXCL);
  bool nonblocking = (flags & O_NONBLOCK) != 0;
  int plain = (flags & ~(O_CREAT | O_EXCL | O_TRUNC)) | O_NONBLOCK;
  if (place.folder < 0) {
    errno = EBADF;
    return -1;
  }
  if (place.systemFollowsLast) {
    // A link of /proc: the system follows it to what a descriptor holds.
    return Blocking(openat(place.folder, place.Name(), flags | O_NONBLOCK, mode), nonblocking);
  }
  if (!place.Exists()) {
    if (!creates) {
      errno = ENOENT;
      return -1;
    }
    // Only where nothing is: what appeared there since is not taken for
    // the new file.
    int fd = openat(place.folder, place.Name(), plain | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd < 0 && errno == EEXIST && !exclusive) *changed = true;
    return Blocking(fd, nonblocking);
  }
  // A name that must be a folder ("sub/") is no file to make.
  if (creates && !place.name.empty() && place.name.back() == '/') {
    errno = EISDIR;
    return -1;
  }
  if (exclusive) {
    errno = EEXIST;
    return -1;
  }
  if (place.IsLink()) {
    errno = ELOOP;  // a link kept at the last name (O_NOFOLLOW)
    return -1;
  }
  if (place.IsFolder() && (creates || Writes(flags))) {
    errno = EISDIR;
    return -1;
  }
  bool theirs = place.HeldByAnotherUser();
  if (theirs && S_ISFIFO(place.status.st_mode)) {
    RefusedFile(path, "not opened", "pipe");
    errno = EACCES;
    return -1;
  }
  if (theirs && creates && S_ISREG(place.status.st_mode)) {
    RefusedFile(path, "not opened to be written", "file");
    errno = EACCES;
    return -1;
  }
  // The name again, not followed: it must still hold what was judged.
  int fd = openat(place.folder, place.Name(), plain | O_NOFOLLOW, 0);
  if (fd < 0) {
    if (errno == ENOENT || errno == ELOOP) *changed = true;
    return -1;
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !SameFile(opened, place.status)) {
    close(fd);
    *changed = true;
    errno = EAGAIN;
    return -1;
  }
  // Emptied only now that it is known to be the file judged.
  if ((flags & O_TRUNC) && Writes(flags) && S_ISREG(opened.st_mode) && ftruncate(fd, 0) != 0) {
    int saved = errno;
    close(fd);
    errno = saved;
    return -1;
  }
  return Blocking(fd, nonblocking);
}

int OpenWithoutPlantedLinks(const char* path, int flags, mode_t mode) {
  // As open does, a link at the last name is not followed with O_NOFOLLOW
  // (ELOOP) nor by an open that creates only where nothing is (EEXIST).
  LastLink last = (flags & O_NOFOLLOW) || ((flags & O_CREAT) && (flags & O_EXCL))
                      ? LastLink::kKeep
                      : LastLink::kFollow;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    PlantedLinkFreePlace place;
    if (!ReachWithoutPlantedLinks(path, last, &place)) return -1;
    bool changed = false;
    int fd = OpenReached(place, path, flags, mode, &changed);
    if (!changed) return fd;
  }
  errno = EAGAIN;
  return -1;
}

int OpenFolderWithoutPlantedLinks(const char* path) {
  return OpenWithoutPlantedLinks(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool PlantedByAnotherUser(int fd, const char* path) {
  struct stat file;
  if (fd < 0 || fstat(fd, &file) != 0) return false;
  if (!(S_ISREG(file.st_mode) || S_ISFIFO(file.st_mode)) || file.st_uid == geteuid()) return false;
  int saved = errno;
  PlantedLinkFreePlace place;
  bool reached = path && Walk(path, true, &place) == Walked::kReached;
  errno = saved;
  // The links of /proc lead to what a descriptor holds, in no folder.
  if (reached && place.systemFollowsLast) return false;
  bool judged = reached && place.Exists() && SameFile(place.status, file);
  return !judged || LeftByAnotherUser(place.folderStatus, place.status);
}
