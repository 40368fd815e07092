#include "database/store/Journal.h"

#include <errno.h>
#include <glib.h>
#include <string.h>
#include <unistd.h>

#include <memory>

#include "database/store/BlockLayout.h"
#include "database/store/Crc32c.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"

namespace qndb {

namespace {

const char kJournalMagic[8] = {'q', 'n', 'd', 'b', 'j', 'r', 'n', 'l'};
// Version 1 closed the journal with a SHA-256 of all of it, which cost
// more than the rest of a large commit; version 2 with a CRC-32C, which
// notices a journal cut short or torn as well.
enum : uint32_t {
  kJournalVersionSha256 = 1,
  kJournalVersionCrc = 2,
  // Version 3 in batches, so that blocks may be written before the commit.
  kJournalVersion = 3,
  kJournalHead = 24,
  kSha256Length = 32,
  kCrcLength = 4,
};

void Append32(std::string* s, uint32_t v) {
  uint8_t b[4];
  Store32(b, v);
  s->append((const char*)b, 4);
}

std::string Sha256(const char* bytes, size_t n) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, (const guchar*)bytes, (gssize)n);
  guint8 digest[kSha256Length];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  return std::string((const char*)digest, length);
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

}  // namespace

std::string JournalPath(const std::string& databasePath) { return databasePath + "-journal"; }

bool AppendJournal(JournalAppender* journal, const std::vector<JournalImage>& images, int* error) {
  *error = 0;
  std::string bytes;
  bool begin = journal->length == 0;
  uint32_t crc = journal->crc;
  if (begin) {
    bytes.assign(kJournalMagic, sizeof kJournalMagic);
    Append32(&bytes, kJournalVersion);
    Append32(&bytes, journal->transaction);
    Append32(&bytes, journal->blockCount);
    crc = Crc32c(0, bytes.data(), bytes.size());
    Append32(&bytes, crc);
  }
  size_t batch = bytes.size();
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
  bool opened = stream && (begin ? CreateStream(stream.get(), journal->path)
                                 : OpenStream(stream.get(), journal->path,
                                              kDataFileReadWritePermission));
  if (!opened) {
    *error = stream ? StreamErrno(stream.get()) : ENOMEM;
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
  appender.transaction = journal.transaction;
  appender.blockCount = journal.blockCount;
  return AppendJournal(&appender, journal.images, error);
}

namespace {

// The whole batches of a version 3 journal; kIncomplete when none is.
JournalState ReadBatches(const std::string& bytes, Journal* journal) {
  const uint8_t* b = (const uint8_t*)bytes.data();
  uint32_t crc = Crc32c(0, b, 20);
  if (Load32(b + 20) != crc) return JournalState::kIncomplete;
  journal->transaction = Load32(b + 12);
  journal->blockCount = Load32(b + 16);
  journal->images.clear();
  size_t at = kJournalHead;
  bool any = false;
  while (bytes.size() - at >= 8) {
    uint32_t count = Load32(b + at);
    uint64_t end = at + 4 + (uint64_t)count * (4 + QN_DB_BLOCK_SIZE);
    if (end + kCrcLength > bytes.size()) break;
    uint32_t batchCrc = Crc32c(crc, b + at, (size_t)(end - at));
    if (Load32(b + end) != batchCrc) break;
    for (size_t image = at + 4; image < end; image += 4 + QN_DB_BLOCK_SIZE) {
      JournalImage read;
      read.block = Load32(b + image);
      read.bytes = bytes.substr(image + 4, QN_DB_BLOCK_SIZE);
      journal->images.push_back(std::move(read));
    }
    crc = batchCrc;
    at = (size_t)end + kCrcLength;
    any = true;
  }
  return any ? JournalState::kComplete : JournalState::kIncomplete;
}

}  // namespace

JournalState ReadJournal(const std::string& path, uint32_t blockCount, Journal* journal) {
  if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) return JournalState::kAbsent;
  Stream stream(NewDataFile());
  if (!stream || !OpenStream(stream.get(), path, kDataFileReadPermission))
    return JournalState::kUnreadable;
  int64_t length = stream->GetLength();
  if (length < 0) return JournalState::kUnreadable;
  // Each image once; a batch (the first perhaps empty) adds its count and
  // check.
  uint64_t longest =
      kJournalHead + (uint64_t)blockCount * (4 + QN_DB_BLOCK_SIZE + 8) + 8 + kSha256Length;
  if ((uint32_t)length < kJournalHead + kCrcLength || (uint64_t)length > longest)
    return JournalState::kIncomplete;
  std::string bytes((size_t)length, '\0');
  if (!ReadAt(stream.get(), 0, &bytes[0], length)) return JournalState::kUnreadable;
  const uint8_t* b = (const uint8_t*)bytes.data();
  uint32_t version = Load32(b + 8);
  if (memcmp(b, kJournalMagic, sizeof kJournalMagic) != 0) return JournalState::kIncomplete;
  if (version == kJournalVersion) return ReadBatches(bytes, journal);
  uint32_t check = version == kJournalVersionCrc ? kCrcLength : kSha256Length;
  uint32_t count = Load32(b + 20);
  uint64_t expected = (uint64_t)kJournalHead + (uint64_t)count * (4 + QN_DB_BLOCK_SIZE) + check;
  if (memcmp(b, kJournalMagic, sizeof kJournalMagic) ||
      (version != kJournalVersionCrc && version != kJournalVersionSha256) ||
      expected != (uint64_t)length)
    return JournalState::kIncomplete;
  size_t body = bytes.size() - check;
  bool intact = version == kJournalVersionCrc
                    ? Crc32c(0, b, body) == Load32(b + body)
                    : Sha256(bytes.data(), body) == bytes.substr(body);
  if (!intact) return JournalState::kIncomplete;
  journal->transaction = Load32(b + 12);
  journal->blockCount = Load32(b + 16);
  journal->images.clear();
  size_t at = kJournalHead;
  for (uint32_t i = 0; i < count; ++i) {
    JournalImage image;
    image.block = Load32(b + at);
    image.bytes = bytes.substr(at + 4, QN_DB_BLOCK_SIZE);
    journal->images.push_back(std::move(image));
    at += 4 + QN_DB_BLOCK_SIZE;
  }
  return JournalState::kComplete;
}

bool RemoveJournal(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return false;
  return true;
}

}  // namespace qndb
