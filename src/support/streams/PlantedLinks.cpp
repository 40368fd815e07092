// The rule of PlantedLinks.h and the walk that looks each name up once.
#include "support/streams/PlantedLinks.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "support/streams/PlantedLinksInternal.h"

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;
// Longest link text read (PATH_MAX).
constexpr size_t kLongestLinkText = 4096;
constexpr long kProcMagic = 0x9fa0;  // PROC_SUPER_MAGIC

int OpenFolderAt(int at, const char* name) {
  return openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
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

// The names still to walk, the next one last (a stack, so that the names
// of a link's text go before the rest without moving it).
using Names = std::vector<std::string>;

// The names of a path, in order, before what is already queued.
void QueueNames(const std::string& path, Names* names) {
  size_t end = path.size();
  while (end > 0) {
    size_t slash = path.rfind('/', end - 1);
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (end > start) names->emplace_back(path, start, end - start);
    if (slash == std::string::npos) break;
    end = slash;
  }
}

// The lookups the walk may take (UseLookupForTesting).
std::atomic<planted_links::Lookup> gLookup{planted_links::Lookup::kShortest};
// Set once openat2 answered ENOSYS (an old kernel, or an emulator that
// does not know the call): it is not asked again.
std::atomic<bool> gNoOpenat2{false};

#ifndef SYS_openat2
#define SYS_openat2 437  // the same number on every architecture
#endif

// What the path names when no name on its way is a link, in one openat2
// that refuses to follow any (ELOOP, EXDEV for a magic link of /proc);
// flags: O_PATH with O_DIRECTORY, or with O_NOFOLLOW for a link at the end
// opened itself. -1 with errno otherwise.
int OpenWithoutLinksByOpenat2(const char* path, int flags) {
  struct open_how how = {};
  how.flags = (unsigned)(flags | O_CLOEXEC);
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  return (int)syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how);
}

// "/proc/self/fd/N" in a buffer of its own (no formatting by the C library:
// this is on the path of every lookup).
struct ProcPath {
  char text[32];
};
ProcPath ProcPathOf(int fd) {
  ProcPath path;
  static const char kPrefix[] = "/proc/self/fd/";
  memcpy(path.text, kPrefix, sizeof kPrefix - 1);
  char digits[12];
  int count = 0;
  unsigned value = (unsigned)fd;
  do {
    digits[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value > 0);
  char* at = path.text + sizeof kPrefix - 1;
  while (count > 0) *at++ = digits[--count];
  *at = 0;
  return path;
}

// Whether the system gives what a descriptor holds by this very path: an
// absolute one with no "." or ".." names, no doubled "/", and no "/" at
// its end (but for the root).
bool PlainForm(const char* path, size_t length) {
  if (length == 0 || path[0] != '/') return false;
  if (length == 1) return true;
  if (path[length - 1] == '/') return false;
  const char* end = path + length;
  for (const char* slash = path; slash;
       slash = (const char*)memchr(slash + 1, '/', (size_t)(end - slash - 1))) {
    // A name starts after each "/": not empty, not "." nor "..".
    const char* name = slash + 1;
    size_t left = (size_t)(end - name);
    if (left == 0 || name[0] == '/') return false;
    if (name[0] == '.' && (left == 1 || name[1] == '/')) return false;
    if (name[0] == '.' && name[1] == '.' && (left == 2 || name[2] == '/')) return false;
  }
  return true;
}

// Where openat2 is missing: the folder opened as open(2) opens it, kept
// only when the system's own name for what was opened (its path under
// /proc/self/fd) is the path as given. The system names the folder by the
// real folders that hold it now, and a link is no folder: a path that
// crossed a link on the way is named by where the link led, never by the
// link's own name. A name swapped between the open and the reading would
// have to put the very folder opened at the path given (which only who may
// move that folder can do), and then the folder opened is the one the path
// names with no link on the way, as a walk at that moment would find it.
int OpenNamedAsGiven(const char* path, int flags) {
  // A folder's path may keep its last "/": not the system's form, which
  // has none.
  size_t length = strlen(path);
  if (length > 1 && path[length - 1] == '/') --length;
  if (!PlainForm(path, length)) {
    errno = EAGAIN;
    return -1;
  }
  int fd = open(path, flags | O_CLOEXEC);
  if (fd < 0) {
    errno = EAGAIN;  // a link on the way may be why: the walk says
    return -1;
  }
  char named[kLongestLinkText + 1];
  ssize_t n = readlink(ProcPathOf(fd).text, named, sizeof named);
  if (n <= 0 || (size_t)n != length || memcmp(named, path, length) != 0) {
    close(fd);
    errno = EAGAIN;
    return -1;
  }
  return fd;
}

// What the path names, in one lookup, when no name on its way is a link
// (flags as for OpenWithoutLinksByOpenat2); -1 with errno otherwise, which
// ShortcutAfter reads.
int OpenWithoutAnyLink(const char* path, int flags) {
  planted_links::Lookup lookup = gLookup.load(std::memory_order_relaxed);
  if (lookup == planted_links::Lookup::kNameByName) {
    errno = EAGAIN;
    return -1;
  }
  if (lookup != planted_links::Lookup::kNamedAsGiven && !gNoOpenat2.load(std::memory_order_relaxed)) {
    int fd = OpenWithoutLinksByOpenat2(path, flags);
    // A kernel before openat2, an emulator that does not know it, or a
    // sandbox that filters it (EPERM), or takes none of its flags: the
    // other lookup from now on.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != EINVAL)) return fd;
    gNoOpenat2.store(true, std::memory_order_relaxed);
  }
  return OpenNamedAsGiven(path, flags);
}

// How the walk starts: at the folder that holds the last name, reached in
// one lookup when no name on the way is a link (the folder opened, the
// last name queued), or from the root or working folder, name by name.
// With no link followed on the way, no folder on the way needs judging:
// what a folder others may write could hold that harms is a link put at
// the next name, and each of those names was a folder itself when the
// system passed it. A folder swapped in at a name on the way is reached as
// a walk at that moment would reach it: the last name and its folder are
// judged as ever, below.
planted_links::Shortcut StartAtLastFolder(const std::string& whole, int* folder, Names* names) {
  using planted_links::Shortcut;
  size_t end = whole.find_last_not_of('/');
  if (end == std::string::npos) return Shortcut::kWalk;
  size_t slash = whole.rfind('/', end);
  if (slash == std::string::npos) return Shortcut::kWalk;  // a name in the working folder
  const char* last = whole.c_str() + slash + 1;
  size_t lastLength = end - slash;
  if ((lastLength == 1 && last[0] == '.') || (lastLength == 2 && last[0] == '.' && last[1] == '.'))
    return Shortcut::kWalk;
  std::string parent(whole, 0, slash + 1);
  int fd = OpenWithoutAnyLink(parent.c_str(), O_PATH | O_DIRECTORY);
  if (fd < 0) return planted_links::ShortcutAfter(errno);
  *folder = fd;
  names->emplace_back(last, lastLength);
  return Shortcut::kReached;
}

void Refused(const char* path) {
  fprintf(stderr,
          "%s: not followed: a symbolic link on the way belongs to another user, who may have "
          "put it in a folder that others than this user and root may write\n",
          path);
  fflush(stderr);
}

}  // namespace

namespace planted_links {

Shortcut ShortcutAfter(int error) {
  switch (error) {
    case ELOOP:         // a link on the way
    case EXDEV:         // a magic link of /proc on the way
    case ENOSYS:        // no openat2
    case E2BIG:         // an openat2 that wants a larger argument
    case EAGAIN:        // a rename meanwhile, or the check by name failed
    case ENAMETOOLONG:  // longer than one call takes: name by name it may go
    case EPERM:         // a sandbox that filters the call
    case EINVAL:        // flags the call does not take here
      return Shortcut::kWalk;
    default:  // ENOENT, ENOTDIR, EACCES: on the way before any link, as the walk finds them
      return Shortcut::kFailed;
  }
}

void UseLookupForTesting(Lookup lookup) { gLookup.store(lookup, std::memory_order_relaxed); }

bool OthersMayWrite(const struct stat& folder) {
  // Its owner may always write it (and change its modes).
  if (folder.st_uid != geteuid() && folder.st_uid != 0) return true;
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool HeldByAnotherUser(const struct stat& folder, const struct stat& entry) {
  if (!OthersMayWrite(folder)) return false;
  // Root's own entries in root's folder (/tmp's) are as trusted as root.
  return entry.st_uid != geteuid() && !(entry.st_uid == 0 && folder.st_uid == 0);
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
  Names names;
  names.reserve(16);
  Descriptor folder;
  int start = -1;
  switch (StartAtLastFolder(whole, &start, &names)) {
    case Shortcut::kReached:
      folder.Reset(start);
      break;
    case Shortcut::kFailed:
      return Walked::kFailed;
    case Shortcut::kWalk:
      QueueNames(whole, &names);
      folder.Reset(OpenFolderAt(AT_FDCWD, whole[0] == '/' ? "/" : "."));
      if (folder.get() < 0) return Walked::kFailed;
      break;
  }
  int links = 0;
  // The place: the folder, the name, and what the one lookup of the name
  // found there (entry, with its status; none for a free name).
  auto reach = [&](const std::string& name, Descriptor* entry, const struct stat* status,
                   bool systemFollows) {
    Descriptor own;
    struct stat ownStatus;
    if (!entry && (name == "." || name == "..")) {
      own.Reset(openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
      if (own.get() < 0 || fstat(own.get(), &ownStatus) != 0) return Walked::kFailed;
      entry = &own;
      status = &ownStatus;
    }
    if (fstat(folder.get(), &place->folderStatus) != 0) return Walked::kFailed;
    place->folder = folder.Release();
    // The "/" kept on the last name lets the system call insist on a folder.
    place->name = folderWanted && name != "." && name != ".." ? name + "/" : name;
    place->systemFollowsLast = systemFollows;
    if (entry && entry->get() >= 0) {
      place->entry = entry->Release();
      place->status = *status;
    }
    return Walked::kReached;
  };
  while (!names.empty()) {
    std::string name = std::move(names.back());
    names.pop_back();
    bool last = names.empty();
    if (name == "." && !last) continue;
    if (last && (name == "." || name == "..")) return reach(name, nullptr, nullptr, false);
    if (name == "..") {
      folder.Reset(OpenFolderAt(folder.get(), ".."));
      if (folder.get() < 0) return Walked::kFailed;
      continue;
    }
    if (!last) {
      // A folder on the way, in one call; a link (or anything else) is
      // looked at below.
      int next = openat(folder.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (next >= 0) {
        folder.Reset(next);
        continue;
      }
      if (errno != ENOTDIR && errno != ELOOP) return Walked::kFailed;
    }
    Descriptor entry(openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (entry.get() < 0) {
      // A last name that does not exist yet is where a new file goes.
      if (last && errno == ENOENT) return reach(name, nullptr, nullptr, false);
      return Walked::kFailed;
    }
    struct stat info;
    if (fstat(entry.get(), &info) != 0) return Walked::kFailed;
    if (!S_ISLNK(info.st_mode) || (last && !followLast)) {
      if (last) return reach(name, &entry, &info, false);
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
    if (InProc(folder.get())) {
      // The links of /proc lead to what a descriptor holds, not to a text,
      // and nobody puts them there: the system follows them.
      if (last) {
        Descriptor followed(openat(folder.get(), name.c_str(), O_PATH | O_CLOEXEC));
        struct stat target;
        if (followed.get() >= 0 && fstat(followed.get(), &target) == 0)
          return reach(name, &followed, &target, true);
        return reach(name, nullptr, nullptr, true);
      }
      folder.Reset(OpenFolderAt(folder.get(), name.c_str()));
      if (folder.get() < 0) return Walked::kFailed;
      continue;
    }
    struct stat in;
    // A folder that cannot be judged is not trusted.
    if (fstat(folder.get(), &in) != 0 || HeldByAnotherUser(in, info)) {
      errno = EACCES;
      return Walked::kPlanted;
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
  return reach(".", nullptr, nullptr, false);
}

void Descriptor::Reset(int fd) {
  if (fd_ >= 0) {
    int saved = errno;
    close(fd_);
    errno = saved;
  }
  fd_ = fd;
}

}  // namespace planted_links

using namespace planted_links;

PlantedLinkFreePlace::~PlantedLinkFreePlace() {
  if (folder >= 0) close(folder);
  if (entry >= 0) close(entry);
}

bool PlantedLinkFreePlace::InSharedFolder() const {
  return folder >= 0 && !systemFollowsLast && OthersMayWrite(folderStatus);
}

bool PlantedLinkFreePlace::HeldByAnotherUser() const {
  return Exists() && !systemFollowsLast && planted_links::HeldByAnotherUser(folderStatus, status);
}

int PlantedLinkFreePlace::NoFollowAt() const {
  return systemFollowsLast ? 0 : AT_SYMLINK_NOFOLLOW;
}

int PlantedLinkFreePlace::NoFollowOpen() const { return systemFollowsLast ? 0 : O_NOFOLLOW; }

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

std::string PlantedLinkFreePlace::EntryPath() const { return DescriptorPath(entry); }

std::string PlantedLinkFreePlace::NamePath() const { return DescriptorPath(folder) + "/" + name; }

std::string PlantedLinkFreePlace::PhysicalPath(const char* given) const {
  std::string link = DescriptorPath(folder);
  std::vector<char> buffer(kLongestLinkText + 1);
  ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size() - 1);
  if (n <= 0 || buffer[0] != '/') return given;
  std::string path(buffer.data(), (size_t)n);
  if (name == ".") return path;
  return (path == "/" ? path : path + "/") + name;
}

bool ReachWithoutPlantedLinks(const char* path, LastLink last, PlantedLinkFreePlace* place,
                              bool quietly) {
  if (place->folder >= 0) close(place->folder);
  if (place->entry >= 0) close(place->entry);
  place->folder = place->entry = -1;
  place->systemFollowsLast = false;
  Walked walked = Walk(path, last == LastLink::kFollow, place);
  place->refusedLink = walked == Walked::kPlanted;
  if (walked == Walked::kPlanted && !quietly) Refused(path);
  return walked == Walked::kReached;
}

bool ReachEntry(int folder, const char* name, PlantedLinkFreePlace* place) {
  if (place->folder >= 0) close(place->folder);
  if (place->entry >= 0) close(place->entry);
  place->folder = place->entry = -1;
  place->systemFollowsLast = place->refusedLink = false;
  if (!name || !*name || strchr(name, '/')) {
    errno = EINVAL;
    return false;
  }
  Descriptor at(openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (at.get() < 0 || fstat(at.get(), &place->folderStatus) != 0) return false;
  Descriptor entry(openat(at.get(), name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (entry.get() < 0 && errno != ENOENT) return false;
  if (entry.get() >= 0 && fstat(entry.get(), &place->status) != 0) return false;
  place->folder = at.Release();
  place->entry = entry.Release();
  place->name = name;
  return true;
}

bool PathCrossesPlantedLink(const char* path) {
  PlantedLinkFreePlace place;
  int saved = errno;
  bool planted = Walk(path, true, &place) == Walked::kPlanted;
  errno = saved;
  return planted;
}

bool ReadReachedLink(const PlantedLinkFreePlace& place, std::string* text) {
  if (!place.IsLink()) {
    errno = place.Exists() ? EINVAL : ENOENT;
    return false;
  }
  return LinkText(place.entry, text);
}

bool ChangeModeOf(int fd, mode_t mode) { return chmod(DescriptorPath(fd).c_str(), mode) == 0; }

bool SetTimesOf(int fd, const struct timespec times[2]) {
  return utimensat(AT_FDCWD, DescriptorPath(fd).c_str(), times, 0) == 0;
}

bool MayAccess(int fd, int mode) {
  return faccessat(AT_FDCWD, DescriptorPath(fd).c_str(), mode, AT_EACCESS) == 0;
}

bool ReadLinkWithoutPlantedLinks(const char* path, std::string* text) {
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks(path, LastLink::kKeep, &place, true)) return false;
  return ReadReachedLink(place, text);
}

std::string CanonicalPathWithoutPlantedLinks(const char* path) {
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks(path, LastLink::kFollow, &place, true)) return std::string();
  if (!place.Exists()) {
    errno = ENOENT;
    return std::string();
  }
  // What the descriptor holds, by the system's own name for it.
  std::vector<char> buffer(kLongestLinkText + 1);
  ssize_t n = readlink(place.EntryPath().c_str(), buffer.data(), buffer.size() - 1);
  if (n <= 0) return std::string();
  return std::string(buffer.data(), (size_t)n);
}

bool LeftByAnotherUser(const struct stat& folder, const struct stat& entry) {
  return (S_ISREG(entry.st_mode) || S_ISFIFO(entry.st_mode)) &&
         planted_links::HeldByAnotherUser(folder, entry);
}

bool StatusWithoutPlantedLinks(const char* path, LastLink last, struct stat* status) {
  // In one lookup where no name is a link: what is found then needs no
  // judging for a question (a link is what the rule judges, and there is
  // none). A link at the end, or a name that must be a folder and is none,
  // is left to the walk, as is every path the lookup cannot take.
  if (path && *path) {
    // A path that ends in "/" names a folder, a link to one followed.
    size_t length = strlen(path);
    bool folderWanted = length > 1 && path[length - 1] == '/';
    int fd = OpenWithoutAnyLink(path, O_PATH | O_NOFOLLOW);
    if (fd >= 0) {
      bool known = fstat(fd, status) == 0;
      close(fd);
      if (known && (folderWanted ? S_ISDIR(status->st_mode)
                                 : !S_ISLNK(status->st_mode) || last == LastLink::kKeep))
        return true;
    } else if (!folderWanted && ShortcutAfter(errno) == Shortcut::kFailed) {
      return false;
    }
  }
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks(path, last, &place, true)) return false;
  if (!place.Exists()) {
    errno = ENOENT;
    return false;
  }
  *status = place.status;
  return true;
}

int OpenFolderToList(const char* path, struct stat* status) {
  if (path && *path) {
    int fd = OpenWithoutAnyLink(path, O_PATH | O_DIRECTORY);
    if (fd >= 0) {
      if (fstat(fd, status) == 0) return fd;
      int saved = errno;
      close(fd);
      errno = saved;
      return -1;
    }
    if (ShortcutAfter(errno) == Shortcut::kFailed) return -1;
  }
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks(path, LastLink::kFollow, &place)) return -1;
  if (!place.IsFolder()) {
    errno = place.Exists() ? ENOTDIR : ENOENT;
    return -1;
  }
  *status = place.status;
  int fd = place.entry;
  place.entry = -1;
  return fd;
}
