#include "runtime/threads/MutexLockFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "support/streams/TemporaryItems.h"

namespace {

// A file unlinked by its holder between our open and our flock is replaced
// by a new one; give up after this many such races.
constexpr int kLockAttempts = 16;

// A symbolic link planted under the name in the shared folder is never
// followed: it would lock (and make) a file of somebody else's choosing.
int OpenLockFile(const char* path) {
  int fd = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  // A lock file made by another user may be read-only to us; flock works on
  // a descriptor opened for reading as well.
  if (fd < 0 && errno == EACCES) fd = open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  return fd;
}

// Whether the path still names the file open on fd.
bool StillNamed(const char* path, int fd) {
  struct stat byPath, byDescriptor;
  if (stat(path, &byPath) != 0 || fstat(fd, &byDescriptor) != 0) return false;
  return byPath.st_dev == byDescriptor.st_dev && byPath.st_ino == byDescriptor.st_ino;
}

// The name becomes one file inside the folder: a path separator in it would
// reach out of the folder.
std::string FileName(const std::string& name) {
  std::string file = name;
  for (char& c : file)
    if (c == '/') c = ':';
  if (file == "." || file == "..") file = ":" + file;
  return file;
}

}  // namespace

const char* MutexLockFolder() { return "/tmp/"; }

MutexLockFile* MutexLockFile::Create(const std::string& name) {
  std::string path;
  if (name.empty()) {
    // Nobody else looks for it: it lives in the process's private folder,
    // which goes at quit even when the Mutex is never finalised.
    std::string folder = PrivateTemporaryFolder();
    if (folder.empty()) return nullptr;
    std::string pattern = folder + "/mutex_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    int fd = mkstemp(buffer.data());
    if (fd < 0) return nullptr;
    close(fd);
    path = buffer.data();
  } else {
    path = std::string(MutexLockFolder()) + FileName(name);
    int fd = OpenLockFile(path.c_str());
    if (fd < 0) return nullptr;
    close(fd);
  }
  return new MutexLockFile(path);
}

MutexLockFile::~MutexLockFile() { Unlock(); }

bool MutexLockFile::Lock() {
  if (mDescriptor >= 0) return false;  // our own lock excludes us as well
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    int fd = OpenLockFile(mPath.c_str());
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return false;
    }
    if (StillNamed(mPath.c_str(), fd)) {
      mDescriptor = fd;
      return true;
    }
    // Its holder unlinked it before we locked it: the lock lives on in the
    // file that now stands under the name, or in a new one.
    close(fd);
  }
  return false;
}

void MutexLockFile::Unlock() {
  if (mDescriptor < 0) return;
  close(mDescriptor);  // drops the flock
  mDescriptor = -1;
}

void MutexLockFile::RemoveFile() {
  if (!Locked() && !Lock()) return;  // held elsewhere: the file must stay
  unlink(mPath.c_str());
  Unlock();
}
