// Temporary files and folders that must be gone when the application has
// finished. Removal runs as a shutdown task (when the runtime has filled
// the shutdown registrar) and again at exit, so that a process that ends
// through exit() leaves nothing behind either.
#pragma once
#include <string>

// A file to delete, or a folder to empty (it stays), at quit.
void AddTemporaryItem(const std::string& path);

// The process's own temporary folder (mode 0700, made by mkdtemp from
// "qn_XXXXXX" in the temporary folder), made on first use; it and
// everything in it are removed at quit. Empty when it cannot be made.
std::string PrivateTemporaryFolder();

// Removes every item now (the work of the shutdown task). Items added later
// are removed by a later call.
void RemoveTemporaryItems();

// Deletes a file, or the contents of a folder and, when alsoFolder, the
// folder itself. Symbolic links are removed, never followed.
void RemoveFromDisk(const std::string& path, bool alsoFolder);
