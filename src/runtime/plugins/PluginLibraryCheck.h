// A plug-in library is checked before the dynamic loader sees it: the
// loader maps what the ELF header and program headers say without asking
// whether the file holds it, and a damaged library would crash it. Only
// what the loader trusts is checked; what the library does is its own.
#pragma once

#include <string>
#include <vector>

#include "support/strings/String.h"

// True when the file open as fd (read from its start with pread, whatever
// its position) is an i386 shared library whose program headers, and
// the segments they describe, lie inside the file, that leaves the stack
// not executable, and whose dynamic section the loader can follow. False
// with the reason (naming the library shownAs) otherwise. When asked, also
// the libraries its dynamic section names as needed.
bool CheckPluginLibraryFile(int fd, const string& shownAs, string* reason,
                            std::vector<std::string>* needed = nullptr);
