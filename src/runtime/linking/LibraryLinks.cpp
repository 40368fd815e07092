#include "runtime/linking/LibraryLinks.h"

#include <dlfcn.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of a path with its slash, "./" when it has none.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace

void* OpenLibraryThroughLinks(std::string* path) {
  struct stat info;
  if (lstat(path->c_str(), &info) != 0) {
    *path += ".so";
    if (lstat(path->c_str(), &info) != 0) return nullptr;
  }
  for (int hop = 0; hop < kMaxLibraryLinkHops && S_ISLNK(info.st_mode); ++hop) {
    char target[1024] = {0};
    ssize_t n = readlink(path->c_str(), target, sizeof target - 1);
    if (n <= 0) return nullptr;
    std::string next = target[0] == '/' ? std::string(target) : FolderOf(*path) + target;
    void* handle = dlopen(next.c_str(), RTLD_LAZY);
    // A bare file name may also mean a library on the library path.
    if (!handle && !strchr(target, '/')) handle = dlopen(target, RTLD_LAZY);
    if (handle) return handle;
    *path = next;
    if (lstat(path->c_str(), &info) != 0) return nullptr;
  }
  return nullptr;
}
