// Opening shared libraries by name through the planted-link rule
// (support/streams/PlantedLinks.h), and following symbolic links to one by
// hand: dlopen looks a bare name up on the library path only, and a
// development library's ".so" is often a link (or a linker script) rather
// than the library itself.
#pragma once
#include <string>

// Symbolic links are followed at most this many times (as the kernel
// does), so a cycle of links ends the search.
enum { kMaxLibraryLinkHops = 40 };

// dlopen (RTLD_LAZY) of a library. A bare name (no "/") is the dynamic
// loader's to search, as dlopen does. A name with a "/" is a path: the file
// is opened through the planted-link rule (no link another user planted is
// followed, not even one put there between the check and the load) and
// loaded from that descriptor, through "/proc/self/fd/<n>". The loader
// knows the library by that name from then on and looks names up before
// files, so the descriptor of a library loaded stays open for the life of
// the process (libraries are never closed either): the name never comes to
// mean another file. Null when nothing loads.
void* OpenLibrary(const std::string& name);

// Starting from *path: when it does not exist, *path + ".so" is taken
// instead (for good); while it is a symbolic link that the planted-link
// rule follows, its target (resolved against the link's folder when
// relative) is opened with OpenLibrary and, when that fails, becomes the
// next *path. Answers the first handle that opens, or null; *path is then
// the last name reached (no link, or a name that does not exist).
void* OpenLibraryThroughLinks(std::string* path);
