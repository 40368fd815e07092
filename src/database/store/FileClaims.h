// One opener at a time for each database file: while a database file is
// open it is claimed, by an exclusive lock that other programs see and by
// a list of this program's open files (the file's device and inode), so
// that a second opener in this program is refused too, whatever the file
// system's locks do between descriptors of one process.
//
// A claim belongs to the process that made it. A process forked from it
// shares the open file and its lock with it, and its copy of the database
// may not be used at all: its writes would go to the file beside the
// opener's. Such a child holds no claim of its own, and when its copy is
// closed the lock stays with the opener.
#pragma once
#include <stdint.h>
#include <sys/types.h>

class DataFile;

namespace qndb {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool claimed = false;
  pid_t process = 0;  // the claimant
};

enum class Claim {
  kClaimed,
  kOpenHere,       // this program has the file open already
  kOpenElsewhere,  // another program holds its lock
  kFailed,         // the open file cannot be examined (errno kept)
};

// Claims the file open on the stream. A file system that does not lock
// claims within this program only.
Claim ClaimFile(DataFile* stream, FileIdentity* identity);
// Gives the claim up (before the stream is closed). In a process forked
// from the claimant the lock stays: it is the claimant's.
void ReleaseFile(DataFile* stream, FileIdentity* identity);
// This process, as the claims name it: set by the first claim and kept up
// to date by a fork handler, so that a use compares without a system call.
extern pid_t gClaimingProcess;
// False when the file was claimed by another process than this one (this
// one was forked from it since). Inline: every block fetched asks it, and
// for an open file (always claimed) the first compare answers.
inline bool ClaimedInThisProcess(const FileIdentity& identity) {
  return identity.process == gClaimingProcess || !identity.claimed;
}
// Whether this program has the file of the path open (through a claim).
bool FileIsClaimedHere(const char* path);

}  // namespace qndb
