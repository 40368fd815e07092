// Whole folders, by descriptors: emptied, removed and copied through
// openat, fdopendir, unlinkat and mkdirat all the way down, never by a path.
// A folder that is swapped for a link while the walk is inside the tree is
// never followed (every folder is entered with O_NOFOLLOW | O_DIRECTORY),
// so nothing outside the tree is removed or copied. The names given are
// looked up in the folders given; reach those through PlantedLinks.h.
//
// However deep the tree, a walk holds the descriptors of one level at a
// time (as fts does): a folder is entered by its name and left by its "..",
// which must still be the folder the walk came down from (device and
// inode), else the walk stops (EAGAIN) rather than go on somewhere else.
#pragma once
#include <functional>

// Reads the folder (any descriptor of it, O_PATH included; the folder it
// holds, opened by no name) and hands each entry but "." and ".." to entry:
// its name and its kind as the listing gives it (DT_DIR, DT_LNK, DT_REG
// ... or DT_UNKNOWN). False with errno when it cannot be read.
bool ListFolderAt(int folder, const std::function<void(const char*, unsigned char)>& entry);

// Empties the folder (any descriptor of it, O_PATH included): every entry
// removed, a folder with all it holds, a link itself. False with errno at
// the first failure; what was removed stays removed.
bool EmptyFolderAt(int folder);

// Removes the name in the folder: a folder with all it holds, anything
// else (a link itself) unlinked. False with errno at the first failure.
bool RemoveTreeAt(int folder, const char* name);

// Copies what name holds in from (a file, a folder with all it holds, a
// link as a link, a pipe or device node as such) to the new name to in
// folder into, which must be free, keeping permission bits and times (and
// owners, for root) as a move does. False with errno; what the copy made is
// removed again (RemoveCopyAt).
bool CopyTreeAt(int from, const char* name, int into, const char* to);

// Removes a copy this process made (CopyTreeAt) at name in the folder, its
// folders made writable again where the copy gave them the source's
// closed modes. False with errno, after a line on standard error that says
// a partial copy was left behind.
bool RemoveCopyAt(int folder, const char* name);

// Copies the bytes of in, from where it stands to its end, to out.
bool CopyDescriptorBytes(int in, int out);
