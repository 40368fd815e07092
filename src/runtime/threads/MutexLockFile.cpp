#include "runtime/threads/MutexLockFile.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "support/streams/PlantedLinks.h"
#include "support/streams/PrivateTemporaryFiles.h"
#include "support/streams/TemporaryItems.h"

// A folder of lock files, open for *at calls while a lock file of it lives.
class MutexLockFile::Folder {
 public:
  Folder(int fd, const std::string& path) : fd_(fd), path_(path) {}
  ~Folder() { close(fd_); }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // The folder at path (ending in "/"), reached without a planted link,
  // shared with the lock files that already have it open; null with errno.
  static std::shared_ptr<Folder> Of(const std::string& path);

 private:
  int fd_;
  std::string path_;
};

namespace {

// A file unlinked by its holder between our open and our flock is replaced
// by a new one; give up after this many such races.
constexpr int kLockAttempts = 16;
// How often an open judges the name again when it changed meanwhile.
constexpr int kOpenAttempts = 8;

// Opens the lock file of the name in the folder, made when nothing is
// there. A symbolic link at the name is never followed (it would lock, and
// make, a file of somebody else's choosing), nor is a pipe of another user
// opened.
int OpenLockFile(int folder, const std::string& name, const std::string& path) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    PlantedLinkFreePlace place;
    if (!ReachEntry(folder, name.c_str(), &place)) return -1;
    bool changed = false;
    int fd;
    if (!place.Exists()) {
      fd = OpenReached(place, path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666,
                       &changed);
      if (fd < 0 && errno == EEXIST) continue;  // made meanwhile: judged again
    } else {
      fd = OpenReached(place, path.c_str(), O_RDWR | O_CLOEXEC, 0, &changed);
      // A lock file made by another user may be read-only to us; flock works
      // on a descriptor opened for reading as well.
      if (fd < 0 && errno == EACCES && !changed && S_ISREG(place.status.st_mode))
        fd = OpenReached(place, path.c_str(), O_RDONLY | O_CLOEXEC, 0, &changed);
    }
    if (!changed) return fd;
  }
  errno = EAGAIN;
  return -1;
}

// Whether the name in the folder still holds the file open on fd.
bool StillNamed(int folder, const std::string& name, int fd) {
  struct stat byName, byDescriptor;
  if (fstatat(folder, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) != 0 ||
      fstat(fd, &byDescriptor) != 0)
    return false;
  return byName.st_dev == byDescriptor.st_dev && byName.st_ino == byDescriptor.st_ino;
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

std::shared_ptr<MutexLockFile::Folder> MutexLockFile::Folder::Of(const std::string& path) {
  static std::mutex* guard = new std::mutex;  // lives until exit
  static auto* open = new std::map<std::string, std::weak_ptr<Folder>>;
  std::lock_guard<std::mutex> hold(*guard);
  auto found = open->find(path);
  if (found != open->end()) {
    if (std::shared_ptr<Folder> folder = found->second.lock()) return folder;
    open->erase(found);
  }
  int fd = OpenFolderWithoutPlantedLinks(path.c_str());
  if (fd < 0) return nullptr;
  auto folder = std::make_shared<Folder>(fd, path);
  (*open)[path] = folder;
  return folder;
}

MutexLockFile::MutexLockFile(std::shared_ptr<Folder> folder, const std::string& name)
    : mFolder(std::move(folder)), mName(name), mPath(mFolder->path() + name) {}

MutexLockFile* MutexLockFile::Create(const std::string& name) {
  std::shared_ptr<Folder> folder;
  std::string file;
  int fd;
  if (name.empty()) {
    // Nobody else looks for it: it lives in the process's private folder,
    // which goes at quit even when the Mutex is never finalised.
    std::string path = PrivateTemporaryFolder();
    if (path.empty() || !(folder = Folder::Of(path + "/"))) return nullptr;
    fd = CreateUniqueFileAt(folder->fd(), "mutex_", 0600, &file);
  } else {
    if (!(folder = Folder::Of(MutexLockFolder()))) return nullptr;
    file = FileName(name);
    fd = OpenLockFile(folder->fd(), file, folder->path() + file);
  }
  if (fd < 0) return nullptr;
  close(fd);
  return new MutexLockFile(std::move(folder), file);
}

MutexLockFile::~MutexLockFile() { Unlock(); }

bool MutexLockFile::Lock() {
  if (mDescriptor >= 0) return false;  // our own lock excludes us as well
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    int fd = OpenLockFile(mFolder->fd(), mName, mPath);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return false;
    }
    if (StillNamed(mFolder->fd(), mName, fd)) {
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
  unlinkat(mFolder->fd(), mName.c_str(), 0);
  Unlock();
}
