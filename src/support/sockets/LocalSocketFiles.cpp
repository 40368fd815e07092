#include "support/sockets/LocalSocketFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>

#include "support/streams/PlantedLinks.h"

namespace {

// Whether the path and its terminating zero fit a socket address (the
// file is also named by the C text when it is removed).
bool FitsAnAddress(const string& path) {
  return (size_t)path.Length() < sizeof(((struct sockaddr_un*)nullptr)->sun_path);
}

// How often a connect walks the path again when a link appeared at the
// last name after the walk (the walk judges it then).
constexpr int kConnectAttempts = 8;

// The address of a name through /proc; false when it does not fit.
bool ProcAddress(const char* format, int fd, const char* name, struct sockaddr_un* at,
                 socklen_t* length) {
  memset(at, 0, sizeof *at);
  at->sun_family = AF_UNIX;
  int n = snprintf(at->sun_path, sizeof at->sun_path, format, fd, name);
  if (n < 0 || (size_t)n >= sizeof at->sun_path) return false;
  *length = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + (size_t)n);
  return true;
}

// The call on the name relative to the folder, from a thread of its own
// whose working folder is that folder: for a name that does not fit an
// address behind "/proc/self/fd/<folder>/", or where /proc is missing.
// The process's working folder stays as it is.
int CallInFolder(int socket, int folder, const std::string& name, LocalSocketCall call) {
  struct sockaddr_un at;
  memset(&at, 0, sizeof at);
  at.sun_family = AF_UNIX;
  if (name.size() >= sizeof at.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  memcpy(at.sun_path, name.data(), name.size());
  socklen_t length = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + name.size());
  int rc = -1, err = 0;
  std::thread worker([&] {
    if (unshare(CLONE_FS) != 0 || fchdir(folder) != 0) {
      err = errno;
      return;
    }
    rc = call(socket, (struct sockaddr*)&at, length);
    err = errno;
  });
  worker.join();
  errno = err;
  return rc;
}

int BindInFolder(int socket, int folder, const std::string& name, LocalSocketCall bind) {
  struct sockaddr_un at;
  socklen_t length;
  if (ProcAddress("/proc/self/fd/%d/%s", folder, name.c_str(), &at, &length)) {
    int rc = bind(socket, (struct sockaddr*)&at, length);
    // ENOENT: the folder is there (held open), so /proc is not.
    if (rc == 0 || errno != ENOENT) return rc;
  }
  return CallInFolder(socket, folder, name, bind);
}

}  // namespace

void LocalSocketFile::Forget() {
  if (mFolder >= 0) {
    int saved = errno;
    close(mFolder);
    errno = saved;
  }
  mFolder = -1;
  mName.clear();
}

int LocalSocketFile::Bind(int socket, const string& path, LocalSocketCall bind) {
  Forget();
  // The path must fit an address as given: the application names the
  // socket by it, and others reach it by it.
  if (!FitsAnAddress(path)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks(path.CString(), LastLink::kKeep, &place)) return -1;
  if (BindInFolder(socket, place.folder, place.name, bind) != 0) return -1;
  struct stat made;
  if (fstatat(place.folder, place.Name(), &made, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISSOCK(made.st_mode)) {
    mFolder = place.folder;
    place.folder = -1;
    mName = place.name;
    mDevice = made.st_dev;
    mInode = made.st_ino;
  }
  return 0;
}

int LocalSocketFile::Connect(int socket, const string& path, LocalSocketCall connect,
                             uid_t owner) {
  Forget();
  mForeignOwner = (uid_t)-1;
  if (!FitsAnAddress(path)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    PlantedLinkFreePlace place;
    if (!ReachWithoutPlantedLinks(path.CString(), LastLink::kFollow, &place)) return -1;
    int file = openat(place.folder, place.Name(), O_PATH | O_CLOEXEC | place.NoFollowOpen());
    if (file < 0) {
      // A link put at the last name since the walk: walk again, judging it.
      if (errno == ELOOP) continue;
      return -1;
    }
    struct stat reached;
    if (fstat(file, &reached) != 0 || !S_ISSOCK(reached.st_mode)) {
      close(file);
      errno = ECONNREFUSED;  // as connect answers for a file that is no socket
      return -1;
    }
    if (owner != (uid_t)-1 && reached.st_uid != owner) {
      close(file);
      mForeignOwner = reached.st_uid;
      errno = EPERM;
      return -1;
    }
    struct sockaddr_un at;
    socklen_t length;
    int rc;
    if (ProcAddress("/proc/self/fd/%d%s", file, "", &at, &length)) {
      rc = connect(socket, (struct sockaddr*)&at, length);
      if (rc != 0 && errno == ENOENT) rc = CallInFolder(socket, place.folder, place.name, connect);
    } else {
      rc = CallInFolder(socket, place.folder, place.name, connect);
    }
    int err = errno;
    close(file);
    if (rc == 0 || err == EAGAIN || err == EINPROGRESS) {
      mFolder = place.folder;
      place.folder = -1;
      mName = place.name;
      mDevice = reached.st_dev;
      mInode = reached.st_ino;
    }
    errno = err;
    return rc;
  }
  errno = ELOOP;
  return -1;
}

bool LocalSocketFile::Remove() {
  if (mFolder < 0) return false;
  struct stat now;
  if (fstatat(mFolder, mName.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(now.st_mode) &&
      now.st_dev == mDevice && now.st_ino == mInode)
    unlinkat(mFolder, mName.c_str(), 0);
  Forget();
  return true;
}
