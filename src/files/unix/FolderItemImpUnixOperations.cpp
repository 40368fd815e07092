// What a Unix item does to its file: streams, create, delete, launch, make
// executable, the well-known folders and links (copy and move:
// FolderItemImpUnixCopy.cpp). No path is handed to a shell; each operation
// looks the path up once and acts on what it found, and none follows a link
// another user planted (UnixPlaces.h).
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
    lastError = file->errorCode ? file->errorCode : EIO;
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
    lastError = file->errorCode ? file->errorCode : EIO;
    delete file;
    return nullptr;
  }
  return file;
}

RandomAccessMechanism* FolderItemImpUnix::OpenToAppend() {
  UnixDataFile* file = new UnixDataFile;
  KeepApplicationTemporaryFolderFor(LinkPath());
  if (!file->OpenToAppend(Path())) {
    lastError = file->errorCode ? file->errorCode : EIO;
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
  // the one the walk reached, and what goes is removed by its name there
  // (unlinkat follows no name).
  PlantedLinkFreePlace place;
  if (!ReachExisting(LinkPath(), LastLink::kKeep, &place, &lastError)) return false;
  if (unlinkat(place.folder, place.Name(), place.IsFolder() ? AT_REMOVEDIR : 0) == 0) return true;
  return Failed(&lastError);
}

bool FolderItemImpUnix::Launch(const string& parameters, bool) {
  // The program is started by its path (the system opens it in the
  // program's own process). A planted link there is refused first; what
  // could be swapped in afterwards runs with this user's rights as any
  // program its path names, a program the other user could as well have
  // left at the name itself.
  PlantedLinkFreePlace place;
  if (!ReachExisting(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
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
  if (!ReachExisting(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return;
  // As "chmod +x": execute for everyone the file-creation mask allows,
  // added to the modes of the file looked at, and set on that file.
  mode_t mask = umask(0);
  umask(mask);
  if (!ChangeModeOf(place.entry, (place.status.st_mode & 07777) | (0111 & ~mask)))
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
  // The link looked up once: whether it is one, whose it is and what it
  // says all come from that look.
  PlantedLinkFreePlace place;
  std::string link = LinkPath();
  int32_t error = 0;
  if (!ReachExisting(link, LastLink::kKeep, &place, &error, true)) {
    // Not there, or not to be examined: no link to resolve.
    if (error != ENOENT && error != ENOTDIR) lastError = error;
    return nullptr;
  }
  if (!place.IsLink()) return nullptr;
  return ItemOfLink(place, link, &lastError);
}

FolderItemImp* ItemOfLink(const PlantedLinkFreePlace& place, const std::string& linkPath,
                          int32_t* error) {
  // A link another user may have planted is no alias of this user's: the
  // item stays on the link, which every operation then refuses.
  if (place.HeldByAnotherUser()) {
    *error = EACCES;
    return nullptr;
  }
  std::string text;
  if (!ReadReachedLink(place, &text)) {
    Failed(error);
    return nullptr;
  }
  if (text.empty()) {
    *error = ENOENT;
    return nullptr;
  }
  // A relative link text counts from the folder the link is in.
  if (text[0] != '/') text = ParentPart(linkPath) + text;
  return new FolderItemImpUnix(PathString(text));
}
