// Following symbolic links to a shared library by hand: dlopen looks a bare
// name up on the library path only, and a development library's ".so" is
// often a link (or a linker script) rather than the library itself.
#pragma once
#include <string>

// Symbolic links are followed at most this many times (as the kernel
// does), so a cycle of links ends the search.
enum { kMaxLibraryLinkHops = 40 };

// Starting from *path: when it does not exist, *path + ".so" is taken
// instead (for good); while it is a symbolic link, its target (resolved
// against the link's folder when relative) is opened with dlopen and, when
// that fails, becomes the next *path. Answers the first handle that opens,
// or null; *path is then the last name reached (no link, or a name that
// does not exist).
void* OpenLibraryThroughLinks(std::string* path);
