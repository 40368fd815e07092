// What a Unix item does to its file: streams, create, delete, copy, move,
// launch, make executable, the well-known folders and links. No path is
// handed to a shell.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "files/unix/FolderItemImpUnix.h"
#include "support/platform/ProgramStart.h"
#include "files/unix/UnixPaths.h"
#include "support/streams/DataFile.h"
#include "support/streams/PlantedLinks.h"
#include "support/report/FailureReport.h"

namespace {

constexpr size_t kCopyBuffer = 65536;

// Copies the bytes of the file source into target (created with the
// source's permission bits, or truncated), as cp does for one file. A
// folder is not copied, and neither is a file onto itself, which would
// truncate it.
bool CopyFileBytes(const std::string& source, const std::string& target, int32_t* error) {
  FILE* in = fopen(source.c_str(), "rbe");
  if (!in) {
    *error = errno;
    return false;
  }
  struct stat from, to;
  int32_t problem = 0;
  if (fstat(fileno(in), &from) != 0)
    problem = errno;
  else if (S_ISDIR(from.st_mode))
    problem = EISDIR;
  else if (stat(target.c_str(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino)
    problem = EINVAL;
  if (problem) {
    *error = problem;
    fclose(in);
    return false;
  }
  int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, from.st_mode & 0777);
  FILE* out = fd < 0 ? nullptr : fdopen(fd, "wb");
  if (!out) {
    *error = errno;
    if (fd >= 0) close(fd);
    fclose(in);
    return false;
  }
  std::vector<char> buffer(kCopyBuffer);
  errno = 0;
  size_t got;
  while ((got = fread(buffer.data(), 1, buffer.size(), in)) > 0)
    if (fwrite(buffer.data(), 1, got, out) != got) break;
  bool ok = !ferror(in) && !ferror(out);
  if (fclose(out) != 0) ok = false;
  fclose(in);
  if (!ok) *error = errno ? errno : EIO;
  return ok;
}

}  // namespace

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
  if (!file->Create(Path())) {
    lastError = file->errorCode;
    delete file;
    return nullptr;
  }
  return file;
}

bool FolderItemImpUnix::CreateAsFolder() {
  bool made = mkdir(Path(), 0777) == 0;
  if (!made) lastError = errno;
  std::string path = PathBytes(nativePath);
  if (!EndsWithSlash(path)) nativePath = PathString(path + "/");
  return made;
}

bool FolderItemImpUnix::Delete() {
  // A link goes itself, whatever it points to.
  std::string link = LinkPath();
  struct stat info;
  int result;
  if (lstat(link.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    result = unlink(link.c_str());
  else if (stat(Path(), &info) == 0 && S_ISDIR(info.st_mode))
    result = rmdir(Path());
  else
    result = remove(Path());
  if (result == 0) return true;
  lastError = errno;
  return false;
}

namespace {

// Where a copy or move of item to destination lands: into the destination
// when it is a folder, else the destination itself.
std::string TargetPath(FolderItemImpUnix* item, FolderItemImp* destination) {
  std::string target = PathBytes(destination->GetPath());
  if (!destination->IsDirectory()) return target;
  return (EndsWithSlash(target) ? target : target + "/") + LastComponent(item->LinkPath());
}

}  // namespace

bool FolderItemImpUnix::CopyFileTo(FolderItemImp* destination) {
  if (!destination) {
    QNReportAssertion(__FILE__, __LINE__, "destination");
    return false;
  }
  // Into a virtual volume the bytes go through its streams.
  if (destination->IsVirtual()) return FolderItemImp::CopyFileTo(destination);
  return CopyFileBytes(PathBytes(nativePath), TargetPath(this, destination), &lastError);
}

bool FolderItemImpUnix::MoveFileTo(FolderItemImp* destination) {
  if (!destination) {
    QNReportAssertion(__FILE__, __LINE__, "destination");
    return false;
  }
  if (destination->IsVirtual()) return FolderItemImp::MoveFileTo(destination);
  std::string source = LinkPath();
  std::string target = TargetPath(this, destination);
  if (rename(source.c_str(), target.c_str()) == 0) return true;
  if (errno != EXDEV) {
    lastError = errno;
    return false;
  }
  // Across file systems mv copies and deletes, whole folders included.
  int32_t error = 0;
  if (RunAndWait({"mv", "-f", "--", source, target}, &error) == 0) return true;
  lastError = error ? error : EXDEV;
  return false;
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
  struct stat info;
  if (stat(Path(), &info) != 0) return;
  // As "chmod +x": execute for everyone the file-creation mask allows.
  mode_t mask = umask(0);
  umask(mask);
  chmod(Path(), (info.st_mode & 07777) | (0111 & ~mask));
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
