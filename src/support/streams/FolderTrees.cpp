#include "support/streams/FolderTrees.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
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
  int copy = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return false;
  DIR* dir = fdopendir(copy);
  if (!dir) {
    int saved = errno;
    close(copy);
    return Fail(saved);
  }
  errno = 0;
  while (struct dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
      names->push_back(entry->d_name);
    errno = 0;
  }
  int error = errno;
  closedir(dir);
  return error == 0 || Fail(error);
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

bool CopyFolderAt(int from, const char* name, const struct stat& status, int into, const char* to,
                  bool* made) {
  Descriptor source(openat(from, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat opened;
  if (source.get() < 0 || fstat(source.get(), &opened) != 0) return false;
  if (!SameFile(opened, status)) return Fail(EAGAIN);
  if (mkdirat(into, to, 0700) != 0) return false;
  *made = true;
  // The folder just made, not one put at its name since.
  Descriptor copy(openat(into, to, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat mine;
  if (copy.get() < 0 || fstat(copy.get(), &mine) != 0) return false;
  if (mine.st_uid != geteuid()) {
    *made = false;  // not ours to remove
    return Fail(EAGAIN);
  }
  std::vector<std::string> names;
  if (!Names(source.get(), &names)) return false;
  for (const std::string& child : names)
    if (!CopyTreeAt(source.get(), child.c_str(), copy.get(), child.c_str())) return false;
  return KeepAttributes(copy.get(), opened);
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

}  // namespace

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

bool EmptyFolderAt(int folder) {
  std::vector<std::string> names;
  if (!Names(folder, &names)) return false;
  Descriptor open(openat(folder, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (open.get() < 0) return false;
  for (const std::string& name : names)
    if (!RemoveTreeAt(open.get(), name.c_str()) && errno != ENOENT) return false;
  return true;
}

bool RemoveTreeAt(int folder, const char* name) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // unlinkat never follows the name: a link goes itself.
    if (unlinkat(folder, name, 0) == 0) return true;
    if (errno != EISDIR) return false;
    // A folder: its contents first, entered without following a link put
    // there since.
    Descriptor inside(openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (inside.get() < 0) {
      if (errno == ENOTDIR || errno == ELOOP) continue;  // swapped: remove what is there now
      if (errno == ENOENT) return true;
      return false;
    }
    if (!EmptyFolderAt(inside.get())) return false;
    if (unlinkat(folder, name, AT_REMOVEDIR) == 0) return true;
    // Something new inside, or something else at the name: again.
    if (errno != ENOTEMPTY && errno != EEXIST && errno != ENOTDIR) return false;
  }
  return Fail(EAGAIN);
}

bool CopyTreeAt(int from, const char* name, int into, const char* to) {
  struct stat status;
  if (fstatat(from, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
  bool made = false;
  bool copied = S_ISREG(status.st_mode)   ? CopyFileAt(from, name, status, into, to, &made)
                : S_ISDIR(status.st_mode) ? CopyFolderAt(from, name, status, into, to, &made)
                : S_ISLNK(status.st_mode) ? CopyLinkAt(from, name, status, into, to, &made)
                                          : CopyNodeAt(status, into, to, &made);
  if (copied) return true;
  int saved = errno;
  // What the copy made goes again.
  if (made) RemoveTreeAt(into, to);
  return Fail(saved);
}
