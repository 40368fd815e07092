#include "runtime/linking/LibraryLinks.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "support/streams/PlantedLinks.h"

namespace {

// The folder part of a path with its slash, "./" when it has none.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The last name of the path, looked up once in the folder reached without
// a planted link (the link itself for a link); false when nothing is there.
bool LookUp(const std::string& path, PlantedLinkFreePlace* place) {
  return ReachWithoutPlantedLinks(path.c_str(), LastLink::kKeep, place) && place->Exists();
}

// Link texts are read up to this many bytes.
constexpr size_t kLinkTextLimit = 1023;

}  // namespace

void* OpenLibrary(const std::string& name) {
  if (name.find('/') == std::string::npos) return dlopen(name.c_str(), RTLD_LAZY);
  int fd = OpenWithoutPlantedLinks(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::string loaded = "/proc/self/fd/" + std::to_string(fd);
  void* handle = dlopen(loaded.c_str(), RTLD_LAZY);
  if (!handle) close(fd);
  return handle;
}

void* OpenLibraryThroughLinks(std::string* path) {
  PlantedLinkFreePlace place;
  if (!LookUp(*path, &place)) {
    *path += ".so";
    if (!LookUp(*path, &place)) return nullptr;
  }
  for (int hop = 0; hop < kMaxLibraryLinkHops && place.IsLink(); ++hop) {
    // A link another user planted is not followed, by hand either; the
    // text read is the judged link's own.
    std::string target;
    if (place.HeldByAnotherUser() || !ReadReachedLink(place, &target) || target.empty())
      return nullptr;
    if (target.size() > kLinkTextLimit) target.resize(kLinkTextLimit);
    std::string next = target[0] == '/' ? target : FolderOf(*path) + target;
    void* handle = OpenLibrary(next);
    // A bare file name may also mean a library on the library path.
    if (!handle && target.find('/') == std::string::npos)
      handle = dlopen(target.c_str(), RTLD_LAZY);
    if (handle) return handle;
    *path = next;
    if (!LookUp(*path, &place)) return nullptr;
  }
  return nullptr;
}
