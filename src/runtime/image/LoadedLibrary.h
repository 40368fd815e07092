// The shared libraries that link records name, each opened once per process
// and never closed.
#pragma once
#include <stdint.h>

#include <string>

struct LoadedLibrary {
  std::string name;     // as the link record gives it
  void* mLibraryHandle; // null when it could not be opened
};

// The library of that name (compared without case), opened and added to the
// list on first use. A library that cannot be opened is reported and kept
// with a null handle, so it is not tried again.
LoadedLibrary* FindOrLoadLibrary(const char* name);

// How many libraries the list holds.
int32_t CountLoadedLibraries();
