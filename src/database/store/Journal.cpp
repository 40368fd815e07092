// Writing the rollback journal, and opening its file safely.
#include "database/store/Journal.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "database/store/BlockLayout.h"
#include "database/store/Crc32c.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"
#include "support/streams/PlantedLinks.h"

namespace qndb {

namespace {

void Append32(std::string* s, uint32_t v) {
  uint8_t b[4];
  Store32(b, v);
  s->append((const char*)b, 4);
}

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

// Where the journal's name is: its folder reached without following a
// link another user planted on the way (PlantedLinks.h), the name itself
// not followed. Every operation on the journal acts relative to it.
bool ReachJournal(const std::string& path, PlantedLinkFreePlace* place) {
  return ReachWithoutPlantedLinks(path.c_str(), LastLink::kKeep, place);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the name from the folder (a link itself, never what it names).
bool UnlinkName(int folder, const char* name, const std::string& path) {
  if (unlinkat(folder, name, 0) == 0) {
    if (StoreIoRecorder* recorder = StoreIoRecording()) recorder->Removed(path);
    return true;
  }
  return errno == ENOENT;
}

// Makes the journal's file where nothing is (a file or link left there is
// removed first): never through a link, never into a file someone else
// made. Keeps the file open, its folder reached, and its device and inode
// in the appender.
bool MakeJournalFile(JournalAppender* journal) {
  PlantedLinkFreePlace place;
  if (!ReachJournal(journal->path, &place)) return false;
  if (!UnlinkName(place.folder, place.Name(), journal->path)) return false;
  int fd = openat(place.folder, place.Name(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666);
  if (fd < 0) return false;
  struct stat made, opened;
  bool ok = fstat(fd, &made) == 0;
  if (ok)
    if (StoreIoRecorder* recorder = StoreIoRecording())
      recorder->Made(journal->path, StoreFileIdOf(fd));
  DataFile* stream = NewDataFile();
  ok = ok && stream && OpenSameFile(stream, fd, journal->path, true, 0, 0, &opened);
  int e = errno;
  close(fd);
  if (!ok) {
    delete stream;
    // Only the file made here goes with the failure.
    struct stat there;
    if (fstatat(place.folder, place.Name(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(there, made))
      UnlinkName(place.folder, place.Name(), journal->path);
    errno = e;
    return false;
  }
  journal->stream = stream;
  journal->folder = place.folder;
  place.folder = -1;
  journal->name = place.name;
  journal->device = (uint64_t)made.st_dev;
  journal->inode = (uint64_t)made.st_ino;
  return true;
}

// Whether the journal's name, in the folder reached, still holds the file
// made (errno ESTALE, or why it cannot be looked at, when not).
bool StillThere(const JournalAppender& journal) {
  struct stat there;
  if (fstatat(journal.folder, journal.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
    return false;
  if ((uint64_t)there.st_dev == journal.device && (uint64_t)there.st_ino == journal.inode)
    return true;
  errno = ESTALE;
  return false;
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
  PlantedLinkFreePlace place;
  if (!ReachJournal(path, &place)) return false;
  // Not blocking: a pipe put at the name must not hold the open up.
  int fd = openat(place.folder, place.Name(),
                  (write ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat found;
  bool ok = OpenSameFile(stream, fd, path, write, device, inode, &found);
  int e = errno;
  close(fd);
  errno = e;
  return ok;
}

bool OpenJournalAgain(DataFile* stream, const JournalAppender& journal) {
  int fd = journal.stream ? journal.stream->Descriptor() : -1;
  if (fd < 0) {
    errno = ENOENT;
    return false;
  }
  struct stat found;
  return OpenSameFile(stream, fd, journal.path, false, journal.device, journal.inode, &found);
}

void JournalBatch::Add(uint32_t block, const uint8_t* image) {
  if (mBytes.empty()) mBytes.assign(4, '\0');  // the count, set as the batch is written
  Append32(&mBytes, block);
  mBytes.append((const char*)image, QN_DB_BLOCK_SIZE);
  mBlocks.push_back(block);
}

void JournalBatch::Reserve(size_t images) {
  mBytes.reserve(4 + images * kJournalImageLength + 4);
  mBlocks.reserve(images);
}

void JournalBatch::Clear() {
  mBytes.clear();
  mBlocks.clear();
}

void JournalAppender::Reset() {
  if (stream) {
    CloseStream(stream);
    delete stream;
  }
  if (folder >= 0) close(folder);
  stream = nullptr;
  folder = -1;
  path.clear();
  name.clear();
  binding = JournalBinding();
  length = crc = batches = folderSyncedLength = 0;
  device = inode = 0;
  unsynced = folderSynced = false;
}

bool AppendJournal(JournalAppender* journal, JournalBatch* batch, bool sync, int* error) {
  *error = 0;
  bool begin = journal->length == 0;
  // Only the first batch may be empty: it begins the journal.
  bool writes = begin || batch->Count() > 0;
  if (!writes && (!sync || (!journal->unsynced && journal->folderSynced &&
                            journal->folderSyncedLength == journal->length)))
    return true;
  std::string head;
  uint32_t crc = journal->crc;
  if (begin) {
    head = Head(journal->binding);
    crc = Crc32c(0, head.data(), head.size());
    Append32(&head, crc);
  }
  std::string& bytes = batch->mBytes;
  size_t batchLength = 0;
  if (writes) {
    if (bytes.empty()) bytes.assign(4, '\0');
    batchLength = bytes.size();
    Store32((uint8_t*)&bytes[0], (uint32_t)batch->Count());
    crc = Crc32c(crc, bytes.data(), batchLength);
    Append32(&bytes, crc);
  }
  // The batch as it was, for the next try.
  auto failed = [&](int e) {
    if (writes) bytes.resize(batchLength);
    *error = e;
    return false;
  };
  uint64_t total = head.size() + (writes ? bytes.size() : 0);
  if ((uint64_t)journal->length + total > 0x7FFFFFFFu) return failed(EFBIG);
  // A first batch that failed leaves the file it made open: the next try
  // writes it again from its start.
  if (!journal->stream && (!begin || !MakeJournalFile(journal))) return failed(errno ? errno : EIO);
  // The name must still hold the file made: a journal that the name no
  // longer finds would repair nothing after a crash.
  if (!StillThere(*journal)) return failed(errno);
  DataFile* stream = journal->stream;
  // Written through to the file at once, synced or not: a reader of the
  // journal (a rollback) opens it anew.
  bool ok = (head.empty() || WriteAt(stream, 0, head.data(), (int32_t)head.size())) &&
            (!writes || WriteAt(stream, journal->length + (uint32_t)head.size(), bytes.data(),
                                (int32_t)bytes.size())) &&
            (sync ? SyncFile(stream) : FlushStream(stream));
  if (!ok) return failed(StreamErrno(stream));
  // The folder too: the first time for the journal's name, and after that
  // whenever the journal grew since, for the file systems that keep a
  // file's new length with its folder's entry rather than its data.
  uint32_t length = journal->length + (uint32_t)total;
  if (sync && (!journal->folderSynced || journal->folderSyncedLength != length)) {
    if (!SyncFolderAt(journal->folder, journal->path)) return failed(StreamErrno(nullptr));
    journal->folderSynced = true;
    journal->folderSyncedLength = length;
  }
  journal->length = length;
  journal->crc = crc;
  if (writes) journal->batches++;
  journal->unsynced = !sync;
  batch->Clear();
  return true;
}

bool AppendJournal(JournalAppender* journal, const std::vector<JournalImage>& images, int* error) {
  JournalBatch batch;
  batch.Reserve(images.size());
  for (const JournalImage& image : images) {
    if (image.bytes.size() != QN_DB_BLOCK_SIZE) {
      *error = EINVAL;
      return false;
    }
    batch.Add(image.block, (const uint8_t*)image.bytes.data());
  }
  return AppendJournal(journal, &batch, true, error);
}

bool WriteJournal(const std::string& path, const Journal& journal, int* error) {
  JournalAppender appender;
  appender.path = path;
  appender.binding = journal;
  appender.binding.version = kJournalVersion;
  return AppendJournal(&appender, journal.images, error);
}

bool RemoveJournal(const std::string& path) {
  PlantedLinkFreePlace place;
  // A folder on the way that is missing holds no journal either.
  if (!ReachJournal(path, &place)) return errno == ENOENT;
  return UnlinkName(place.folder, place.Name(), path);
}

bool RemoveJournal(JournalAppender* journal, bool syncFolder) {
  bool ok;
  if (journal->folder < 0) {
    ok = RemoveJournal(journal->path) && (!syncFolder || SyncFolderOf(journal->path));
  } else {
    ok = UnlinkName(journal->folder, journal->name.c_str(), journal->path) &&
         (!syncFolder || SyncFolderAt(journal->folder, journal->path));
  }
  journal->Reset();
  return ok;
}

}  // namespace qndb
