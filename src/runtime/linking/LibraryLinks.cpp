#include "runtime/linking/LibraryLinks.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/streams/PlantedLinks.h"

namespace {

// The folder part of a path with its slash, "./" when it has none.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The last name of the path, looked up in the folder reached without a
// planted link: its status (the link itself for a link) and the place.
bool LinkStatus(const std::string& path, PlantedLinkFreePlace* place, struct stat* info) {
  return ReachWithoutPlantedLinks(path.c_str(), LastLink::kKeep, place) &&
         fstatat(place->folder, place->Name(), info, AT_SYMLINK_NOFOLLOW) == 0;
}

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
  struct stat info;
  if (!LinkStatus(*path, &place, &info)) {
    *path += ".so";
    if (!LinkStatus(*path, &place, &info)) return nullptr;
  }
  for (int hop = 0; hop < kMaxLibraryLinkHops && S_ISLNK(info.st_mode); ++hop) {
    // A link another user planted is not followed, here by hand either.
    PlantedLinkFreePlace judged;
    if (!ReachWithoutPlantedLinks(path->c_str(), LastLink::kFollow, &judged) && errno == EACCES)
      return nullptr;
    char target[1024] = {0};
    ssize_t n = readlinkat(place.folder, place.Name(), target, sizeof target - 1);
    if (n <= 0) return nullptr;
    std::string next = target[0] == '/' ? std::string(target) : FolderOf(*path) + target;
    void* handle = OpenLibrary(next);
    // A bare file name may also mean a library on the library path.
    if (!handle && !strchr(target, '/')) handle = dlopen(target, RTLD_LAZY);
    if (handle) return handle;
    *path = next;
    if (!LinkStatus(*path, &place, &info)) return nullptr;
  }
  return nullptr;
}
