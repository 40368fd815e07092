// What a Unix item does to its file: streams, create, delete, launch, make
// executable, the well-known folders and links (copy and move:
// FolderItemImpUnixCopy.cpp). No path is handed to a shell, and no
// operation follows a link another user planted (UnixPlaces.h).
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "files/unix/FolderItemImpUnix.h"
#include "files/unix/UnixPaths.h"
#include "files/unix/UnixPlaces.h"
#include "support/platform/ProgramStart.h"
#include "support/report/FailureReport.h"
#include "support/streams/DataFile.h"
#include "support/streams/TemporaryItems.h"

RandomAccessMechanism* FolderItemImpUnix::OpenStream(bool dataFork, bool writable) {
  DataFile* file = NewDataFile();
  if (!file) {
    QNReportAssertion(__FILE__, __LINE__, "newFile");
    return nullptr;
  }
  int32_t permission =
      dataFork && writable ? kDataFileReadWritePermission : kDataFileReadPermission;
  if (!file->Open(Path(), permission)) {
    lastError = file->errorCode;
    delete file;
    return nullptr;
  }
  return file;
}

RandomAccessMechanism* FolderItemImpUnix::CreateFile(const string&) {
  DataFile* file = NewDataFile();
  if (!file) {
    QNReportAssertion(__FILE__, __LINE__, "newFile");
    return nullptr;
  }
  std::string path = PathBytes(nativePath);
  if (path.size() > 1 && EndsWithSlash(path)) {
    path.pop_back();
    nativePath = PathString(path);
  }
  KeepApplicationTemporaryFolderFor(path);
  if (!file->Create(Path())) {
    lastError = file->errorCode;
    delete file;
    return nullptr;
  }
  return file;
}

bool FolderItemImpUnix::CreateAsFolder() {
  std::string path = LinkPath();
  KeepApplicationTemporaryFolderFor(path);
  // mkdir never follows the last name; the folder it is made in is the one
  // the walk reached.
  PlantedLinkFreePlace place;
  bool made = ReachPlace(path, LastLink::kKeep, &place, &lastError) &&
              (mkdirat(place.folder, place.Name(), 0777) == 0 || Failed(&lastError));
  path = PathBytes(nativePath);
  if (!EndsWithSlash(path)) nativePath = PathString(path + "/");
  return made;
}

bool FolderItemImpUnix::Delete() {
  // A link goes itself, whatever it points to; the folder it goes from is
  // the one the walk reached.
  PlantedLinkFreePlace place;
  if (!ReachPlace(LinkPath(), LastLink::kKeep, &place, &lastError)) return false;
  struct stat info;
  if (fstatat(place.folder, place.Name(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return Failed(&lastError);
  if (unlinkat(place.folder, place.Name(), S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) == 0)
    return true;
  return Failed(&lastError);
}

bool FolderItemImpUnix::Launch(const string& parameters, bool) {
  std::vector<std::string> argv = {PathBytes(nativePath)};
  // The whole parameter text is one argument.
  if (parameters.Length() > 0) argv.push_back(PathBytes(parameters));
  int32_t error = 0;
  if (StartDetached(argv, &error)) return true;
  lastError = error;
  return false;
}

void FolderItemImpUnix::MakeExecutable() {
  PlantedLinkFreePlace place;
  if (!ReachPlace(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return;
  struct stat info;
  if (fstatat(place.folder, place.Name(), &info, place.NoFollowAt()) != 0) {
    Failed(&lastError);
    return;
  }
  // As "chmod +x": execute for everyone the file-creation mask allows.
  mode_t mask = umask(0);
  umask(mask);
  if (fchmodat(place.folder, place.Name(), (info.st_mode & 07777) | (0111 & ~mask),
               place.NoFollowAt()) != 0)
    Failed(&lastError);
}

FolderItemImp* FolderItemImpUnix::FindFolder(int32_t folderCode) {
  static const struct {
    int32_t code;
    const char* path;
  } kFolders[] = {{1034, "/etc"},     {1035, "/bin"},  {1036, "/usr/bin"},  {1037, "/sbin"},
                  {1038, "/usr/sbin"}, {1039, "/var"},  {1040, "/var/log"}, {1041, nullptr},
                  {1042, "/home"},    {1043, "/mnt"},  {1044, "/lib"},      {1045, "/usr/lib"}};
  for (const auto& folder : kFolders) {
    if (folder.code != folderCode) continue;
    const char* path = folder.path ? folder.path : getenv("HOME");
    // Without a home an empty path would name the application's folder.
    if (!path || !*path) return nullptr;
    return new FolderItemImpUnix(PathString(path));
  }
  return nullptr;
}

FolderItemImp* FolderItemImpUnix::ResolveAlias() {
  if (!IsAlias()) return nullptr;
  std::string link = LinkPath();
  // A link another user may have planted in a shared folder is no alias of
  // this user's: the item stays on the link, which opening then refuses.
  if (PathCrossesPlantedLink(link.c_str())) {
    lastError = EACCES;
    return nullptr;
  }
  std::vector<char> buffer(1024);
  ssize_t n;
  for (;;) {
    n = readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) {
      lastError = errno;
      return nullptr;
    }
    if ((size_t)n < buffer.size()) break;
    buffer.resize(buffer.size() * 2);
  }
  std::string text(buffer.data(), (size_t)n);
  // A relative link text counts from the folder the link is in.
  if (text.empty() || text[0] != '/') text = ParentPart(link) + text;
  return new FolderItemImpUnix(PathString(text));
}
