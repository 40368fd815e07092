#include "support/sockets/LocalSocketFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>


#include "support/streams/PlantedLinks.h"

namespace {

// Whether the path and its terminating zero fit a socket address (the
// file is also named by the C text when it is removed).
bool FitsAnAddress(const string& path) {
  return (size_t)path.Length() < sizeof(((struct sockaddr_un*)nullptr)->sun_path);
}

// The address of a path; false when it does not fit.
bool AddressOf(const std::string& path, struct sockaddr_un* at, socklen_t* length) {
  memset(at, 0, sizeof *at);
  at->sun_family = AF_UNIX;
  if (path.size() >= sizeof at->sun_path) return false;
  memcpy(at->sun_path, path.data(), path.size());
  *length = (socklen_t)(offsetof(struct sockaddr_un, sun_path) + path.size());
  return true;
}

// The call on the name relative to the folder, from a thread of its own
// whose working folder is that folder: for a name that does not fit an
// address behind "/proc/self/fd/<folder>/", or where /proc is missing.
// The process's working folder stays as it is.
int CallInFolder(int socket, int folder, const std::string& name, LocalSocketCall call) {
  struct sockaddr_un at;
  socklen_t length;
  if (!AddressOf(name, &at, &length)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  struct Work {
    int socket, folder;
    struct sockaddr_un* at;
    socklen_t length;
    LocalSocketCall call;
    int rc = -1, err = 0;
  } work{socket, folder, &at, length, call};
  auto run = [](void* data) -> void* {
    Work* w = static_cast<Work*>(data);
    if (unshare(CLONE_FS) != 0 || fchdir(w->folder) != 0) {
      w->err = errno;
      return nullptr;
    }
    w->rc = w->call(w->socket, (struct sockaddr*)w->at, w->length);
    w->err = errno;
    return nullptr;
  };
  // A thread the system cannot make (its limit reached) is an error of the
  // call, not the end of the process (as std::thread's exception would be).
  pthread_t worker;
  int made = pthread_create(&worker, nullptr, run, &work);
  if (made != 0) {
    errno = made;
    return -1;
  }
  pthread_join(worker, nullptr);
  errno = work.err;
  return work.rc;
}

// The call on the path given through /proc (the place's NamePath or
// EntryPath), or on the name in the folder where that path does not fit or
// /proc is missing (ENOENT: the folder and the file are held open, so it
// is /proc that is not there).
int CallThroughProc(int socket, const std::string& proc, const PlantedLinkFreePlace& place,
                    LocalSocketCall call) {
  struct sockaddr_un at;
  socklen_t length;
  if (AddressOf(proc, &at, &length)) {
    int rc = call(socket, (struct sockaddr*)&at, length);
    if (rc == 0 || errno != ENOENT) return rc;
  }
  return CallInFolder(socket, place.folder, place.name, call);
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

void LocalSocketFile::Hold(PlantedLinkFreePlace* place, const struct stat& file) {
  mFolder = place->folder;
  place->folder = -1;
  mName = place->name;
  mDevice = file.st_dev;
  mInode = file.st_ino;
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
  // bind makes the name or fails (EADDRINUSE): it never follows a link.
  if (CallThroughProc(socket, place.NamePath(), place, bind) != 0) return -1;
  struct stat made;
  if (fstatat(place.folder, place.Name(), &made, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISSOCK(made.st_mode))
    Hold(&place, made);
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
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks(path.CString(), LastLink::kFollow, &place)) return -1;
  if (!place.Exists()) {
    errno = ENOENT;  // nothing there (a link of /proc holds no socket either)
    return -1;
  }
  if (!S_ISSOCK(place.status.st_mode)) {
    errno = ECONNREFUSED;  // as connect answers for a file that is no socket
    return -1;
  }
  if (owner != (uid_t)-1 && place.status.st_uid != owner) {
    mForeignOwner = place.status.st_uid;
    errno = EPERM;
    return -1;
  }
  // The socket judged is the socket connected to: through its descriptor.
  int rc = CallThroughProc(socket, place.EntryPath(), place, connect);
  int err = errno;
  if (rc == 0 || err == EAGAIN || err == EINPROGRESS) Hold(&place, place.status);
  errno = err;
  return rc;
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
