/*
 * Checks BLOB records and joins a BLOB's pieces. ReadBlobChain keeps the lists it is still reading
 * on a stack: data is appended, a list is pushed, and the innermost list names the next record
 * until none is left.
 */
#include "database/store/BlobRecord.h"

#include <set>
#include <vector>

#include "database/store/BlockLayout.h"

namespace qndb {

bool ParseBlobRecord(const uint8_t* record, uint32_t length, BlobRecord* blob) {
  if (!record || length < QN_DB_BLOB_RECORD_LENGTH || RecordLength(record) != length) return false;
  if (record[offsetof(DatabaseBlobRecord, column)] != QN_DB_BLOB_COLUMN ||
      record[offsetof(DatabaseBlobRecord, type)] != QN_DB_TYPE_BINARY)
    return false;
  blob->id = RecordId(record);
  blob->kind = Load32(record + offsetof(DatabaseBlobRecord, kind));
  blob->bytes = record + QN_DB_BLOB_RECORD_LENGTH;
  blob->length = length - QN_DB_BLOB_RECORD_LENGTH;
  if (blob->kind == QN_DB_BLOB_DATA) return true;
  // A pair takes 8 bytes, so 20 bytes of pairs are refused; blob is already filled in by then.
  return blob->kind == QN_DB_BLOB_LIST && blob->length % 8 == 0;
}

// i must be below BlobPairCount; it is not checked here.
void BlobPair(const BlobRecord& list, uint32_t i, uint32_t* id, uint32_t* length) {
  *id = Load32(list.bytes + 8 * i);
  *length = Load32(list.bytes + 8 * i + 4);
}

namespace {

struct ListFrame {
  std::string record;
  BlobRecord list;
  uint32_t next = 0;
};

}  // namespace

// Unless the result is kRead, bytes may hold only the first pieces.
BlobRead ReadBlobChain(const BlobFetch& fetch, uint32_t id, std::string* bytes) {
  bytes->clear();
  std::set<uint32_t> visited;
  std::vector<ListFrame> lists;
  uint32_t pending = id;
  for (;;) {
    if (!visited.insert(pending).second) return BlobRead::kDamaged;
    std::string record;
    if (!fetch(pending, &record)) return BlobRead::kMissing;
    BlobRecord blob;
    // A record that carries another id than the one asked for counts as damage too.
    if (!ParseBlobRecord((const uint8_t*)record.data(), (uint32_t)record.size(), &blob) ||
        blob.id != pending)
      return BlobRead::kDamaged;
    if (blob.kind == QN_DB_BLOB_DATA) {
      bytes->append((const char*)blob.bytes, blob.length);
    } else {
      lists.emplace_back();
      lists.back().record.swap(record);
      // The parse pointed into the local copy: point into the kept one.
      ParseBlobRecord((const uint8_t*)lists.back().record.data(),
                      (uint32_t)lists.back().record.size(), &lists.back().list);
    }
    // The next piece: the first unread pair of the innermost list.
    for (;;) {
      if (lists.empty()) return BlobRead::kRead;
      ListFrame& top = lists.back();
      if (top.next < BlobPairCount(top.list)) {
        uint32_t pieceLength;
        // next moves on before the piece is read, so a nested list returns to the pair after it. A
        // continued list names the full one first, which is read to its end before the newer
        // pairs: the bytes stay in order.
        BlobPair(top.list, top.next++, &pending, &pieceLength);
        break;
      }
      lists.pop_back();
    }
  }
}

}  // namespace qndb
