// The lock file of a Mutex: a file in the temporary folder on which the
// owning Mutex holds an exclusive, non-blocking flock.
//
// The file is only ever unlinked by a holder of its lock, and every locker
// checks after locking that the name still holds the file it locked. So a
// finalised Mutex in one process never removes a file that another
// process holds locked, and a file unlinked between another process's open
// and its flock is never mistaken for the lock.
//
// The folder is reached once (PlantedLinks.h) and kept open: the file is
// made, opened, checked and unlinked relative to it, by its name alone, so
// a name of the way there that is swapped later changes nothing.
#pragma once
#include <memory>
#include <string>

class MutexLockFile {
 public:
  // A lock file of that name in the temporary folder (a symbolic link there
  // is not followed); an empty name makes a new file of a name of its own
  // in the process's private temporary folder, which is removed at quit.
  // Null when the file cannot be made.
  static MutexLockFile* Create(const std::string& name);
  ~MutexLockFile();

  // Takes the lock; false when it is held elsewhere (another process, or
  // another open of the same file in this one) or the file cannot be opened.
  bool Lock();
  // Gives the lock up.
  void Unlock();
  bool Locked() const { return mDescriptor >= 0; }
  // Deletes the file when it can be done safely: while holding its lock.
  // The lock is given up afterwards.
  void RemoveFile();

  const std::string& Path() const { return mPath; }

  class Folder;

 private:
  MutexLockFile(std::shared_ptr<Folder> folder, const std::string& name);
  std::shared_ptr<Folder> mFolder;  // shared by the lock files of one folder
  std::string mName;                // the file's name in it
  std::string mPath;
  int mDescriptor = -1;
};

// The temporary folder that holds the lock files of named Mutexes.
const char* MutexLockFolder();
