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
#include "database/store/DescriptorFile.h"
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

// The store's stream over fd, which must be an ordinary file (and, with
// device and inode given, that one): the file the name led to when it was
// opened, never looked up again. Takes fd (closed on failure, errno then
// saying why); *found is its status.
DataFile* StreamOver(int fd, uint64_t device, uint64_t inode, struct stat* found) {
  int e = 0;
  if (fstat(fd, found) != 0) e = errno;
  else if (!S_ISREG(found->st_mode)) e = EINVAL;
  else if ((device || inode) &&
           ((uint64_t)found->st_dev != device || (uint64_t)found->st_ino != inode))
    e = ESTALE;
  if (e) {
    close(fd);
    errno = e;
    return nullptr;
  }
  return new DescriptorFile(fd);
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

// What the name holds, for a refusal: "a pipe of another user (uid 1001)".
// Empty when nothing is there (or it cannot be looked at).
std::string EntryAt(int folder, const char* name) {
  struct stat there;
  if (fstatat(folder, name, &there, AT_SYMLINK_NOFOLLOW) != 0) return "";
  const char* kind = S_ISLNK(there.st_mode)    ? "a symbolic link"
                     : S_ISFIFO(there.st_mode) ? "a pipe (FIFO)"
                     : S_ISSOCK(there.st_mode) ? "a socket"
                     : S_ISDIR(there.st_mode)  ? "a folder"
                     : S_ISREG(there.st_mode)  ? "a file"
                                               : "a device";
  if (there.st_uid == geteuid()) return std::string(kind) + " of this user";
  return std::string(kind) + " of another user (uid " + std::to_string(there.st_uid) + ")";
}

// Keeps why the journal's name cannot take the journal, with errno as it
// was.
bool Refused(JournalAppender* journal, const std::string& why) {
  int e = errno;
  journal->problem = why;
  errno = e;
  return false;
}

// Makes the journal's file where nothing is (a file or link left there is
// removed first): never through a link, never into a file someone else
// made. Keeps the file open, its folder reached, and its device and inode
// in the appender.
bool MakeJournalFile(JournalAppender* journal) {
  PlantedLinkFreePlace place;
  const std::string& path = journal->path;
  if (!ReachJournal(path, &place)) {
    int e = errno;
    bool planted = PathCrossesPlantedLink(path.c_str());
    errno = e;
    return Refused(journal, planted ? "the way to " + path +
                                          " goes through a symbolic link that another user may "
                                          "have put in a folder other users may write; it is "
                                          "not followed"
                                    : "the folder of " + path + " cannot be reached");
  }
  if (!UnlinkName(place.folder, place.Name(), path)) {
    std::string entry = EntryAt(place.folder, place.Name());
    return Refused(journal, "its name " + path + " holds " +
                                (entry.empty() ? std::string("an entry") : entry) +
                                ", which this program may not remove from its folder");
  }
  if (OpenFails()) return false;
  int fd = openat(place.folder, place.Name(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666);
  if (fd < 0) {
    std::string entry = errno == EEXIST ? EntryAt(place.folder, place.Name()) : "";
    return Refused(journal, entry.empty() ? "it cannot be made at " + path
                                          : "its name " + path + " was taken meanwhile by " + entry);
  }
  if (StoreIoRecorder* recorder = StoreIoRecording())
    recorder->Made(journal->path, StoreFileIdOf(fd));
  struct stat made;
  DataFile* stream = StreamOver(fd, 0, 0, &made);
  if (!stream) {
    // Only the file made here goes with the failure (it cannot be told
    // from another without its status: it stays).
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
// made (errno ESTALE, or why it cannot be looked at, when not; the
// appender's problem saying what the name holds).
bool StillThere(JournalAppender* journal) {
  struct stat there;
  if (fstatat(journal->folder, journal->name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
    return Refused(journal, "the journal this transaction made at " + journal->path +
                                " was removed");
  if ((uint64_t)there.st_dev == journal->device && (uint64_t)there.st_ino == journal->inode)
    return true;
  errno = ESTALE;
  return Refused(journal, "its name " + journal->path +
                              " no longer holds the journal this transaction made, but " +
                              EntryAt(journal->folder, journal->name.c_str()));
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

DataFile* OpenJournalFile(const std::string& path, bool write, uint64_t device, uint64_t inode) {
  PlantedLinkFreePlace place;
  if (!ReachJournal(path, &place) || OpenFails()) return nullptr;
  // Not blocking: a pipe put at the name must not hold the open up.
  int fd = openat(place.folder, place.Name(),
                  (write ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat found;
  return StreamOver(fd, device, inode, &found);
}

DataFile* OpenJournalAgain(const JournalAppender& journal) {
  int kept = journal.stream ? journal.stream->Descriptor() : -1;
  if (OpenFails()) return nullptr;
  int fd = kept >= 0 ? fcntl(kept, F_DUPFD_CLOEXEC, 0) : -1;
  if (fd < 0) {
    if (kept < 0) errno = ENOENT;
    return nullptr;
  }
  struct stat found;
  return StreamOver(fd, journal.device, journal.inode, &found);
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
  problem.clear();
  length = crc = batches = folderSyncedLength = 0;
  device = inode = 0;
  unsynced = folderSynced = false;
}

bool AppendJournal(JournalAppender* journal, JournalBatch* batch, bool sync, int* error) {
  *error = 0;
  journal->problem.clear();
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
  bool made = false;
  if (!journal->stream) {
    if (!begin || !MakeJournalFile(journal)) return failed(errno ? errno : EIO);
    made = true;
  }
  // The name must still hold the file made (made just now, it does): a
  // journal that the name no longer finds would repair nothing after a
  // crash.
  if (!made && !StillThere(journal)) return failed(errno);
  DataFile* stream = journal->stream;
  // The head and the first batch in one write. Written through to the file
  // at once, synced or not: a reader of the journal (a rollback) reads it
  // through a descriptor of its own.
  if (!head.empty() && writes) head += bytes;
  const std::string& out = head.empty() ? bytes : head;
  bool ok = (!writes || WriteAt(stream, journal->length, out.data(), (int32_t)out.size())) &&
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
