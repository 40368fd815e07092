// Stand-ins for the functions a link could not bind. A call site of an
// entry point that the runtime does not have, or of a library function that
// could not be resolved, must not keep the value it held before linking (a
// chain offset, which the first call would jump into): it is bound to a
// small routine that raises FunctionNotFoundException ("Could not load
// <function> from <library>") and returns 0, so that the application can
// catch the failure, and an application that does not ends through the
// unhandled-exception path.
#pragma once
#include <string>

// The library that entry points are looked for in: the runtime itself.
extern const char kRuntimeLibraryName[];

// The stand-in for that function of that library, made on first request and
// kept for the process's life (one per pair); null when no executable
// memory could be had.
void* MissingFunctionStub(const std::string& function, const std::string& library);
