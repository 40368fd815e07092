#include "runtime/image/LoadedLibrary.h"

#include <dlfcn.h>
#include <string.h>

#include <memory>
#include <vector>

#include "runtime/linking/LibraryLinks.h"
#include "support/memory/CString.h"
#include "support/report/FailureReport.h"
#include "support/platform/GuiLibraries.h"

namespace {

// Oldest first; lives for the whole process (never destroyed, as the
// libraries are never closed).
std::vector<std::unique_ptr<LoadedLibrary>>& Libraries() {
  static auto* libraries = new std::vector<std::unique_ptr<LoadedLibrary>>;
  return *libraries;
}

}  // namespace

LoadedLibrary* FindOrLoadLibrary(const char* name) {
  for (const std::unique_ptr<LoadedLibrary>& lib : Libraries())
    if (ustrcmpi(lib->name.c_str(), name) == 0) return lib.get();

  Libraries().push_back(std::make_unique<LoadedLibrary>(LoadedLibrary{name, nullptr}));
  LoadedLibrary* lib = Libraries().back().get();
  lib->mLibraryHandle = OpenLibrary(name);
  if (!lib->mLibraryHandle && !strstr(name, ".so"))
    lib->mLibraryHandle = OpenLibrary(lib->name + ".so");
  // The name may be a symbolic link that dlopen does not find by itself.
  if (!lib->mLibraryHandle) {
    std::string path = lib->name;
    lib->mLibraryHandle = OpenLibraryThroughLinks(&path);
  }
  // The image's calls into a GTK library find GTK initialised.
  if (lib->mLibraryHandle) GuiNoticeOpenedLibrary();
  if (!lib->mLibraryHandle)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "loaderX86", __LINE__,
                         "lib->mLibraryHandle", ("Missing shared library " + lib->name).c_str());
  return lib;
}

int32_t CountLoadedLibraries() { return (int32_t)Libraries().size(); }
