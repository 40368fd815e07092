// What a Unix item tells about its file: existence and kind, visibility,
// lock, owner, group and permission bits, dates, length and type; and the
// setters of those. Each looks the path up once (UnixPlaces.h): a question
// is answered from the status of what that look found, and a setter
// changes that very file, through its descriptor, never the target of a
// link another user planted. Every refusal of the system is kept in
// lastError for LastErrorCode: the property setters of the dialect have no
// other way to report it.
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
#include "support/streams/TemporaryItems.h"

namespace {

// What the item's path names, looked up once for a question: nothing said
// on standard error, the reason kept in *error.
bool Look(const string& path, struct stat* status, int32_t* error) {
  if (StatusWithoutPlantedLinks(PathBytes(path).c_str(), LastLink::kFollow, status)) return true;
  return Failed(error);
}

// Whether the failure only says that nothing is there: the answer to the
// question, not a failure of it.
bool Absent(int32_t error) { return error == ENOENT || error == ENOTDIR; }

// Look, for the questions whose answer for a missing file is their empty
// default (owner, group, permissions): what keeps the question from being
// answered (a planted link, no permission to search) is still kept.
bool LookQuietly(const string& path, struct stat* status, int32_t* error) {
  int32_t reason = 0;
  if (Look(path, status, &reason)) return true;
  if (!Absent(reason)) *error = reason;
  return false;
}

// chown of what the item names to user and group (-1: unchanged).
bool ChangeOwner(const std::string& path, uid_t user, gid_t group, int32_t* error) {
  PlantedLinkFreePlace place;
  if (!ReachExisting(path, LastLink::kFollow, &place, error)) return false;
  if (fchownat(place.entry, "", user, group, AT_EMPTY_PATH) == 0) return true;
  return Failed(error);
}

}  // namespace

bool FolderItemImpUnix::Exists() {
  struct stat status;
  int32_t error = 0;
  if (Look(nativePath, &status, &error)) return true;
  // "No such file" is the answer, not a failure: asking leaves no error
  // behind for the LastErrorCode of the CreateAsFolder or CreateTextFile
  // that usually follows. What keeps the question from being answered
  // (no permission to search a folder, a planted link) is kept.
  if (!Absent(error)) lastError = error;
  return false;
}

bool FolderItemImpUnix::IsAlias() {
  struct stat status;
  if (StatusWithoutPlantedLinks(LinkPath().c_str(), LastLink::kKeep, &status))
    return S_ISLNK(status.st_mode);
  Failed(&lastError);
  return false;
}

bool FolderItemImpUnix::IsDirectory() {
  struct stat status;
  int32_t error = 0;
  if (Look(nativePath, &status, &error)) return S_ISDIR(status.st_mode);
  // As for Exists: a file that is not there yet is no folder, and no
  // failure of the CreateTextFile whose lock test asked.
  if (!Absent(error)) lastError = error;
  return false;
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
  struct stat status;
  if (!LookQuietly(nativePath, &status, &lastError)) return FolderItemImp::GetOwner();
  struct passwd* user = getpwuid(status.st_uid);
  if (!user || !user->pw_name) return FolderItemImp::GetOwner();
  return PathString(user->pw_name);
}

string FolderItemImpUnix::GetGroup() {
  struct stat status;
  if (!LookQuietly(nativePath, &status, &lastError)) return FolderItemImp::GetGroup();
  struct group* group = getgrgid(status.st_gid);
  if (!group || !group->gr_name) return FolderItemImp::GetGroup();
  return PathString(group->gr_name);
}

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
  struct stat status;
  if (!LookQuietly(nativePath, &status, &lastError)) return FolderItemImp::GetPermissions();
  return (int32_t)(status.st_mode & 07777);
}

bool FolderItemImpUnix::SetPermissions(int32_t mode) {
  PlantedLinkFreePlace place;
  if (!ReachExisting(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
  if (ChangeModeOf(place.entry, (mode_t)(mode & 07777))) return true;
  return Failed(&lastError);
}

double FolderItemImpUnix::GetCreationDate() {
  struct stat status;
  if (!Look(nativePath, &status, &lastError)) return 0.0;
  return DateFromFileTime(status.st_ctime);
}

double FolderItemImpUnix::GetModificationDate() {
  struct stat status;
  if (!Look(nativePath, &status, &lastError)) return 0.0;
  return DateFromFileTime(status.st_mtime);
}

bool FolderItemImpUnix::SetCreationDate(double date) {
  // The system keeps no creation date to set: the one read is the time of
  // the last status change. Setting the date it already has is no failure.
  PlantedLinkFreePlace place;
  if (!ReachExisting(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
  double now = DateFromFileTime(place.status.st_ctime);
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
  if (!ReachExisting(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
  // The access time stays exactly as it is.
  struct timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
  if (SetTimesOf(place.entry, times)) return true;
  return Failed(&lastError);
}

int32_t FolderItemImpUnix::GetLength() {
  struct stat status;
  if (!Look(nativePath, &status, &lastError)) return 0;
  // The dialect's lengths are 32-bit: larger files report the largest.
  return status.st_size > INT32_MAX ? INT32_MAX : (int32_t)status.st_size;
}

bool FolderItemImpUnix::SetLength(int32_t length) {
  if (length < 0) {
    lastError = EINVAL;
    return false;
  }
  std::string path = PathBytes(nativePath);
  int fd = OpenWithoutPlantedLinks(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Failed(&lastError);
  bool cut = ftruncate(fd, length) == 0;
  if (!cut) Failed(&lastError);
  close(fd);
  return cut;
}

bool FolderItemImpUnix::IsReadable() { return true; }

bool FolderItemImpUnix::IsWriteable() {
  // Judged from the modes, owners and mount of what the path names (or,
  // for a name not taken yet, of the folder a new file would go in), as
  // the system judges the open that follows; nothing is made to find out.
  std::string path = PathBytes(nativePath);
  KeepApplicationTemporaryFolderFor(LinkPath());
  PlantedLinkFreePlace place;
  if (!ReachPlace(path, LastLink::kFollow, &place, &lastError, true)) return false;
  // A folder takes new files when it may be written and searched.
  int wanted = !place.Exists() || place.IsFolder() ? W_OK | X_OK : W_OK;
  if (MayAccess(place.Exists() ? place.entry : place.folder, wanted)) return true;
  return Failed(&lastError);
}

string FolderItemImpUnix::GetType() { return FileTypeNameForPath(nativePath); }
