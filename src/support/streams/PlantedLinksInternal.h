// The pieces of the planted-link rule that its own files share
// (PlantedLinks.cpp, PlantedLinkOpens.cpp, FolderTrees.cpp); nothing else
// includes this.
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
