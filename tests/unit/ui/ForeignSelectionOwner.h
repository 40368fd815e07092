// A second process that owns X selections, for clipboard tests.
#pragma once
#include <sys/types.h>

#include <vector>

// Forks a process of its own (on a connection of its own, no GTK) that
// owns the named selections and answers every request with twelve bytes
// ending in 0x01020304 (an address, were they read as a record), until it
// is killed. The child's id, or -1.
pid_t ForeignOwner(const std::vector<const char*>& selections);
