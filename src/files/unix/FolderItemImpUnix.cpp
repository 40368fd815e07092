// Unix items: made from paths, their names, parents and children.
#include "files/unix/FolderItemImpUnix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <typeinfo>
#include <vector>

#include "files/imp/FileURL.h"
#include "files/unix/ApplicationPath.h"
#include "files/unix/UnixPaths.h"
#include "files/unix/UnixPlaces.h"
#include "support/report/FailureReport.h"
#include "support/streams/FolderTrees.h"

namespace {

// The names in the folder the path names, in the order the system gives
// them, without "." and "..", and the folder they were read from (its
// descriptor, for looking each name up where it was listed).
bool ListFolder(const std::string& folder, std::vector<std::string>* names, int* opened,
                int32_t* error) {
  int fd = OpenFolderWithoutPlantedLinks(folder.c_str());
  if (fd < 0) return Failed(error);
  int listed = dup(fd);
  DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr;
  if (!dir) {
    Failed(error);
    if (listed >= 0) close(listed);
    close(fd);
    return false;
  }
  while (struct dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    names->push_back(entry->d_name);
  }
  closedir(dir);
  if (opened) *opened = fd;
  else close(fd);
  return true;
}

// The path of a folder's entry.
std::string EntryPathIn(const std::string& folder, const std::string& name) {
  return (EndsWithSlash(folder) ? folder : folder + "/") + name;
}

}  // namespace

FolderItemImpUnix::FolderItemImpUnix(const string& path, bool* errorOut) {
  std::string bytes = PathBytes(path);
  if (bytes.empty() || bytes[0] != '/') bytes = ApplicationFolderPath() + bytes;
  // One look at what the path names: whether it is a folder, and whether
  // it can be examined at all. A link another user planted on the way is
  // no failure to make the item: the item names it, and every operation
  // refuses it.
  PlantedLinkFreePlace place;
  bool reached = ReachWithoutPlantedLinks(bytes.c_str(), LastLink::kFollow, &place, true);
  int error = errno;
  if (!EndsWithSlash(bytes) && reached && place.IsFolder()) bytes += '/';
  nativePath = PathString(bytes);
  if (errorOut && !(reached && place.Exists()))
    *errorOut = !reached && !place.refusedLink && error != ENOENT;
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
  // Neither name is followed: a link is renamed itself.
  PlantedLinkFreePlace from, to;
  if (!ReachExisting(oldPath, LastLink::kKeep, &from, &lastError) ||
      !ReachPlace(newPath, LastLink::kKeep, &to, &lastError))
    return false;
  bool folder = EndsWithSlash(path) || from.IsFolder();
  // rename would silently replace another file of that name (taken by the
  // item itself, under another spelling, is no other file).
  bool taken = to.Exists();
  if (taken && !(from.status.st_dev == to.status.st_dev && from.status.st_ino == to.status.st_ino)) {
    lastError = EEXIST;
    return false;
  }
  // Nor one that appears there meanwhile, where the file system can refuse
  // it.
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
  std::vector<std::string> names;
  ListFolder(PathBytes(nativePath), &names, nullptr, &lastError);
  return (int32_t)names.size();
}

FolderItemImp* FolderItemImpUnix::GetItem(int32_t index, bool resolveAlias) {
  std::vector<std::string> names;
  int folder = -1;
  std::string path = PathBytes(nativePath);
  if (!ListFolder(path, &names, &folder, &lastError)) return nullptr;
  FolderItemImp* item = nullptr;
  if (index >= 0 && (size_t)index < names.size()) {
    // The entry looked up once, in the folder it was listed from: what it
    // is, and for a link what it says, come from that one look.
    const std::string& name = names[(size_t)index];
    std::string entryPath = EntryPathIn(path, name);
    PlantedLinkFreePlace place;
    int32_t refused = 0;  // an unresolved link is still the item asked for
    if (ReachEntry(folder, name.c_str(), &place) && place.IsLink() && resolveAlias)
      item = ItemOfLink(place, entryPath, &refused);
    if (!item) item = new FolderItemImpUnix(PathString(entryPath));
  }
  close(folder);
  return item;
}

bool FolderItemImpUnix::DeleteTree() {
  // The folder judged once (through a planted link the tree would be
  // someone else's), then emptied by descriptors all the way down: a
  // folder inside swapped for a link meanwhile is not followed.
  PlantedLinkFreePlace place;
  if (!ReachExisting(PathBytes(nativePath), LastLink::kFollow, &place, &lastError)) return false;
  if (!place.IsFolder()) {
    lastError = ENOTDIR;
    return false;
  }
  bool emptied = EmptyFolderAt(place.entry) || Failed(&lastError);
  int32_t firstError = lastError;
  bool self = Delete();
  if (!emptied) lastError = firstError;
  return emptied && self;
}

FolderItemImp* FolderItemImpUnix::GetChild(const string& name, int32_t) {
  if (HoldsZeroByte(name)) return nullptr;
  std::string path = PathBytes(nativePath);
  // A folder reached through a link another user planted still has its
  // children named: every operation on them refuses the link.
  PlantedLinkFreePlace place;
  bool reached = ReachPlace(path, LastLink::kFollow, &place, &lastError, true);
  if (!(reached ? place.IsFolder() : place.refusedLink)) return nullptr;
  std::string child = PathBytes(name);
  if (child == ".") return new FolderItemImpUnix(nativePath);
  if (child == "..") return GetParent();
  return new FolderItemImpUnix(PathString(EntryPathIn(path, child)));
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
