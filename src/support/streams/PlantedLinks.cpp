#include "support/streams/PlantedLinks.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <deque>
#include <vector>

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;
// Longest link text read (PATH_MAX).
constexpr size_t kLongestLinkText = 4096;
// How often an open starts the walk again when a link appeared at the last
// name after the walk.
constexpr int kOpenAttempts = 8;
constexpr long kProcMagic = 0x9fa0;  // PROC_SUPER_MAGIC

enum class Walked { kReached, kPlanted, kFailed };

// An owned descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(-1); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd) {
    if (fd_ >= 0) {
      int saved = errno;
      close(fd_);
      errno = saved;
    }
    fd_ = fd;
  }

 private:
  int fd_;
};

int OpenFolderAt(int at, const char* name) {
  return openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Sticky and world-writable: anyone may add a name, only its owner (or the
// folder's) may take it away.
bool Shared(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

// The one rule under both: an entry of a shared folder that belongs to
// neither this process's user nor the folder's owner was put there by
// somebody else.
bool HeldByAnotherUser(const struct stat& folder, const struct stat& entry) {
  return Shared(folder) && entry.st_uid != geteuid() && entry.st_uid != folder.st_uid;
}

// Whether the link, an entry of the folder, may not be followed.
bool Planted(int folder, const struct stat& link) {
  struct stat in;
  if (fstat(folder, &in) != 0) return true;  // a folder that cannot be judged is not trusted
  return HeldByAnotherUser(in, link);
}

bool InProc(int folder) {
  struct statfs fs;
  return fstatfs(folder, &fs) == 0 && (long)fs.f_type == kProcMagic;
}

// The text of the link open as fd (O_PATH | O_NOFOLLOW): the link judged,
// not whatever has taken its name since.
bool LinkText(int fd, std::string* text) {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t n = readlinkat(fd, "", buffer.data(), buffer.size());
    if (n < 0) return false;
    if ((size_t)n < buffer.size()) {
      text->assign(buffer.data(), (size_t)n);
      return true;
    }
    if (buffer.size() >= kLongestLinkText) {
      errno = ENAMETOOLONG;
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The names of a path, in order, before what is already queued.
void QueueNames(const std::string& path, std::deque<std::string>* names) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    if (slash > at) parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  names->insert(names->begin(), parts.begin(), parts.end());
}

void Refused(const char* path) {
  fprintf(stderr,
          "%s: not followed: a symbolic link on the way was put there by another user in a "
          "folder everyone may write (sticky and world-writable)\n",
          path);
  fflush(stderr);
}

void RefusedFile(const char* path) {
  fprintf(stderr,
          "%s: not opened to be written: the file there belongs to another user, who left it "
          "in a folder everyone may write (sticky and world-writable)\n",
          path);
  fflush(stderr);
}

Walked Walk(const char* path, bool followLast, PlantedLinkFreePlace* place) {
  if (!path || !*path) {
    errno = ENOENT;
    return Walked::kFailed;
  }
  std::string whole = path;
  // A name that ends in "/" must be a folder, a link to one followed.
  bool folderWanted = whole.back() == '/';
  if (folderWanted) followLast = true;
  std::deque<std::string> names;
  QueueNames(whole, &names);
  Descriptor folder(OpenFolderAt(AT_FDCWD, whole[0] == '/' ? "/" : "."));
  if (folder.get() < 0) return Walked::kFailed;
  int links = 0;
  auto reach = [&](const std::string& name, bool systemFollows) {
    place->folder = folder.Release();
    // The "/" kept on the last name lets the system call insist on a folder.
    place->name = folderWanted && name != "." && name != ".." ? name + "/" : name;
    place->systemFollowsLast = systemFollows;
    return Walked::kReached;
  };
  while (!names.empty()) {
    std::string name = names.front();
    names.pop_front();
    bool last = names.empty();
    if (name == "." && !last) continue;
    if (last && (!followLast || name == "." || name == "..")) return reach(name, false);
    if (name == "..") {
      folder.Reset(OpenFolderAt(folder.get(), ".."));
      if (folder.get() < 0) return Walked::kFailed;
      continue;
    }
    Descriptor entry(openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (entry.get() < 0) {
      // A last name that does not exist yet is where a new file goes.
      if (last && errno == ENOENT) return reach(name, false);
      return Walked::kFailed;
    }
    struct stat info;
    if (fstat(entry.get(), &info) != 0) return Walked::kFailed;
    if (!S_ISLNK(info.st_mode)) {
      if (last) return reach(name, false);
      if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return Walked::kFailed;
      }
      folder.Reset(entry.Release());
      continue;
    }
    if (++links > kMostLinks) {
      errno = ELOOP;
      return Walked::kFailed;
    }
    if (Planted(folder.get(), info)) {
      errno = EACCES;
      return Walked::kPlanted;
    }
    if (InProc(folder.get())) {
      // The links of /proc lead to what a descriptor holds, not to a text.
      if (last) return reach(name, true);
      folder.Reset(OpenFolderAt(folder.get(), name.c_str()));
      if (folder.get() < 0) return Walked::kFailed;
      continue;
    }
    std::string text;
    if (!LinkText(entry.get(), &text)) return Walked::kFailed;
    if (text.empty()) {
      errno = ENOENT;
      return Walked::kFailed;
    }
    if (last && text.back() == '/') folderWanted = true;
    if (text[0] == '/') {
      folder.Reset(OpenFolderAt(AT_FDCWD, "/"));
      if (folder.get() < 0) return Walked::kFailed;
    }
    QueueNames(text, &names);
  }
  // The path, or the last link's text, ended at a folder ("/", "a/..").
  return reach(".", false);
}

}  // namespace

PlantedLinkFreePlace::~PlantedLinkFreePlace() {
  if (folder >= 0) close(folder);
}

int PlantedLinkFreePlace::NoFollowAt() const {
  return systemFollowsLast ? 0 : AT_SYMLINK_NOFOLLOW;
}

int PlantedLinkFreePlace::NoFollowOpen() const { return systemFollowsLast ? 0 : O_NOFOLLOW; }

std::string PlantedLinkFreePlace::PhysicalPath(const char* given) const {
  char link[32];
  snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
  std::vector<char> buffer(kLongestLinkText + 1);
  ssize_t n = readlink(link, buffer.data(), buffer.size() - 1);
  if (n <= 0 || buffer[0] != '/') return given;
  std::string path(buffer.data(), (size_t)n);
  if (name == ".") return path;
  return (path == "/" ? path : path + "/") + name;
}

bool ReachWithoutPlantedLinks(const char* path, LastLink last, PlantedLinkFreePlace* place) {
  if (place->folder >= 0) close(place->folder);
  place->folder = -1;
  Walked walked = Walk(path, last == LastLink::kFollow, place);
  if (walked == Walked::kPlanted) Refused(path);
  return walked == Walked::kReached;
}

bool PathCrossesPlantedLink(const char* path) {
  PlantedLinkFreePlace place;
  int saved = errno;
  bool planted = Walk(path, true, &place) == Walked::kPlanted;
  errno = saved;
  return planted;
}

namespace {

// An open that must start again from the walk: the name changed under it.
constexpr int kWalkAgain = -2;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The open of a file to be created (O_CREAT without O_EXCL) at a name of a
// shared folder. Nothing there: made anew, and only where nothing is
// (O_EXCL), so that a file left at the name in the meantime is never taken
// for the new one. Something there: judged first, and then opened without
// O_CREAT only if the name still holds what was judged; what is the user's
// own, or the folder's owner's, nobody else can take away or replace.
int OpenToCreateInShared(const PlantedLinkFreePlace& place, const char* path, int flags,
                         mode_t mode, const struct stat& folder) {
  struct stat entry;
  if (fstatat(place.folder, place.Name(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return -1;
    int fd = openat(place.folder, place.Name(), flags | O_EXCL | O_NOFOLLOW, mode);
    return fd < 0 && errno == EEXIST ? kWalkAgain : fd;
  }
  if (S_ISLNK(entry.st_mode)) return kWalkAgain;  // put there since the walk: judged by it
  if (S_ISDIR(entry.st_mode)) {
    errno = EISDIR;  // as an open that may create answers for a folder
    return -1;
  }
  if (LeftByAnotherUser(folder, entry)) {
    RefusedFile(path);
    errno = EACCES;
    return -1;
  }
  int fd = openat(place.folder, place.Name(), (flags & ~O_CREAT) | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT || errno == ELOOP ? kWalkAgain : -1;
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !SameFile(opened, entry)) {
    close(fd);
    return kWalkAgain;
  }
  return fd;
}

int OpenInPlace(const PlantedLinkFreePlace& place, const char* path, int flags, mode_t mode,
                LastLink last) {
  bool creates = (flags & O_CREAT) && !(flags & O_EXCL);
  struct stat folder;
  if (creates && !place.systemFollowsLast) {
    if (fstat(place.folder, &folder) != 0) return -1;
    if (Shared(folder)) return OpenToCreateInShared(place, path, flags, mode, folder);
  }
  int fd = openat(place.folder, place.Name(), flags | place.NoFollowOpen(), mode);
  // A link put at the last name since the walk: walk again, judging it.
  if (fd < 0 && errno == ELOOP && last == LastLink::kFollow && !place.systemFollowsLast)
    return kWalkAgain;
  return fd;
}

}  // namespace

int OpenWithoutPlantedLinks(const char* path, int flags, mode_t mode) {
  // As open does, a link at the last name is not followed with O_NOFOLLOW
  // (ELOOP) nor by an open that creates only where nothing is (EEXIST).
  LastLink last = (flags & O_NOFOLLOW) || ((flags & O_CREAT) && (flags & O_EXCL))
                      ? LastLink::kKeep
                      : LastLink::kFollow;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    PlantedLinkFreePlace place;
    if (!ReachWithoutPlantedLinks(path, last, &place)) return -1;
    int fd = OpenInPlace(place, path, flags, mode, last);
    if (fd != kWalkAgain) return fd;
  }
  errno = ELOOP;
  return -1;
}

bool LeftByAnotherUser(const struct stat& folder, const struct stat& entry) {
  return (S_ISREG(entry.st_mode) || S_ISFIFO(entry.st_mode)) && HeldByAnotherUser(folder, entry);
}

bool PlantedByAnotherUser(int fd, const char* path) {
  struct stat file;
  if (fd < 0 || fstat(fd, &file) != 0) return false;
  if (!(S_ISREG(file.st_mode) || S_ISFIFO(file.st_mode)) || file.st_uid == geteuid()) return false;
  int saved = errno;
  PlantedLinkFreePlace place;
  bool reached = path && Walk(path, true, &place) == Walked::kReached;
  struct stat folder, entry;
  bool judged = reached && !place.systemFollowsLast && fstat(place.folder, &folder) == 0 &&
                fstatat(place.folder, place.Name(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
                SameFile(entry, file);
  errno = saved;
  // The links of /proc lead to what a descriptor holds, in no folder.
  if (reached && place.systemFollowsLast) return false;
  return !judged || LeftByAnotherUser(folder, entry);
}
