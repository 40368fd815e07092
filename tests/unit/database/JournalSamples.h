// Journals for tests of the recovery: bound to a file as this build binds
// them (from the bytes of the file's header), and in the layouts earlier
// builds wrote (a file such a build left after a crash must still be
// repaired). Shared by the unit tests, the database mutation test and the
// journal crash test's worker.
#pragma once
#include <glib.h>
#include <string.h>

#include <string>
#include <vector>

#include "database/store/BlockLayout.h"
#include "database/store/Crc32c.h"
#include "database/store/Journal.h"

namespace dbtest {

// The binding the header of the file's bytes gives a journal of its open
// transaction: its identity, the transaction's number and tag; blockCount
// as given.
inline qndb::JournalBinding BindingOf(const std::string& fileBytes, uint32_t blockCount) {
  const uint8_t* h = (const uint8_t*)fileBytes.data();
  qndb::JournalBinding b;
  b.transaction = qndb::Load32(h + offsetof(DatabaseFileHeader, transaction));
  b.blockCount = blockCount;
  memcpy(b.identity, h + offsetof(DatabaseFileHeader, identity), QN_DB_IDENTITY_LENGTH);
  b.tag = qndb::Load32(h + offsetof(DatabaseFileHeader, transactionTag));
  return b;
}

// The binding a journal of this build's layout names (its head's bytes).
inline qndb::JournalBinding BindingOfJournal(const std::string& journal) {
  qndb::JournalBinding b;
  if (journal.size() < qndb::kJournalHeadLength) return b;
  const uint8_t* h = (const uint8_t*)journal.data();
  b.transaction = qndb::Load32(h + qndb::kJournalTransactionAt);
  b.blockCount = qndb::Load32(h + qndb::kJournalBlockCountAt);
  memcpy(b.identity, h + qndb::kJournalIdentityAt, QN_DB_IDENTITY_LENGTH);
  b.tag = qndb::Load32(h + qndb::kJournalTagAt);
  return b;
}

// The check the header of the file takes of a journal of this build's
// layout (at +52, with flag 2): the CRC that ends the journal's last batch
// (of the batches it had on the disk as the flag was set).
inline uint32_t JournalCheck(const std::string& journalBytes) {
  return journalBytes.size() < 4
             ? 0
             : qndb::Load32((const uint8_t*)journalBytes.data() + journalBytes.size() - 4);
}

inline qndb::Journal JournalOf(const qndb::JournalBinding& binding) {
  qndb::Journal journal;
  static_cast<qndb::JournalBinding&>(journal) = binding;
  return journal;
}

namespace journalbytes {

inline void Add32(std::string* bytes, uint32_t v) {
  uint8_t b[4];
  qndb::Store32(b, v);
  bytes->append((const char*)b, 4);
}

inline std::string Images(const qndb::Journal& journal) {
  std::string bytes;
  for (const qndb::JournalImage& image : journal.images) {
    Add32(&bytes, image.block);
    bytes += image.bytes;
  }
  return bytes;
}

}  // namespace journalbytes

// The journal in the layout of an earlier build: version 1 (closed by the
// SHA-256 of everything before it), 2 (by its CRC-32C), or 3 (in batches:
// the images in one, then as many empty batches as asked, as that build
// added one at every write-out that found nothing new to journal).
inline std::string OldJournal(int version, const qndb::Journal& journal, int emptyBatches = 0) {
  using namespace journalbytes;
  std::string bytes = "qndbjrnl";
  Add32(&bytes, (uint32_t)version);
  Add32(&bytes, journal.transaction);
  Add32(&bytes, journal.blockCount);
  if (version == 3) {
    uint32_t crc = qndb::Crc32c(0, bytes.data(), bytes.size());
    Add32(&bytes, crc);
    std::string batch;
    Add32(&batch, (uint32_t)journal.images.size());
    batch += Images(journal);
    crc = qndb::Crc32c(crc, batch.data(), batch.size());
    Add32(&batch, crc);
    bytes += batch;
    for (int i = 0; i < emptyBatches; i++) {
      std::string empty;
      Add32(&empty, 0);
      crc = qndb::Crc32c(crc, empty.data(), empty.size());
      Add32(&empty, crc);
      bytes += empty;
    }
    return bytes;
  }
  Add32(&bytes, (uint32_t)journal.images.size());
  bytes += Images(journal);
  if (version == 2) {
    Add32(&bytes, qndb::Crc32c(0, bytes.data(), bytes.size()));
    return bytes;
  }
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, (const guchar*)bytes.data(), (gssize)bytes.size());
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  return bytes + std::string((const char*)digest, length);
}

// A journal of this build's layout with its checks made again after its
// binding was changed (a journal that another file, or another state of
// the file, left under this one's name: every check in it holds).
inline std::string Rebound(const std::string& journalBytes, const qndb::JournalBinding& binding) {
  using namespace journalbytes;
  const size_t kHead = qndb::kJournalHeadLength;
  if (journalBytes.size() < kHead + 4) return journalBytes;
  std::string bytes = journalBytes.substr(0, 12);
  Add32(&bytes, binding.transaction);
  Add32(&bytes, binding.blockCount);
  bytes.append((const char*)binding.identity, QN_DB_IDENTITY_LENGTH);
  Add32(&bytes, binding.tag);
  uint32_t crc = qndb::Crc32c(0, bytes.data(), bytes.size());
  Add32(&bytes, crc);
  // Each batch: its count and images as they were, its check made anew.
  size_t at = kHead;
  while (journalBytes.size() - at >= 8) {
    uint32_t count = qndb::Load32((const uint8_t*)journalBytes.data() + at);
    size_t end = at + 4 + (size_t)count * qndb::kJournalImageLength;
    if (end + 4 > journalBytes.size()) break;
    std::string batch = journalBytes.substr(at, end - at);
    crc = qndb::Crc32c(crc, batch.data(), batch.size());
    bytes += batch;
    Add32(&bytes, crc);
    at = end + 4;
  }
  return bytes;
}

// Where each batch of a journal of this build's layout ends (its check
// included), as its counts lay it out; a batch that runs past the end is
// left out. The journal cut at one of them is whole up to that batch.
inline std::vector<size_t> JournalBatchEnds(const std::string& journalBytes) {
  std::vector<size_t> ends;
  size_t at = qndb::kJournalHeadLength;
  while (journalBytes.size() >= at + 8) {
    uint32_t count = qndb::Load32((const uint8_t*)journalBytes.data() + at);
    size_t end = at + 4 + (size_t)count * qndb::kJournalImageLength + 4;
    if (end > journalBytes.size()) break;
    ends.push_back(end);
    at = end;
  }
  return ends;
}

}  // namespace dbtest
