#include "support/streams/FolderTrees.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/streams/PlantedLinksInternal.h"

using planted_links::Descriptor;
using planted_links::SameFile;

namespace {

constexpr size_t kCopyBuffer = 65536;
// Another user who keeps putting names into a folder of the tree being
// removed, or keeps swapping a name, does not hold the removal for ever.
constexpr int kAttempts = 8;

bool Fail(int error) {
  errno = error;
  return false;
}

// The names in the folder open as fd, without "." and "..".
bool Names(int fd, std::vector<std::string>* names) {
  return ListFolderAt(fd, [names](const char* name, unsigned char) { names->push_back(name); });
}

bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n == 0 ? EIO : errno);
    bytes += n;
    count -= (size_t)n;
  }
  return true;
}

// Permission bits, owners (root only: nobody else may give files away)
// and times of what status describes, onto the copy (a descriptor of it,
// O_PATH for a link).
bool KeepAttributes(int fd, const struct stat& status) {
  bool link = S_ISLNK(status.st_mode);
  if (geteuid() == 0 &&
      fchownat(fd, "", status.st_uid, status.st_gid, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  // The modes after the owners: a change of owner clears the set-id bits.
  if (!link && fchmod(fd, status.st_mode & 07777) != 0) return false;
  struct timespec times[2] = {status.st_atim, status.st_mtim};
  if (link) return utimensat(fd, "", times, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) == 0 ||
                   errno == EINVAL;  // kernels that set no times on a link
  return futimens(fd, times) == 0;
}

bool CopyFileAt(int from, const char* name, const struct stat& status, int into, const char* to,
                bool* made) {
  Descriptor in(openat(from, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened;
  if (in.get() < 0 || fstat(in.get(), &opened) != 0) return false;
  if (!SameFile(opened, status)) return Fail(EAGAIN);  // changed since it was looked at
  Descriptor out(openat(into, to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.get() < 0) return false;
  *made = true;
  return CopyDescriptorBytes(in.get(), out.get()) && KeepAttributes(out.get(), opened) &&
         close(out.Release()) == 0;
}

bool CopyLinkAt(int from, const char* name, const struct stat& status, int into, const char* to,
                bool* made) {
  Descriptor link(openat(from, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat opened;
  if (link.get() < 0 || fstat(link.get(), &opened) != 0) return false;
  if (!SameFile(opened, status)) return Fail(EAGAIN);
  std::vector<char> text((size_t)opened.st_size + 2);
  ssize_t n = readlinkat(link.get(), "", text.data(), text.size());
  if (n < 0) return false;
  if ((size_t)n >= text.size()) return Fail(EAGAIN);  // grew since
  text[(size_t)n] = 0;
  if (symlinkat(text.data(), into, to) != 0) return false;
  *made = true;
  Descriptor copy(openat(into, to, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  return copy.get() >= 0 && KeepAttributes(copy.get(), opened);
}

bool CopyNodeAt(const struct stat& status, int into, const char* to, bool* made) {
  if (mknodat(into, to, status.st_mode & (S_IFMT | 07777), status.st_rdev) != 0) return false;
  *made = true;
  Descriptor copy(openat(into, to, O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (copy.get() < 0) return false;
  if (geteuid() == 0 && fchownat(copy.get(), "", status.st_uid, status.st_gid, AT_EMPTY_PATH) != 0)
    return false;
  // fchmod takes no O_PATH descriptor (nor could a pipe be opened without
  // waiting): the mode and times through the descriptor.
  struct timespec times[2] = {status.st_atim, status.st_mtim};
  return ChangeModeOf(copy.get(), status.st_mode & 07777) && SetTimesOf(copy.get(), times);
}

// A file, a link, a pipe or a device node copied (no folder); what the copy
// made goes again when it fails.
bool CopyOneAt(int from, const char* name, const struct stat& status, int into, const char* to) {
  bool made = false;
  bool copied = S_ISREG(status.st_mode)   ? CopyFileAt(from, name, status, into, to, &made)
                : S_ISLNK(status.st_mode) ? CopyLinkAt(from, name, status, into, to, &made)
                                          : CopyNodeAt(status, into, to, &made);
  if (copied) return true;
  int saved = errno;
  if (made) unlinkat(into, to, 0);
  return Fail(saved);
}

}  // namespace

bool ListFolderAt(int folder, const std::function<void(const char*, unsigned char)>& entry) {
  // The folder the descriptor holds, opened for reading by no name.
  int copy = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return false;
  DIR* dir = fdopendir(copy);
  if (!dir) {
    int saved = errno;
    close(copy);
    return Fail(saved);
  }
  errno = 0;
  while (struct dirent* found = readdir(dir)) {
    if (strcmp(found->d_name, ".") != 0 && strcmp(found->d_name, "..") != 0)
      entry(found->d_name, found->d_type);
    errno = 0;
  }
  int error = errno;
  closedir(dir);
  return error == 0 || Fail(error);
}

bool CopyDescriptorBytes(int in, int out) {
  std::vector<char> buffer(kCopyBuffer);
  for (;;) {
    ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(out, buffer.data(), (size_t)got)) return false;
  }
}

namespace {

// One folder of a walk down a tree: its status (to know it again when the
// walk comes back up by ".."), its names, and how far through them the
// walk is.
struct Level {
  struct stat status;
  std::vector<std::string> names;
  size_t next = 0;
  int retries = 0;  // of names found again after the folder was emptied
};

// The folder one up from the one open as fd (its ".."), when it is still
// the folder the walk came down from (its status): a folder moved out of
// the tree meanwhile leads the walk nowhere else (EAGAIN).
int Up(int fd, const struct stat& expected) {
  Descriptor up(openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat status;
  if (up.get() < 0 || fstat(up.get(), &status) != 0) return -1;
  if (!SameFile(status, expected)) {
    errno = EAGAIN;
    return -1;
  }
  return up.Release();
}

// Opens the folder name in the folder at for reading, without following a
// link put there since; ENOTDIR or ELOOP when something else is there.
int Enter(int at, const char* name) {
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Empties the folder open as top, all the way down, holding one descriptor
// of the tree at a time besides top: a folder below is entered by its name
// (never following a link) and left by its "..", checked to be the folder
// the walk came from. ownCopy: the tree is a copy this process made, whose
// folders it may make writable again to remove what is inside.
bool EmptyTree(int top, bool ownCopy) {
  std::vector<Level> levels(1);
  if (fstat(top, &levels[0].status) != 0 || !Names(top, &levels[0].names)) return false;
  Descriptor held;  // the folder of the deepest level, unless that is top
  auto here = [&]() { return levels.size() == 1 ? top : held.get(); };
  while (true) {
    Level& level = levels.back();
    if (level.next < level.names.size()) {
      const char* name = level.names[level.next++].c_str();
      // unlinkat never follows the name: a link goes itself.
      if (unlinkat(here(), name, 0) == 0 || errno == ENOENT) continue;
      if (errno == EACCES && ownCopy && level.retries < kAttempts) {
        // A folder of the copy that took a mode without write permission.
        ++level.retries;
        --level.next;
        if (ChangeModeOf(here(), 0700)) continue;
        return false;
      }
      if (errno != EISDIR) return false;
      Descriptor inside(Enter(here(), name));
      if (inside.get() < 0 && errno == EACCES && ownCopy && level.retries < kAttempts) {
        // A folder of the copy that took a mode that keeps it closed.
        ++level.retries;
        --level.next;
        Descriptor closed(openat(here(), name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (closed.get() >= 0 && ChangeModeOf(closed.get(), 0700)) continue;
        return false;
      }
      if (inside.get() < 0) {
        if ((errno == ENOTDIR || errno == ELOOP) && level.retries < kAttempts) {
          ++level.retries;
          --level.next;  // swapped: remove what is there now
          continue;
        }
        if (errno == ENOENT) continue;
        return false;
      }
      Level below;
      if (fstat(inside.get(), &below.status) != 0 || !Names(inside.get(), &below.names))
        return false;
      held.Reset(inside.Release());
      levels.push_back(std::move(below));
      continue;
    }
    // This folder is empty: back up, and remove it from there.
    if (levels.size() == 1) return true;
    std::string name;
    if (levels.size() == 2) {
      held.Reset(-1);
    } else {
      int up = Up(held.get(), levels[levels.size() - 2].status);
      if (up < 0) return false;
      held.Reset(up);
    }
    levels.pop_back();
    Level& parent = levels.back();
    name = parent.names[parent.next - 1];
    if (unlinkat(here(), name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) continue;
    // Something new inside, or something else at the name: again.
    if ((errno != ENOTEMPTY && errno != EEXIST && errno != ENOTDIR) ||
        parent.retries >= kAttempts)
      return false;
    ++parent.retries;
    --parent.next;
  }
}

bool RemoveTree(int folder, const char* name, bool ownCopy) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // unlinkat never follows the name: a link goes itself.
    if (unlinkat(folder, name, 0) == 0) return true;
    if (errno != EISDIR) return false;
    // A folder: its contents first, entered without following a link put
    // there since.
    Descriptor inside(Enter(folder, name));
    if (inside.get() < 0) {
      if (errno == ENOTDIR || errno == ELOOP) continue;  // swapped: remove what is there now
      if (errno == ENOENT) return true;
      return false;
    }
    if (!EmptyTree(inside.get(), ownCopy)) return false;
    inside.Reset(-1);
    if (unlinkat(folder, name, AT_REMOVEDIR) == 0) return true;
    // Something new inside, or something else at the name: again.
    if (errno != ENOTEMPTY && errno != EEXIST && errno != ENOTDIR) return false;
  }
  return Fail(EAGAIN);
}

// One folder of a copy: the source folder and the copy made of it.
struct CopyLevel {
  struct stat source;
  struct stat copy;
  std::vector<std::string> names;
  size_t next = 0;
};

// Makes the folder to in into as the copy of the source folder open as
// source (its status): only a folder this process made, and opened
// without following a name swapped since.
int MakeFolderCopy(int into, const char* to, bool* made) {
  if (mkdirat(into, to, 0700) != 0) return -1;
  *made = true;
  Descriptor copy(Enter(into, to));
  struct stat mine;
  if (copy.get() < 0 || fstat(copy.get(), &mine) != 0) return -1;
  if (mine.st_uid != geteuid()) {
    *made = false;  // not ours to remove
    errno = EAGAIN;
    return -1;
  }
  return copy.Release();
}

// Copies the folder name in from (its status) to the new name to in into,
// all it holds, holding the source and the copy of one level at a time: a
// level is entered by its names (never following a link) and left by its
// "..", checked to be the folder the copy came from.
bool CopyFolderAt(int from, const char* name, const struct stat& status, int into, const char* to,
                  bool* made) {
  Descriptor source(Enter(from, name));
  std::vector<CopyLevel> levels(1);
  if (source.get() < 0 || fstat(source.get(), &levels[0].source) != 0) return false;
  if (!SameFile(levels[0].source, status)) return Fail(EAGAIN);
  Descriptor copy(MakeFolderCopy(into, to, made));
  if (copy.get() < 0 || fstat(copy.get(), &levels[0].copy) != 0 ||
      !Names(source.get(), &levels[0].names))
    return false;
  while (true) {
    CopyLevel& level = levels.back();
    if (level.next < level.names.size()) {
      const char* child = level.names[level.next++].c_str();
      struct stat childStatus;
      if (fstatat(source.get(), child, &childStatus, AT_SYMLINK_NOFOLLOW) != 0) return false;
      if (!S_ISDIR(childStatus.st_mode)) {
        if (!CopyOneAt(source.get(), child, childStatus, copy.get(), child)) return false;
        continue;
      }
      CopyLevel below;
      Descriptor sourceBelow(Enter(source.get(), child));
      if (sourceBelow.get() < 0 || fstat(sourceBelow.get(), &below.source) != 0) return false;
      if (!SameFile(below.source, childStatus)) return Fail(EAGAIN);
      bool madeBelow = false;
      Descriptor copyBelow(MakeFolderCopy(copy.get(), child, &madeBelow));
      if (copyBelow.get() < 0 || fstat(copyBelow.get(), &below.copy) != 0 ||
          !Names(sourceBelow.get(), &below.names))
        return false;
      source.Reset(sourceBelow.Release());
      copy.Reset(copyBelow.Release());
      levels.push_back(std::move(below));
      continue;
    }
    // Every entry copied: the folder's own modes and times last (its
    // entries would change its times), then back up.
    if (levels.size() == 1) return KeepAttributes(copy.get(), level.source);
    const CopyLevel& parent = levels[levels.size() - 2];
    Descriptor sourceUp(Up(source.get(), parent.source));
    Descriptor copyUp(sourceUp.get() >= 0 ? Up(copy.get(), parent.copy) : -1);
    if (copyUp.get() < 0 || !KeepAttributes(copy.get(), level.source)) return false;
    source.Reset(sourceUp.Release());
    copy.Reset(copyUp.Release());
    levels.pop_back();
  }
}

}  // namespace

bool EmptyFolderAt(int folder) { return EmptyTree(folder, false); }

bool RemoveTreeAt(int folder, const char* name) { return RemoveTree(folder, name, false); }

bool CopyTreeAt(int from, const char* name, int into, const char* to) {
  struct stat status;
  if (fstatat(from, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISDIR(status.st_mode)) return CopyOneAt(from, name, status, into, to);
  bool made = false;
  if (CopyFolderAt(from, name, status, into, to, &made)) return true;
  int saved = errno;
  // What the copy made goes again.
  if (made) RemoveCopyAt(into, to);
  return Fail(saved);
}

bool RemoveCopyAt(int folder, const char* name) {
  if (RemoveTree(folder, name, true)) return true;
  int saved = errno;
  fprintf(stderr, "%s: a partial copy was left behind and could not be removed: %s\n", name,
          strerror(saved));
  fflush(stderr);
  return Fail(saved);
}
