// Writing the rollback journal, and opening its file safely.
#include "database/store/Journal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "database/store/BlockLayout.h"
#include "database/store/Crc32c.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"

namespace qndb {

namespace {

void Append32(std::string* s, uint32_t v) {
  uint8_t b[4];
  Store32(b, v);
  s->append((const char*)b, 4);
}

struct StreamCloser {
  void operator()(DataFile* f) const {
    if (f) {
      CloseStream(f);
      delete f;
    }
  }
};
typedef std::unique_ptr<DataFile, StreamCloser> Stream;

// Opens on the stream the very file that fd has open, which must be an
// ordinary file (and, with device and inode given, that one): by the
// process's own name of the descriptor where the system offers one, so
// that no name is looked up again; else by path, and then only when it
// still names the same file.
bool OpenSameFile(DataFile* stream, int fd, const std::string& path, bool write, uint64_t device,
                  uint64_t inode, struct stat* found) {
  if (fstat(fd, found) != 0) return false;
  if (!S_ISREG(found->st_mode)) {
    errno = EINVAL;
    return false;
  }
  if ((device || inode) && ((uint64_t)found->st_dev != device || (uint64_t)found->st_ino != inode)) {
    errno = ESTALE;
    return false;
  }
  int32_t permission = write ? kDataFileReadWritePermission : kDataFileReadPermission;
  char own[48];
  snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
  bool opened = OpenStream(stream, own, permission);
  if (!opened && StreamErrno(stream) == ENOENT) opened = OpenStream(stream, path, permission);
  if (!opened) {
    errno = StreamErrno(stream) ? StreamErrno(stream) : EIO;
    return false;
  }
  struct stat now;
  if (fstat(stream->Descriptor(), &now) != 0 || now.st_dev != found->st_dev ||
      now.st_ino != found->st_ino) {
    CloseStream(stream);
    errno = ESTALE;
    return false;
  }
  return true;
}

// Makes the journal's file where nothing is (a file or link left there is
// removed first): never through a link, never into a file someone else
// made. Keeps its device and inode in the appender.
bool MakeJournalFile(DataFile* stream, JournalAppender* journal) {
  if (!RemoveJournal(journal->path)) return false;
  int fd = open(journal->path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat made;
  bool ok = OpenSameFile(stream, fd, journal->path, true, 0, 0, &made);
  int e = errno;
  close(fd);
  if (!ok) {
    unlink(journal->path.c_str());
    errno = e;
    return false;
  }
  journal->device = (uint64_t)made.st_dev;
  journal->inode = (uint64_t)made.st_ino;
  return true;
}

std::string Head(const JournalBinding& binding) {
  std::string bytes(kJournalMagic, sizeof kJournalMagic);
  Append32(&bytes, kJournalVersion);
  Append32(&bytes, binding.transaction);
  Append32(&bytes, binding.blockCount);
  bytes.append((const char*)binding.identity, QN_DB_IDENTITY_LENGTH);
  Append32(&bytes, binding.tag);
  return bytes;  // its CRC follows
}
static_assert(sizeof kJournalMagic + 3 * 4 + QN_DB_IDENTITY_LENGTH + 4 + 4 == kJournalHeadLength,
              "the head as written is the head as read");
static_assert(kJournalTagAt + 4 + 4 == kJournalHeadLength, "the tag comes last, then the CRC");

}  // namespace

std::string JournalPath(const std::string& databasePath) { return databasePath + "-journal"; }

bool OpenJournalFile(DataFile* stream, const std::string& path, bool write, uint64_t device,
                     uint64_t inode) {
  // Not blocking: a pipe put at the name must not hold the open up.
  int fd = open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat found;
  bool ok = OpenSameFile(stream, fd, path, write, device, inode, &found);
  int e = errno;
  close(fd);
  errno = e;
  return ok;
}

bool AppendJournal(JournalAppender* journal, const std::vector<JournalImage>& images, int* error) {
  *error = 0;
  std::string bytes;
  bool begin = journal->length == 0;
  uint32_t crc = journal->crc;
  if (begin) {
    bytes = Head(journal->binding);
    crc = Crc32c(0, bytes.data(), bytes.size());
    Append32(&bytes, crc);
  }
  size_t batch = bytes.size();
  // A large commit journals megabytes of images: grown once, not by
  // doubling copies.
  size_t total = batch + 8;
  for (const JournalImage& image : images) total += 4 + image.bytes.size();
  bytes.reserve(total);
  Append32(&bytes, (uint32_t)images.size());
  for (const JournalImage& image : images) {
    Append32(&bytes, image.block);
    bytes += image.bytes;
  }
  crc = Crc32c(crc, bytes.data() + batch, bytes.size() - batch);
  Append32(&bytes, crc);
  if ((uint64_t)journal->length + bytes.size() > 0x7FFFFFFFu) {
    *error = EFBIG;
    return false;
  }
  Stream stream(NewDataFile());
  if (!stream) {
    *error = ENOMEM;
    return false;
  }
  bool opened = begin ? MakeJournalFile(stream.get(), journal)
                      : OpenJournalFile(stream.get(), journal->path, true, journal->device,
                                        journal->inode);
  if (!opened) {
    *error = errno ? errno : EIO;
    return false;
  }
  if (!WriteAt(stream.get(), journal->length, bytes.data(), (int32_t)bytes.size()) ||
      !SyncFile(stream.get())) {
    *error = StreamErrno(stream.get());
    return false;
  }
  bool closed = CloseStream(stream.get());
  int closeError = StreamErrno(stream.get());
  stream.reset();
  if (!closed) {
    *error = closeError ? closeError : EIO;
    return false;
  }
  if (begin && !SyncFolderOf(journal->path)) {
    *error = StreamErrno(nullptr);
    return false;
  }
  journal->length += (uint32_t)bytes.size();
  journal->crc = crc;
  return true;
}

bool WriteJournal(const std::string& path, const Journal& journal, int* error) {
  JournalAppender appender;
  appender.path = path;
  appender.binding = journal;
  appender.binding.version = kJournalVersion;
  return AppendJournal(&appender, journal.images, error);
}

bool RemoveJournal(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
  return true;
}

}  // namespace qndb
