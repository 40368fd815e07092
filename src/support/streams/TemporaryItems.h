// Temporary files and folders. Two kinds, with different lifetimes:
//
// - The runtime's own (a resource written to a file for a player, the lock
//   file of an unnamed Mutex, named data-file temporaries): they live in the
//   process's private folder and must be gone when the application has
//   finished. Removal runs as a shutdown task (when the runtime has filled
//   the shutdown registrar) and again at exit, so that a process that ends
//   through exit() leaves nothing behind either.
// - The application's temporary items (GetTemporaryFolderItem): files the
//   application owns until it deletes them, like the files of any other
//   program. They are named inside a folder only the user can write, so
//   nobody can put a link at a name before the application writes it, and
//   nothing the application wrote there is deleted for it.
#pragma once
#include <string>

// A file to delete, or a folder to empty (it stays), at quit.
void AddTemporaryItem(const std::string& path);

// The process's own temporary folder (mode 0700, "qn_XXXXXX" in the
// temporary folder, made as mkdtemp makes one), made on first use; it and
// everything in it are removed at quit. Empty when it cannot be made.
std::string PrivateTemporaryFolder();

// The folder the application's temporary items are named in: one per user,
// "qn-<uid>" in the temporary folder, a folder of this user's with mode
// 0700. It is checked before every use and made again when missing; a
// folder of the user's with other modes is closed to others first. When
// the name holds anything else (another user's folder, a file, a link), a
// folder of this process's own ("qn-<uid>-XXXXXX") serves instead, and
// nothing at the name is touched. Made only when asked for. While a run may
// name items in the user's folder it holds the folder with a shared lock
// (flock); at quit a run removes the folder only when it made it, it is
// empty, and no other run holds it, so that a run that writes nothing
// leaves nothing behind and no run loses the folder of another. A temporary
// folder (TMPDIR) reached through a link another user may have planted is
// not used: a line on standard error says so. Empty when no folder can be
// made (errno says why).
std::string ApplicationTemporaryFolder();

// A path for a new temporary item of the application: a name free now in
// the folder above; empty (errno set) when there is none.
std::string NewApplicationTemporaryItemName();

// When path names an entry right inside the user's folder of temporary
// items and that folder has gone (removed by hand, or by another run
// before this one held it), makes it again, so that a name handed out
// before can still be written. Nothing for any other path.
void KeepApplicationTemporaryFolderFor(const std::string& path);

// Removes every runtime temporary item now (the work of the shutdown
// task), and the application's folder of temporary items when this process
// made it and it is empty. Items added later are removed by a later call.
void RemoveTemporaryItems();

// Deletes a file, or the contents of a folder and, when alsoFolder, the
// folder itself, by descriptors all the way down (FolderTrees.h). Symbolic
// links are removed, never followed; errno is left as it was.
void RemoveFromDisk(const std::string& path, bool alsoFolder);
