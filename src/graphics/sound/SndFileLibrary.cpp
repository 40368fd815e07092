#include "graphics/sound/SndFileLibrary.h"

#include "support/platform/RunTimeLibrary.h"

namespace {

// The usual development link first, then the versioned name in the
// system's library folders (where Debian keeps only that one unless the
// development package is installed).
const char* const kLibraryNames[] = {
    "libsndfile.so",           "/usr/local/lib/libsndfile.so", "/usr/lib/libsndfile.so",
    "/usr/local/lib/libsndfile.so.1", "/usr/lib/libsndfile.so.1", "libsndfile.so.1",
    nullptr};

RunTimeLibrary gLibrary;
bool gBound = false;
bool gAvailable = false;
SndFileFunctions gFunctions;

}  // namespace

const SndFileFunctions* SndFileBindFrom(const char* const* names) {
  if (!gBound) {
    gBound = true;
    gAvailable = gLibrary.Open(names) && gLibrary.Find("sf_open_fd", &gFunctions.open_fd) &&
                 gLibrary.Find("sf_close", &gFunctions.close) &&
                 gLibrary.Find("sf_command", &gFunctions.command) &&
                 gLibrary.Find("sf_seek", &gFunctions.seek) &&
                 gLibrary.Find("sf_read_float", &gFunctions.read_float) &&
                 gLibrary.Find("sf_read_short", &gFunctions.read_short);
  }
  return gAvailable ? &gFunctions : nullptr;
}

const SndFileFunctions* SndFileBind() { return SndFileBindFrom(kLibraryNames); }

void SndFileForgetBinding() {
  gLibrary.Forget();
  gBound = false;
  gAvailable = false;
}
