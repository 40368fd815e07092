// Functions of shared libraries bound by name when first needed, so that an
// application runs where a library or function is missing and can ask
// beforehand. Results are cached for the life of the process.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

extern "C" {
// The address of the function in the library, or 0.
void* LoadFunctionPointerFromLibrary(stringStorage* functionName, stringStorage* libraryName);
// Whether LoadFunctionPointerFromLibrary gives an address. The first
// argument is not looked at.
bool IsFunctionAvailable(int32_t ignored, stringStorage* functionName,
                         stringStorage* libraryName);
}

// Opens a library by the soft-declare search: the name, the system library
// folders, with and without ".so", symbolic links and linker scripts.
// Nothing is cached. Null when nothing opens.
void* OpenSoftDeclareLibrary(const char* name);
