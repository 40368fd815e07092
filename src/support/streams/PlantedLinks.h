// Symbolic links another user may have planted. In a folder that everyone
// may write and whose entries only their owners may remove (sticky and
// world-writable, as /tmp), anyone can put a link at a name before a
// program opens it, and the program would then read or overwrite the
// link's target with its own rights. Such a link is followed only when it
// belongs to this process's user or to the folder's owner, as the kernel
// does when fs.protected_symlinks is set, whatever the machine's setting.
// Links anywhere else are followed as ever.
#pragma once

// Whether a component of the path is a link of a sticky world-writable
// folder that belongs to neither this user nor the folder's owner.
bool PathCrossesPlantedLink(const char* path);

// open(2) of the path with the flags (and mode 0666 for a new file) that
// follows no planted link, not even one planted between the check and the
// open: -1 with errno EACCES for such a link, as the kernel answers.
int OpenWithoutPlantedLinks(const char* path, int flags);
