#include "graphics/sound/SndFileLibrary.h"

#include <dlfcn.h>

namespace {

// The usual development link first, then the versioned name in the
// system's library folders (where Debian keeps only that one unless the
// development package is installed).
const char* const kLibraryNames[] = {
    "libsndfile.so",           "/usr/local/lib/libsndfile.so", "/usr/lib/libsndfile.so",
    "/usr/local/lib/libsndfile.so.1", "/usr/lib/libsndfile.so.1", "libsndfile.so.1",
    nullptr};

bool gTried = false;
bool gAvailable = false;
SndFileFunctions gFunctions;

template <typename F>
bool Find(void* library, const char* name, F* slot) {
  *slot = reinterpret_cast<F>(dlsym(library, name));
  return *slot != nullptr;
}

}  // namespace

const SndFileFunctions* SndFileBindFrom(const char* const* names) {
  if (gTried) return gAvailable ? &gFunctions : nullptr;
  gTried = true;
  void* library = nullptr;
  for (const char* const* name = names; !library && *name; ++name)
    library = dlopen(*name, RTLD_LAZY);
  if (!library) return nullptr;  // kept open for the process once found
  gAvailable = Find(library, "sf_open_fd", &gFunctions.open_fd) &&
               Find(library, "sf_close", &gFunctions.close) &&
               Find(library, "sf_command", &gFunctions.command) &&
               Find(library, "sf_seek", &gFunctions.seek) &&
               Find(library, "sf_read_float", &gFunctions.read_float) &&
               Find(library, "sf_read_short", &gFunctions.read_short);
  return gAvailable ? &gFunctions : nullptr;
}

const SndFileFunctions* SndFileBind() { return SndFileBindFrom(kLibraryNames); }

void SndFileForgetBinding() {
  gTried = false;
  gAvailable = false;
}
