// What a Unix item tells about its file: existence and kind, visibility,
// lock, owner, group and permission bits, dates, length and type.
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
    lastError = errno;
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

bool FolderItemImpUnix::SetLocked(bool) { return false; }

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

bool FolderItemImpUnix::SetOwner(const string& userName) {
  struct passwd* user = getpwnam(PathBytes(userName).c_str());
  if (!user) return FolderItemImp::SetOwner(userName);
  return chown(Path(), user->pw_uid, (gid_t)-1) == 0;
}

bool FolderItemImpUnix::SetGroup(const string& groupName) {
  struct group* group = getgrnam(PathBytes(groupName).c_str());
  if (!group) return FolderItemImp::SetGroup(groupName);
  return chown(Path(), (uid_t)-1, group->gr_gid) == 0;
}

int32_t FolderItemImpUnix::GetPermissions() {
  struct stat info;
  if (stat(Path(), &info) != 0) return FolderItemImp::GetPermissions();
  return (int32_t)(info.st_mode & 07777);
}

bool FolderItemImpUnix::SetPermissions(int32_t mode) {
  if (chmod(Path(), (mode_t)(mode & 0xFFFF)) == 0) return true;
  lastError = errno;
  return false;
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

bool FolderItemImpUnix::SetModificationDate(double date) {
  struct stat info;
  if (stat(Path(), &info) != 0) {
    lastError = errno;
    return false;
  }
  time_t modified;
  if (!FileTimeFromDate(date, &modified)) {
    lastError = EOVERFLOW;
    return false;
  }
  // The access time stays exactly as it is.
  struct timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
  if (utimensat(AT_FDCWD, Path(), times, 0) == 0) return true;
  lastError = errno;
  return false;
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
  if (truncate(Path(), length) == 0) return true;
  lastError = errno;
  return false;
}

bool FolderItemImpUnix::IsReadable() { return true; }

bool FolderItemImpUnix::IsWriteable() {
  if (access(Path(), W_OK) == 0) return true;
  return FolderItemImp::IsWriteable();
}

string FolderItemImpUnix::GetType() { return FileTypeNameForPath(nativePath); }
