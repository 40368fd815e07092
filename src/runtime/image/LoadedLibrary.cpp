#include "runtime/image/LoadedLibrary.h"

#include <dlfcn.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "support/CString.h"
#include "support/FailureReport.h"

namespace {

// Oldest first; lives for the whole process (never destroyed, as the
// libraries are never closed).
std::vector<std::unique_ptr<LoadedLibrary>>& Libraries() {
  static auto* libraries = new std::vector<std::unique_ptr<LoadedLibrary>>;
  return *libraries;
}

// Symbolic links are followed at most this many times (as the kernel does),
// so a link loop ends.
constexpr int kMaxLinkHops = 40;

// The folder part of a path with its slash, "./" when it has none: a
// relative link target is resolved against the link's own folder.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The library name may be a symbolic link that dlopen does not find by
// itself (a name without a slash is looked for on the library path only,
// not in the working directory): follow it by hand.
void* OpenThroughLinks(const std::string& name) {
  std::string path = name;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
      path += ".so";
      if (lstat(path.c_str(), &info) != 0) return nullptr;
    }
    if (!S_ISLNK(info.st_mode)) return nullptr;
    char target[1024];
    ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) return nullptr;
    target[n] = 0;
    std::string next = target[0] == '/' ? std::string(target) : FolderOf(path) + target;
    void* handle = dlopen(next.c_str(), RTLD_LAZY);
    // A bare file name may also mean a library on the library path.
    if (!handle && !strchr(target, '/')) handle = dlopen(target, RTLD_LAZY);
    if (handle) return handle;
    path = next;
  }
  return nullptr;
}

}  // namespace

LoadedLibrary* FindOrLoadLibrary(const char* name) {
  for (const std::unique_ptr<LoadedLibrary>& lib : Libraries())
    if (ustrcmpi(lib->name.c_str(), name) == 0) return lib.get();

  Libraries().push_back(std::make_unique<LoadedLibrary>(LoadedLibrary{name, nullptr}));
  LoadedLibrary* lib = Libraries().back().get();
  lib->mLibraryHandle = dlopen(name, RTLD_LAZY);
  if (!lib->mLibraryHandle && !strstr(name, ".so"))
    lib->mLibraryHandle = dlopen((lib->name + ".so").c_str(), RTLD_LAZY);
  if (!lib->mLibraryHandle) lib->mLibraryHandle = OpenThroughLinks(lib->name);
  if (!lib->mLibraryHandle)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "loaderX86", __LINE__,
                         "lib->mLibraryHandle", ("Missing shared library " + lib->name).c_str());
  return lib;
}

int32_t CountLoadedLibraries() { return (int32_t)Libraries().size(); }
