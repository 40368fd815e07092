// What a Unix item tells about its file: existence and kind, visibility,
// lock, owner, group and permission bits, dates, length and type; and the
// setters of those. A setter changes what the walk of its path reached
// (UnixPlaces.h), never the target of a link another user planted, and
// every refusal of the system is kept in lastError for LastErrorCode: the
// property setters of the dialect have no other way to report it.
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdint.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/types/FileTypeRegistry.h"
#include "files/unix/FileTimes.h"
#include "files/unix/FolderItemImpUnix.h"
#include "files/unix/UnixPaths.h"
#include "files/unix/UnixPlaces.h"

bool FolderItemImpUnix::Exists() {
  if (access(Path(), F_OK) == 0) return true;
  // "No such file" is the answer, not a failure: asking leaves no error
  // behind for the LastErrorCode of the CreateAsFolder or CreateTextFile
  // that usually follows. What keeps the question from being answered
  // (no permission to search a folder) is kept.
  if (errno != ENOENT && errno != ENOTDIR) lastError = errno;
  return false;
}

bool FolderItemImpUnix::IsAlias() {
  struct stat info;
  if (lstat(LinkPath().c_str(), &info) != 0) {
    lastError = errno;
    return false;
  }
  return S_ISLNK(info.st_mode);
}

bool FolderItemImpUnix::IsDirectory() {
  struct stat info;
  if (stat(Path(), &info) != 0) {
    // As for Exists: a file that is not there yet is no folder, and no
    // failure of the CreateTextFile whose lock test asked.
    if (errno != ENOENT && errno != ENOTDIR) lastError = errno;
    return false;
  }
  return S_ISDIR(info.st_mode);
}

bool FolderItemImpUnix::IsVisible() {
  string name = GetName();
  return name.Length() == 0 || name.CString()[0] != '.';
}

bool FolderItemImpUnix::SetVisible(bool visible) {
  if (IsVisible() == visible) return true;
  string name = GetName();
  if (!visible) return SetName(string(".") + name);
  return SetName(mid(name, 1));
}

bool FolderItemImpUnix::IsLocked() { return !IsWriteable(); }

bool FolderItemImpUnix::SetLocked(bool locked) {
  // Locked is read from the write test; this item keeps no lock of its
  // own to set. Asking for what already holds is no failure.
  if (IsLocked() == locked) return true;
  lastError = EOPNOTSUPP;
  return false;
}

string FolderItemImpUnix::GetOwner() {
  struct stat info;
  if (stat(Path(), &info) != 0) return FolderItemImp::GetOwner();
  struct passwd* user = getpwuid(info.st_uid);
  if (!user || !user->pw_name) return FolderItemImp::GetOwner();
  return PathString(user->pw_name);
}

string FolderItemImpUnix::GetGroup() {
  struct stat info;
  if (stat(Path(), &info) != 0) return FolderItemImp::GetGroup();
  struct group* group = getgrgid(info.st_gid);
  if (!group || !group->gr_name) return FolderItemImp::GetGroup();
  return PathString(group->gr_name);
}

namespace {

// chown of what the item names to user and group (-1: unchanged).
bool ChangeOwner(const std::string& path, uid_t user, gid_t group, int32_t* error) {
  PlantedLinkFreePlace place;
  if (!ReachPlace(path, LastLink::kFollow, &place, error)) return false;
  if (fchownat(place.folder, place.Name(), user, group, place.NoFollowAt()) == 0) return true;
  return Failed(error);
}

}  // namespace

bool FolderItemImpUnix::SetOwner(const string& userName) {
  struct passwd* user = getpwnam(PathBytes(userName).c_str());
  if (!user) {
    lastError = EINVAL;  // no such user
    return FolderItemImp::SetOwner(userName);
  }
  return ChangeOwner(PathBytes(nativePath), user->pw_uid, (gid_t)-1, &lastError);
}

bool FolderItemImpUnix::SetGroup(const string& groupName) {
  struct group* group = getgrnam(PathBytes(groupName).c_str());
  if (!group) {
    lastError = EINVAL;  // no such group
    return FolderItemImp::SetGroup(groupName);
  }
  return ChangeOwner(PathBytes(nativePath), (uid_t)-1, group->gr_gid, &lastError);
}

int32_t FolderItemImpUnix::GetPermissions() {
  struct stat info;
  if (stat(Path(), &info) != 0) return FolderItemImp::GetPermissions();
  return (int32_t)(info.st_mode & 07777);
}

bool FolderItemImpUnix::SetPermissions(int32_t mode) {
  PlantedLinkFreePlace place;
  if (!ReachPlace(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
  if (fchmodat(place.folder, place.Name(), (mode_t)(mode & 07777), place.NoFollowAt()) == 0)
    return true;
  return Failed(&lastError);
}

double FolderItemImpUnix::GetCreationDate() {
  struct stat info;
  if (stat(Path(), &info) != 0) {
    lastError = errno;
    return 0.0;
  }
  return DateFromFileTime(info.st_ctime);
}

double FolderItemImpUnix::GetModificationDate() {
  struct stat info;
  if (stat(Path(), &info) != 0) {
    lastError = errno;
    return 0.0;
  }
  return DateFromFileTime(info.st_mtime);
}

bool FolderItemImpUnix::SetCreationDate(double date) {
  // The system keeps no creation date to set: the one read is the time of
  // the last status change. Setting the date it already has is no failure.
  PlantedLinkFreePlace place;
  if (!ReachPlace(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
  struct stat info;
  if (fstatat(place.folder, place.Name(), &info, place.NoFollowAt()) != 0)
    return Failed(&lastError);
  double now = DateFromFileTime(info.st_ctime);
  if (now - date < 1.0 && date - now < 1.0) return true;
  lastError = EOPNOTSUPP;
  return false;
}

bool FolderItemImpUnix::SetModificationDate(double date) {
  time_t modified;
  if (!FileTimeFromDate(date, &modified)) {
    lastError = EOVERFLOW;
    return false;
  }
  PlantedLinkFreePlace place;
  if (!ReachPlace(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
  // The access time stays exactly as it is.
  struct timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
  if (utimensat(place.folder, place.Name(), times, place.NoFollowAt()) == 0) return true;
  return Failed(&lastError);
}

int32_t FolderItemImpUnix::GetLength() {
  struct stat info;
  if (stat(Path(), &info) != 0) {
    lastError = errno;
    return 0;
  }
  // The dialect's lengths are 32-bit: larger files report the largest.
  return info.st_size > INT32_MAX ? INT32_MAX : (int32_t)info.st_size;
}

bool FolderItemImpUnix::SetLength(int32_t length) {
  if (length < 0) {
    lastError = EINVAL;
    return false;
  }
  PlantedLinkFreePlace place;
  if (!ReachPlace(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
  // Not blocking: a pipe planted at the name would hold the open.
  int fd = openat(place.folder, place.Name(),
                  O_WRONLY | O_NONBLOCK | O_CLOEXEC | place.NoFollowOpen());
  if (fd < 0) return Failed(&lastError);
  bool cut = ftruncate(fd, length) == 0;
  if (!cut) Failed(&lastError);
  close(fd);
  return cut;
}

bool FolderItemImpUnix::IsReadable() { return true; }

bool FolderItemImpUnix::IsWriteable() {
  if (access(Path(), W_OK) == 0) return true;
  return FolderItemImp::IsWriteable();
}

string FolderItemImpUnix::GetType() { return FileTypeNameForPath(nativePath); }
