#include "database/store/FileClaims.h"

#include <errno.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <set>
#include <utility>

#include "support/streams/DataFile.h"

namespace qndb {

namespace {

std::set<std::pair<dev_t, ino_t>>& Claimed() {
  static std::set<std::pair<dev_t, ino_t>> claimed;
  return claimed;
}

}  // namespace

Claim ClaimFile(DataFile* stream, FileIdentity* identity) {
  identity->claimed = false;
  int fd = stream->Descriptor();
  struct stat s;
  if (fd < 0 || fstat(fd, &s) != 0) return Claim::kFailed;
  identity->device = s.st_dev;
  identity->inode = s.st_ino;
  if (Claimed().count({s.st_dev, s.st_ino})) return Claim::kOpenHere;
  // A lock on the open file, not on the process: another descriptor of
  // this program would be refused too, but the list says why.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return Claim::kOpenElsewhere;
  Claimed().insert({s.st_dev, s.st_ino});
  identity->claimed = true;
  return Claim::kClaimed;
}

void ReleaseFile(DataFile* stream, FileIdentity* identity) {
  if (!identity->claimed) return;
  identity->claimed = false;
  Claimed().erase({identity->device, identity->inode});
  int fd = stream ? stream->Descriptor() : -1;
  if (fd >= 0) flock(fd, LOCK_UN);
}

bool FileIsClaimedHere(const char* path) {
  struct stat s;
  return stat(path, &s) == 0 && Claimed().count({s.st_dev, s.st_ino}) != 0;
}

}  // namespace qndb
