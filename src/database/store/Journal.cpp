#include "database/store/Journal.h"

#include <errno.h>
#include <glib.h>
#include <string.h>
#include <unistd.h>

#include <memory>

#include "database/store/BlockLayout.h"
#include "database/store/StreamIO.h"
#include "support/streams/DataFile.h"

namespace qndb {

namespace {

const char kJournalMagic[8] = {'q', 'n', 'd', 'b', 'j', 'r', 'n', 'l'};
enum : uint32_t { kJournalVersion = 1, kJournalHead = 24, kDigestLength = 32 };

void Append32(std::string* s, uint32_t v) {
  uint8_t b[4];
  Store32(b, v);
  s->append((const char*)b, 4);
}

std::string Digest(const std::string& bytes) {
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, (const guchar*)bytes.data(), (gssize)bytes.size());
  guint8 digest[kDigestLength];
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

bool WriteJournal(const std::string& path, const Journal& journal, int* error) {
  *error = 0;
  std::string bytes(kJournalMagic, sizeof kJournalMagic);
  Append32(&bytes, kJournalVersion);
  Append32(&bytes, journal.transaction);
  Append32(&bytes, journal.blockCount);
  Append32(&bytes, (uint32_t)journal.images.size());
  for (const JournalImage& image : journal.images) {
    Append32(&bytes, image.block);
    bytes += image.bytes;
  }
  bytes += Digest(bytes);
  if (bytes.size() > 0x7FFFFFFFu) {
    *error = EFBIG;
    return false;
  }
  Stream stream(NewDataFile());
  if (!stream || !CreateStream(stream.get(), path)) {
    *error = stream ? StreamErrno(stream.get()) : ENOMEM;
    return false;
  }
  if (!WriteAt(stream.get(), 0, bytes.data(), (int32_t)bytes.size()) || !SyncFile(stream.get())) {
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
  if (!SyncFolderOf(path)) {
    *error = StreamErrno(nullptr);
    return false;
  }
  return true;
}

JournalState ReadJournal(const std::string& path, uint32_t blockCount, Journal* journal) {
  if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) return JournalState::kAbsent;
  Stream stream(NewDataFile());
  if (!stream || !OpenStream(stream.get(), path, kDataFileReadPermission))
    return JournalState::kUnreadable;
  int64_t length = stream->GetLength();
  if (length < 0) return JournalState::kUnreadable;
  uint64_t longest = kJournalHead + (uint64_t)blockCount * (4 + QN_DB_BLOCK_SIZE) + kDigestLength;
  if ((uint32_t)length < kJournalHead + kDigestLength || (uint64_t)length > longest)
    return JournalState::kIncomplete;
  std::string bytes((size_t)length, '\0');
  if (!ReadAt(stream.get(), 0, &bytes[0], length)) return JournalState::kUnreadable;
  const uint8_t* b = (const uint8_t*)bytes.data();
  uint32_t count = Load32(b + 20);
  uint64_t expected = (uint64_t)kJournalHead + (uint64_t)count * (4 + QN_DB_BLOCK_SIZE) + kDigestLength;
  if (memcmp(b, kJournalMagic, sizeof kJournalMagic) || Load32(b + 8) != kJournalVersion ||
      expected != (uint64_t)length)
    return JournalState::kIncomplete;
  size_t body = bytes.size() - kDigestLength;
  if (Digest(bytes.substr(0, body)) != bytes.substr(body)) return JournalState::kIncomplete;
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
