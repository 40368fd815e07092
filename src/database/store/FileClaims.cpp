#include "database/store/FileClaims.h"

#include <errno.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <utility>

#include "support/streams/DataFile.h"
#include "support/streams/PathStatus.h"

namespace qndb {

pid_t gClaimingProcess = 0;

namespace {

// The files claimed, each with its claimant: after a fork the child
// inherits the list, but the claims in it are its parent's.
std::map<std::pair<dev_t, ino_t>, pid_t>& Claimed() {
  static std::map<std::pair<dev_t, ino_t>, pid_t> claimed;
  return claimed;
}

void ForkedChild() { gClaimingProcess = getpid(); }

pid_t ThisProcess() {
  if (!gClaimingProcess) {
    gClaimingProcess = getpid();
    pthread_atfork(nullptr, nullptr, ForkedChild);
  }
  return gClaimingProcess;
}

bool ClaimedHere(const std::pair<dev_t, ino_t>& file) {
  auto found = Claimed().find(file);
  return found != Claimed().end() && found->second == ThisProcess();
}

}  // namespace

Claim ClaimFile(DataFile* stream, FileIdentity* identity) {
  identity->claimed = false;
  int fd = stream->Descriptor();
  struct stat s;
  if (fd < 0 || fstat(fd, &s) != 0) return Claim::kFailed;
  identity->device = s.st_dev;
  identity->inode = s.st_ino;
  if (ClaimedHere({s.st_dev, s.st_ino})) return Claim::kOpenHere;
  // A lock on the open file, not on the process: another descriptor of
  // this program would be refused too, but the list says why. (A parent's
  // lock, inherited with its descriptor, is another program's.)
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return Claim::kOpenElsewhere;
  identity->process = ThisProcess();
  Claimed()[{s.st_dev, s.st_ino}] = identity->process;
  identity->claimed = true;
  return Claim::kClaimed;
}

void ReleaseFile(DataFile* stream, FileIdentity* identity) {
  if (!identity->claimed) return;
  identity->claimed = false;
  // The lock is one for the open file, shared with the process that
  // forked this one: only the claimant may let it go.
  if (identity->process != ThisProcess()) return;
  Claimed().erase({identity->device, identity->inode});
  int fd = stream ? stream->Descriptor() : -1;
  if (fd >= 0) flock(fd, LOCK_UN);
}

bool FileIsClaimedHere(const char* path) {
  struct stat s;
  return StatWithoutPlantedLinks(path, &s) && ClaimedHere({s.st_dev, s.st_ino});
}

}  // namespace qndb
