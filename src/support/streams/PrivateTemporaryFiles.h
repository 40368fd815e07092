// New files and folders of names of their own, made relative to a folder
// that was reached once (PlantedLinks.h) and only where nothing was: what
// mkstemp and mkdtemp do by a path, done with openat and mkdirat, so that
// nothing between the folder and the new name is looked up again.
#pragma once
#include <sys/types.h>

#include <string>

// Makes a new file, named prefix and six random letters or digits, in the
// folder (any descriptor of it, O_PATH included) where nothing is at that
// name (O_CREAT | O_EXCL | O_NOFOLLOW), with the mode, open for reading and
// writing. Its descriptor (close-on-exec), its name in *name; -1 with errno.
int CreateUniqueFileAt(int folder, const std::string& prefix, mode_t mode, std::string* name);

// Makes a new folder, named as above, in the folder, with the mode. Its
// name; empty with errno.
std::string CreateUniqueFolderAt(int folder, const std::string& prefix, mode_t mode);

// The process's private temporary folder (TemporaryItems.h), opened for
// *at calls (O_RDONLY | O_DIRECTORY, close-on-exec), its path in *path when
// asked; -1 with errno when there is none.
int OpenPrivateTemporaryFolder(std::string* path = nullptr);

// A new file of the runtime's own in the private temporary folder, made as
// mkstemp makes one (mode 0600, a name nobody could take first): open for
// reading and writing, its path in *path. It goes with the folder at quit,
// or earlier by RemoveFromDisk. -1 with errno.
int CreatePrivateTemporaryFile(const std::string& prefix, std::string* path);
