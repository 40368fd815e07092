// Unix items: made from paths, their names, parents and children.
#include "files/unix/FolderItemImpUnix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <typeinfo>
#include <vector>

#include "files/imp/FileURL.h"
#include "files/unix/ApplicationPath.h"
#include "files/unix/UnixPaths.h"
#include "files/unix/UnixPlaces.h"
#include "support/report/FailureReport.h"

namespace {

bool NamesFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder's entries as full paths, in the order the system gives them,
// without "." and "..".
std::vector<std::string> ListFolder(const std::string& folder, int32_t* error) {
  std::vector<std::string> entries;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    *error = errno;
    return entries;
  }
  std::string base = EndsWithSlash(folder) ? folder : folder + "/";
  while (struct dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    entries.push_back(base + entry->d_name);
  }
  closedir(dir);
  return entries;
}

}  // namespace

FolderItemImpUnix::FolderItemImpUnix(const string& path, bool* errorOut) {
  std::string bytes = PathBytes(path);
  if (bytes.empty() || bytes[0] != '/') bytes = ApplicationFolderPath() + bytes;
  if (!EndsWithSlash(bytes) && NamesFolder(bytes)) bytes += '/';
  nativePath = PathString(bytes);
  if (errorOut) {
    struct stat info;
    if (stat(bytes.c_str(), &info) != 0) *errorOut = errno != ENOENT;
  }
}

FolderItemImpUnix::FolderItemImpUnix(const FolderItemImpUnix& other)
    : FolderItemImp(), nativePath(other.nativePath) {}

FolderItemImp& FolderItemImpUnix::Assign(const FolderItemImp& other) {
  if (other.IsVirtual()) QNReportAssertion(__FILE__, __LINE__, "not other.IsVirtual()");
  if (typeid(other) == typeid(FolderItemImpUnix))
    nativePath = static_cast<const FolderItemImpUnix&>(other).nativePath;
  else
    nativePath = const_cast<FolderItemImp&>(other).GetPath();
  return *this;
}

FolderItemImp* FolderItemImpUnix::Clone() const { return new FolderItemImpUnix(*this); }

std::string FolderItemImpUnix::LinkPath() const {
  std::string path = PathBytes(nativePath);
  if (path.size() > 1 && EndsWithSlash(path)) path.pop_back();
  return path;
}

string FolderItemImpUnix::GetName() { return PathString(LastComponent(PathBytes(nativePath))); }

bool FolderItemImpUnix::SetName(const string& name) {
  std::string path = PathBytes(nativePath);
  if (path.size() <= 1) {
    lastError = EBUSY;  // the root has no name to change
    return false;
  }
  if (HoldsZeroByte(name)) {
    lastError = EINVAL;
    return false;
  }
  std::string oldPath = LinkPath();
  std::string newPath = ParentPart(path) + PathBytes(name);
  bool folder = EndsWithSlash(path) || NamesFolder(oldPath);
  // Neither name is followed: a link is renamed itself.
  PlantedLinkFreePlace from, to;
  if (!ReachPlace(oldPath, LastLink::kKeep, &from, &lastError) ||
      !ReachPlace(newPath, LastLink::kKeep, &to, &lastError))
    return false;
  // rename would silently replace another file of that name.
  struct stat existing, self;
  bool taken = fstatat(to.folder, to.Name(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (taken && !(fstatat(from.folder, from.Name(), &self, AT_SYMLINK_NOFOLLOW) == 0 &&
                  self.st_dev == existing.st_dev && self.st_ino == existing.st_ino)) {
    lastError = EEXIST;
    return false;
  }
  // Nor one that appears there meanwhile, where the file system can refuse
  // it. (Taken here means by the item itself, under another spelling.)
  int renamed = taken ? -1 : renameat2(from.folder, from.Name(), to.folder, to.Name(),
                                       RENAME_NOREPLACE);
  if (renamed != 0 && (taken || errno == EINVAL || errno == ENOSYS))
    renamed = renameat(from.folder, from.Name(), to.folder, to.Name());
  if (renamed != 0) return Failed(&lastError);
  nativePath = PathString(folder ? newPath + "/" : newPath);
  return true;
}

FolderItemImp* FolderItemImpUnix::GetParent() {
  std::string path = PathBytes(nativePath);
  if (path.size() <= 1) return nullptr;
  return new FolderItemImpUnix(PathString(ParentPart(path)));
}

int32_t FolderItemImpUnix::GetCount() {
  return (int32_t)ListFolder(PathBytes(nativePath), &lastError).size();
}

FolderItemImp* FolderItemImpUnix::GetItem(int32_t index, bool resolveAlias) {
  std::vector<std::string> entries = ListFolder(PathBytes(nativePath), &lastError);
  if (index < 0 || (size_t)index >= entries.size()) return nullptr;
  FolderItemImp* item = new FolderItemImpUnix(PathString(entries[(size_t)index]));
  if (!resolveAlias) return item;
  FolderItemImp* resolved = item->ResolveAlias();
  if (!resolved || resolved == item) return item;
  delete item;
  return resolved;
}

bool FolderItemImpUnix::DeleteTree() {
  // Through a planted link the tree would be someone else's.
  PlantedLinkFreePlace place;
  if (!ReachPlace(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
  if (!IsDirectory()) return false;
  Children children;
  for (const std::string& entry : ListFolder(PathBytes(nativePath), &lastError))
    children.emplace_back(new FolderItemImpUnix(PathString(entry)));
  return DeleteTreeOf(children);
}

FolderItemImp* FolderItemImpUnix::GetChild(const string& name, int32_t) {
  if (HoldsZeroByte(name) || !IsDirectory() || !Exists()) return nullptr;
  std::string path = PathBytes(nativePath);
  std::string child = PathBytes(name);
  if (child == ".") return new FolderItemImpUnix(nativePath);
  if (child == "..") return GetParent();
  return new FolderItemImpUnix(PathString((EndsWithSlash(path) ? path : path + "/") + child));
}

FolderItemImp* FolderItemImpUnixNewForApplication() {
  FolderItemImpUnix* item = new FolderItemImpUnix(string("/"));
  item->nativePath = PathString(ApplicationExecutablePath());
  return item;
}

FolderItemImp* FolderItemImpUnixFromURL(const string& url) {
  string path = FileURLToPath(url, '/');
  if (path.IsEmpty()) return nullptr;
  return new FolderItemImpUnix(path);
}
