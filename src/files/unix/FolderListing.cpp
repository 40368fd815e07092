#include "files/unix/FolderListing.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "support/streams/FolderTrees.h"

namespace {

std::atomic<uint64_t> gReadings{0};

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Nanoseconds from a to b (negative when b is earlier), saturated.
int64_t Since(const struct timespec& a, const struct timespec& b) {
  int64_t seconds = (int64_t)b.tv_sec - (int64_t)a.tv_sec;
  if (seconds > 1000000) return INT64_MAX;
  if (seconds < -1000000) return INT64_MIN;
  return seconds * 1000000000 + ((int64_t)b.tv_nsec - (int64_t)a.tv_nsec);
}

}  // namespace

bool FolderListing::Settled(const struct stat& folder, const struct timespec& clock) {
  // Timestamps kept in whole seconds (or two, as FAT keeps them) show no
  // nanoseconds; finer ones (ext4, tmpfs, xfs, btrfs to the nanosecond,
  // exFAT to 10 ms) are told apart within a tenth of a second.
  bool coarse = folder.st_ctim.tv_nsec == 0 && folder.st_mtim.tv_nsec == 0;
  int64_t margin = coarse ? 2000000000 : 100000000;
  return Since(folder.st_ctim, clock) > margin && Since(folder.st_mtim, clock) > margin;
}

bool FolderListing::SameStatus(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && SameTime(a.st_mtim, b.st_mtim) &&
         SameTime(a.st_ctim, b.st_ctim) && a.st_size == b.st_size && a.st_nlink == b.st_nlink;
}

uint64_t FolderListing::Readings() { return gReadings.load(std::memory_order_relaxed); }

bool FolderListing::Refresh(int fd, const struct stat& status) {
  if (kept_ && SameStatus(status, status_)) return true;
  kept_ = false;
  entries_.clear();
  // The clock first, then the status the listing is kept under, then the
  // entries (the order the reasoning above needs).
  struct timespec clock;
  struct stat before;
  if (clock_gettime(CLOCK_REALTIME_COARSE, &clock) != 0 || fstat(fd, &before) != 0) return false;
  if (!Read(fd)) return false;
  status_ = before;
  kept_ = Settled(before, clock);
  return true;
}

bool FolderListing::Read(int fd) {
  gReadings.fetch_add(1, std::memory_order_relaxed);
  bool read = ListFolderAt(fd, [this](const char* name, unsigned char type) {
    entries_.push_back(Entry{name, type});
  });
  if (!read) entries_.clear();
  return read;
}
