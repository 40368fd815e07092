// The pieces of the planted-link rule that its own files share
// (PlantedLinks.cpp, PlantedLinkOpens.cpp, FolderTrees.cpp) and their unit
// tests; nothing else includes this.
#pragma once
#include <sys/stat.h>

#include "support/streams/PlantedLinks.h"

namespace planted_links {

// An owned descriptor.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(-1); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd);  // closes the one held, errno kept

 private:
  int fd_;
};

enum class Walked { kReached, kPlanted, kFailed };

// How the walk reaches the folder of the last name: in one lookup where
// the system can take the path with no link on the way (openat2, or where
// that is missing, an open checked by the name the system gives what it
// opened), else name by name. The walk name by name is the general path;
// tests hold the others against it.
enum class Lookup { kShortest, kNamedAsGiven, kNameByName };
void UseLookupForTesting(Lookup lookup);

// What a failed lookup in one call leaves to do: walk name by name (a link
// on the way, or a lookup the system cannot make in one call), or fail with
// its errno, which the walk would meet as well.
enum class Shortcut { kReached, kWalk, kFailed };
Shortcut ShortcutAfter(int error);

// The walk of ReachWithoutPlantedLinks, saying nothing.
Walked Walk(const char* path, bool followLast, PlantedLinkFreePlace* place);

// Whether a user other than this process's user and root may write the
// folder (its status).
bool OthersMayWrite(const struct stat& folder);
// The rule: whether the entry of the folder belongs to another user who
// may have put it there.
bool HeldByAnotherUser(const struct stat& folder, const struct stat& entry);

inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace planted_links
