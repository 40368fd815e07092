// The entries of a folder as Count and Item(i) see them, read once through
// the folder's descriptor and kept while nothing in the folder can have
// changed, so that Count and Item(1) ... Item(Count) cost one reading of
// the folder, not one each.
//
// When a listing may be kept: every change of a folder's entries (a name
// made, removed or renamed, by this process or any other) sets the
// folder's change time (ctime) to the clock at that moment, and nobody can
// set it back. Read the clock, then the folder's status, then its entries:
// a change after that status carries a change time no earlier than that
// clock, as far as the file system's timestamps can tell times apart. So a
// listing is kept only when the status it was read under was already older
// than the clock by more than the timestamps' step (Settled), and then only
// while a new look at the folder finds the very same status: device, inode,
// times to the nanosecond, size and link count. A folder changed within
// the last step is read again at every call (correct, if not cheap, while
// someone keeps changing it); a change within one clock tick by another
// process is never missed, whatever the kernel does with timestamps that
// fall in the same tick. A clock set back by more than the margin could
// fool it; nothing in the runtime sets it.
#pragma once
#include <dirent.h>
#include <stdint.h>
#include <sys/stat.h>
#include <time.h>

#include <string>
#include <vector>

class FolderListing {
 public:
  struct Entry {
    std::string name;
    unsigned char type;  // DT_DIR, DT_LNK, DT_REG ... or DT_UNKNOWN
  };

  // Whether a listing read under this status, at this clock (taken before
  // the status), may be kept.
  static bool Settled(const struct stat& folder, const struct timespec& clock);
  // Whether two looks at a folder found it the same.
  static bool SameStatus(const struct stat& a, const struct stat& b);

  // The listing of the folder open as fd (any descriptor, O_PATH too)
  // whose status a look just found: the kept one when it was read under
  // that very status, else the folder read anew through fd. False with
  // errno when it cannot be read.
  bool Refresh(int fd, const struct stat& status);
  const std::vector<Entry>& Entries() const { return entries_; }

  // How many times folders were read in this process (tests).
  static uint64_t Readings();

 private:
  bool Read(int fd);

  std::vector<Entry> entries_;
  struct stat status_ = {};
  bool kept_ = false;
};
