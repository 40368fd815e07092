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
#include "files/unix/FolderListing.h"
#include "files/unix/UnixPaths.h"
#include "files/unix/UnixPlaces.h"
#include "support/report/FailureReport.h"
#include "support/streams/FolderTrees.h"

namespace {

// The entries of the folder the path names, looked up once: the folder
// reached (an O_PATH descriptor, for looking each name up where it was
// listed; -1 on failure) and the listing read through it or kept from the
// last call.
int Listed(const std::string& path, FolderListing* listing, int32_t* error) {
  struct stat status;
  int folder = OpenFolderToList(path.c_str(), &status);
  if (folder < 0) return Failed(error), -1;
  if (listing->Refresh(folder, status)) return folder;
  Failed(error);
  close(folder);
  return -1;
}

// The path of a folder's entry.
std::string EntryPathIn(const std::string& folder, const std::string& name) {
  return (EndsWithSlash(folder) ? folder : folder + "/") + name;
}

}  // namespace

namespace {

// The path's bytes, a relative one under the application's folder.
std::string AbsoluteBytes(const string& path) {
  std::string bytes = PathBytes(path);
  if (bytes.empty() || bytes[0] != '/') bytes = ApplicationFolderPath() + bytes;
  return bytes;
}

}  // namespace

FolderItemImp* FolderItemImpUnixForPath(const string& path, bool resolveAlias, bool* errorOut) {
  std::string bytes = AbsoluteBytes(path);
  std::string link = bytes;
  if (link.size() > 1 && EndsWithSlash(link)) link.pop_back();
  // One look at the last name itself: what is not a link is known from it
  // (a folder gets its "/"; nothing there is no failure, the item names a
  // file to make), and a link's text comes from a look of its own.
  struct stat status;
  if (StatusWithoutPlantedLinks(link.c_str(), LastLink::kKeep, &status)) {
    if (!S_ISLNK(status.st_mode))
      return new FolderItemImpUnix(FolderItemImpUnix::Looked(), bytes, S_ISDIR(status.st_mode));
  } else if (errno == ENOENT) {
    return new FolderItemImpUnix(FolderItemImpUnix::Looked(), bytes, false);
  }
  PlantedLinkFreePlace place;
  bool reached = ReachWithoutPlantedLinks(link.c_str(), LastLink::kKeep, &place, true);
  if (reached && resolveAlias) {
    int32_t refused = 0;  // an unresolved link is still the item asked for
    if (FolderItemImp* target = ItemOfLink(place, link, &refused)) return target;
  }
  // A link kept, or a path that could not be looked at: as the constructor
  // finds it, links followed.
  return new FolderItemImpUnix(path, errorOut);
}

FolderItemImpUnix::FolderItemImpUnix(Looked, const std::string& bytes, bool folder) {
  nativePath = PathString(folder && !EndsWithSlash(bytes) ? bytes + "/" : bytes);
}

FolderItemImpUnix::FolderItemImpUnix(const string& path, bool* errorOut) {
  std::string bytes = AbsoluteBytes(path);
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

FolderItemImpUnix::~FolderItemImpUnix() = default;

FolderItemImp& FolderItemImpUnix::Assign(const FolderItemImp& other) {
  listing.reset();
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

string FolderItemImpUnix::GetName() { return LastComponentString(nativePath); }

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
  if (!listing) listing.reset(new FolderListing);
  int folder = Listed(PathBytes(nativePath), listing.get(), &lastError);
  if (folder < 0) return 0;
  close(folder);
  return (int32_t)listing->Entries().size();
}

FolderItemImp* FolderItemImpUnix::GetItem(int32_t index, bool resolveAlias) {
  std::string path = PathBytes(nativePath);
  if (!listing) listing.reset(new FolderListing);
  int folder = Listed(path, listing.get(), &lastError);
  if (folder < 0) return nullptr;
  std::unique_ptr<int, void (*)(int*)> closing(&folder, [](int* fd) { close(*fd); });
  const std::vector<FolderListing::Entry>& entries = listing->Entries();
  if (index < 0 || (size_t)index >= entries.size()) return nullptr;
  const FolderListing::Entry& entry = entries[(size_t)index];
  std::string entryPath = EntryPathIn(path, entry.name);
  // What the listing says the entry is holds while the listing is kept:
  // a name swapped since is a change of the folder.
  if (entry.type != DT_LNK && entry.type != DT_UNKNOWN)
    return new FolderItemImpUnix(Looked(), entryPath, entry.type == DT_DIR);
  // The entry looked up once, in the folder it was listed from: what it
  // is, and for a link what it says, come from that one look.
  PlantedLinkFreePlace place;
  FolderItemImp* item = nullptr;
  int32_t refused = 0;  // an unresolved link is still the item asked for
  if (ReachEntry(folder, entry.name.c_str(), &place) && place.IsLink() && resolveAlias)
    item = ItemOfLink(place, entryPath, &refused);
  if (!item) item = new FolderItemImpUnix(PathString(entryPath));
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
  std::string childPath = EntryPathIn(path, child);
  // The child looked up in the folder just reached, when it is one name
  // and no link (whose target the constructor's walk judges).
  PlantedLinkFreePlace entry;
  if (reached && ReachEntry(place.entry, child.c_str(), &entry) && !entry.IsLink())
    return new FolderItemImpUnix(Looked(), childPath, entry.IsFolder());
  return new FolderItemImpUnix(PathString(childPath));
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
