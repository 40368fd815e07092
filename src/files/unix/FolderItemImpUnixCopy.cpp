// Copying and moving Unix items. Neither follows a link another user
// planted, at the source, at the destination or on the way to either: each
// end is looked up once (PlantedLinks.h), the source read and the target
// written through what that look found, and a move renames relative to the
// folders reached, or, to another file system, copies and removes by
// descriptors (FolderTrees.h).
#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "files/unix/FolderItemImpUnix.h"
#include "files/unix/UnixPaths.h"
#include "files/unix/UnixPlaces.h"
#include "support/report/FailureReport.h"
#include "support/streams/FolderTrees.h"
#include "support/streams/TemporaryItems.h"

namespace {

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

// Copies the bytes of the file open as in (its status in from) into the
// file open as out (a new one, or one to empty), as cp does for one file.
// A file is not copied onto itself, which would empty it.
bool CopyInto(int in, const struct stat& from, int out, int32_t* error) {
  struct stat to;
  if (fstat(out, &to) != 0) return Failed(error);
  if (to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
    *error = EINVAL;
    return false;
  }
  if (S_ISREG(to.st_mode) && ftruncate(out, 0) != 0) return Failed(error);
  if (!CopyDescriptorBytes(in, out)) return Failed(error);
  return true;
}

void RefusedTarget(const std::string& path) {
  fprintf(stderr,
          "%s: not used as a target: the folder there belongs to another user, who may have "
          "put it in a folder that others than this user and root may write\n",
          path.c_str());
  fflush(stderr);
}

// Where a copy or move of the item named name lands when the destination
// (its place, what its path names) is a folder: the name looked up in that
// very folder. A folder another user may have put at the destination's
// name is no target: what went into it would be theirs to read.
bool IntoFolder(const PlantedLinkFreePlace& folder, const std::string& destination,
                const std::string& name, PlantedLinkFreePlace* inside, int32_t* error) {
  if (folder.HeldByAnotherUser()) {
    RefusedTarget(destination);
    *error = EACCES;
    return false;
  }
  return ReachEntry(folder.entry, name.c_str(), inside) || Failed(error);
}

std::string PathIn(const std::string& folder, const std::string& name) {
  return (EndsWithSlash(folder) ? folder : folder + "/") + name;
}

// A name for a copy made beside the target before it takes the target's
// name (a move across file systems).
std::string MoveCopyName() {
  char name[32];
  snprintf(name, sizeof name, ".qn-move-%08x", (unsigned)g_random_int());
  return name;
}

// A move to another file system: the item (a file, a folder with all it
// holds, a link) copied beside the target by descriptors, put at the
// target's name in one rename, and then removed, all relative to the
// folders reached.
bool MoveAcross(const PlantedLinkFreePlace& from, const PlantedLinkFreePlace& to,
                int32_t* error) {
  std::string copy;
  for (int attempt = 0;; ++attempt) {
    copy = MoveCopyName();
    if (CopyTreeAt(from.folder, from.Name(), to.folder, copy.c_str())) break;
    if (errno != EEXIST || attempt == 8) return Failed(error);
  }
  if (renameat(to.folder, copy.c_str(), to.folder, to.Name()) != 0) {
    Failed(error);
    RemoveCopyAt(to.folder, copy.c_str());
    return false;
  }
  return RemoveTreeAt(from.folder, from.Name()) || Failed(error);
}

}  // namespace

bool FolderItemImpUnix::CopyFileTo(FolderItemImp* destination) {
  if (!destination) {
    QNReportAssertion(__FILE__, __LINE__, "destination");
    return false;
  }
  // Into a virtual volume the bytes go through its streams.
  if (destination->IsVirtual()) return FolderItemImp::CopyFileTo(destination);
  OwnedDescriptor in(OpenWithoutPlantedLinks(Path(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return Failed(&lastError);
  struct stat from;
  if (fstat(in.get(), &from) != 0) return Failed(&lastError);
  // A folder is not copied (as cp without -r).
  if (S_ISDIR(from.st_mode)) {
    lastError = EISDIR;
    return false;
  }
  std::string target = PathBytes(destination->GetPath());
  KeepApplicationTemporaryFolderFor(target);
  PlantedLinkFreePlace place, inside;
  if (!ReachPlace(target, LastLink::kFollow, &place, &lastError)) return false;
  const PlantedLinkFreePlace* at = &place;
  if (place.IsFolder()) {
    std::string name = LastComponent(LinkPath());
    if (!IntoFolder(place, target, name, &inside, &lastError)) return false;
    target = PathIn(target, name);
    at = &inside;
  }
  // Made with the source's permission bits, or emptied; a file another
  // user left there is not written (OpenReached).
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  bool changed = at->IsLink();  // a link in the folder: judged by a walk
  int fd = changed ? -1 : OpenReached(*at, target.c_str(), flags, from.st_mode & 0777, &changed);
  if (changed) fd = OpenWithoutPlantedLinks(target.c_str(), flags, from.st_mode & 0777);
  OwnedDescriptor out(fd);
  if (out.get() < 0) return Failed(&lastError);
  if (!CopyInto(in.get(), from, out.get(), &lastError)) return false;
  // Where the disk is full the close is what fails.
  return out.Close() || Failed(&lastError);
}

bool FolderItemImpUnix::MoveFileTo(FolderItemImp* destination) {
  if (!destination) {
    QNReportAssertion(__FILE__, __LINE__, "destination");
    return false;
  }
  if (destination->IsVirtual()) return FolderItemImp::MoveFileTo(destination);
  std::string source = LinkPath();
  std::string target = PathBytes(destination->GetPath());
  KeepApplicationTemporaryFolderFor(target);
  // A link moves itself, and a link at the target is replaced, not
  // followed: neither last name is followed.
  PlantedLinkFreePlace from, place, to;
  if (!ReachExisting(source, LastLink::kKeep, &from, &lastError) ||
      !ReachPlace(target, LastLink::kFollow, &place, &lastError))
    return false;
  if (place.IsFolder()) {
    if (!IntoFolder(place, target, LastComponent(source), &to, &lastError)) return false;
  } else {
    if (target.size() > 1 && EndsWithSlash(target)) target.pop_back();
    if (!ReachPlace(target, LastLink::kKeep, &to, &lastError)) return false;
  }
  if (renameat(from.folder, from.Name(), to.folder, to.Name()) == 0) return true;
  if (errno != EXDEV) return Failed(&lastError);
  return MoveAcross(from, to, &lastError);
}
