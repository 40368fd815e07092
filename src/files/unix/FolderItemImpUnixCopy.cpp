// Copying and moving Unix items. Neither follows a link another user
// planted, at the source, at the destination or on the way to either: the
// target file is opened by a walk that judges every link (PlantedLinks.h)
// and without following its last name, and a move renames relative to the
// folders reached.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "files/unix/FolderItemImpUnix.h"
#include "files/unix/UnixPaths.h"
#include "files/unix/UnixPlaces.h"
#include "support/platform/ProgramStart.h"
#include "support/report/FailureReport.h"
#include "support/streams/TemporaryItems.h"

namespace {

constexpr size_t kCopyBuffer = 65536;

class OwnedDescriptor {
 public:
  explicit OwnedDescriptor(int fd) : fd_(fd) {}
  ~OwnedDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes it now: false when the close reports a failure (a full disk).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return fd < 0 || close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes += n;
    count -= (size_t)n;
  }
  return true;
}

bool CopyBytes(int in, int out) {
  std::vector<char> buffer(kCopyBuffer);
  for (;;) {
    ssize_t got = read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(out, buffer.data(), (size_t)got)) return false;
  }
}

// Copies the bytes of the file open as in (its status in from) into
// target, made with the source's permission bits or emptied, as cp does
// for one file (with keepTimes, its times too, as mv keeps them). A file is
// not copied onto itself, which would empty it.
bool CopyOpenFile(int in, const struct stat& from, const std::string& target, int32_t* error,
                  bool keepTimes = false) {
  // Not blocking: a pipe without a reader planted at the name answers at
  // once instead of holding the application.
  OwnedDescriptor out(OpenWithoutPlantedLinks(
      target.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, from.st_mode & 0777));
  if (out.get() < 0) return Failed(error);
  struct stat to;
  if (fstat(out.get(), &to) != 0) return Failed(error);
  if (to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
    *error = EINVAL;
    return false;
  }
  int flags = fcntl(out.get(), F_GETFL);
  if (flags < 0 || fcntl(out.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return Failed(error);
  if (S_ISREG(to.st_mode) && ftruncate(out.get(), 0) != 0) return Failed(error);
  if (!CopyBytes(in, out.get())) return Failed(error);
  if (keepTimes) {
    struct timespec times[2] = {from.st_atim, from.st_mtim};
    if (futimens(out.get(), times) != 0) return Failed(error);
  }
  if (!out.Close()) return Failed(error);
  return true;
}

// Copies the file source into target. A folder is not copied.
bool CopyFileBytes(const std::string& source, const std::string& target, int32_t* error) {
  OwnedDescriptor in(OpenWithoutPlantedLinks(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return Failed(error);
  struct stat from;
  if (fstat(in.get(), &from) != 0) return Failed(error);
  if (S_ISDIR(from.st_mode)) {
    *error = EISDIR;
    return false;
  }
  return CopyOpenFile(in.get(), from, target, error);
}

// Where a copy or move of item to destination lands: into the destination
// when it is a folder, else the destination itself.
std::string TargetPath(FolderItemImpUnix* item, FolderItemImp* destination) {
  std::string target = PathBytes(destination->GetPath());
  if (!destination->IsDirectory()) return target;
  return (EndsWithSlash(target) ? target : target + "/") + LastComponent(item->LinkPath());
}

// A move of one file to another file system: copied (its permission bits
// and times kept) and then removed.
bool MoveFileAcross(const PlantedLinkFreePlace& from, const std::string& target,
                    int32_t* error) {
  OwnedDescriptor in(openat(from.folder, from.Name(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (in.get() < 0) return Failed(error);
  struct stat info;
  if (fstat(in.get(), &info) != 0) return Failed(error);
  if (!CopyOpenFile(in.get(), info, target, error, true)) return false;
  if (unlinkat(from.folder, from.Name(), 0) != 0) return Failed(error);
  return true;
}

}  // namespace

bool FolderItemImpUnix::CopyFileTo(FolderItemImp* destination) {
  if (!destination) {
    QNReportAssertion(__FILE__, __LINE__, "destination");
    return false;
  }
  // Into a virtual volume the bytes go through its streams.
  if (destination->IsVirtual()) return FolderItemImp::CopyFileTo(destination);
  std::string target = TargetPath(this, destination);
  KeepApplicationTemporaryFolderFor(target);
  return CopyFileBytes(PathBytes(nativePath), target, &lastError);
}

bool FolderItemImpUnix::MoveFileTo(FolderItemImp* destination) {
  if (!destination) {
    QNReportAssertion(__FILE__, __LINE__, "destination");
    return false;
  }
  if (destination->IsVirtual()) return FolderItemImp::MoveFileTo(destination);
  std::string source = LinkPath();
  std::string target = TargetPath(this, destination);
  KeepApplicationTemporaryFolderFor(target);
  // A link moves itself, and a link at the target is replaced, not
  // followed: neither last name is followed.
  PlantedLinkFreePlace from, to;
  if (!ReachPlace(source, LastLink::kKeep, &from, &lastError) ||
      !ReachPlace(target, LastLink::kKeep, &to, &lastError))
    return false;
  if (renameat(from.folder, from.Name(), to.folder, to.Name()) == 0) return true;
  if (errno != EXDEV) return Failed(&lastError);
  struct stat info;
  if (fstatat(from.folder, from.Name(), &info, AT_SYMLINK_NOFOLLOW) != 0) return Failed(&lastError);
  if (S_ISREG(info.st_mode)) return MoveFileAcross(from, target, &lastError);
  // Folders (and links) across file systems: mv copies them whole, given
  // the paths the walks reached, with no link left in them, and told that
  // the target is the name itself, not a folder to move into.
  int32_t error = 0;
  if (RunAndWait({"mv", "-f", "-T", "--", from.PhysicalPath(source.c_str()),
                  to.PhysicalPath(target.c_str())},
                 &error) == 0)
    return true;
  lastError = error ? error : EXDEV;
  return false;
}
