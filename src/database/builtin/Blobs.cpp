#include "database/builtin/Blobs.h"

#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "database/builtin/Rows.h"
#include "database/store/BlobRecord.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Tree.h"
#include "support/strings/String.h"

namespace {

const char kBlobTable[] = "sys$blob";

bool WriteRecord(qndbFile* file, uint32_t kind, const uint8_t* body, uint32_t n, uint32_t* id) {
  std::string r(QN_DB_BLOB_RECORD_LENGTH, '\0');
  uint8_t* p = (uint8_t*)&r[0];
  p[offsetof(DatabaseBlobRecord, column)] = QN_DB_BLOB_COLUMN;
  p[offsetof(DatabaseBlobRecord, type)] = QN_DB_TYPE_BINARY;
  qndb::Store32(p + 12, kind == QN_DB_BLOB_DATA ? n + 4 : n);
  qndb::Store32(p + 16, kind);
  r.append((const char*)body, n);
  qndb::Store16((uint8_t*)&r[0], (uint16_t)r.size());
  return AddRow(nullptr, file, string(kBlobTable), (uint8_t*)&r[0], (uint32_t)r.size(), nullptr,
                0, false, id);
}

// Finds the BLOB record of the id in a tree of "sys$blob" and leaves the
// tree on it (not pinned).
bool SeekBlob(qndbTree* tree, uint32_t id) {
  uint8_t key[4] = {(uint8_t)id, (uint8_t)(id >> 8), (uint8_t)(id >> 16), (uint8_t)(id >> 24)};
  if (!tree->Seek(std::string((const char*)key, 4), nullptr)) return false;
  while (tree->StepMatching()) {
    const uint8_t* r = tree->CurrentRecord();
    bool found = r && qndb::RecordId(r) == id;
    tree->ReleaseCurrent();
    if (found) return true;
  }
  return false;
}

bool FetchRecord(qndbFile* file, uint32_t id, std::string* out) {
  qndbTree* tree = FindTableTree(file, string(kBlobTable), nullptr, nullptr, 0);
  if (!tree) return false;
  bool found = SeekBlob(tree, id);
  if (found) {
    uint32_t n;
    const uint8_t* r = tree->CurrentRecord(&n);
    found = r != nullptr;
    if (r) out->assign((const char*)r, n);
    tree->ReleaseCurrent();
  }
  delete tree;
  return found;
}

}  // namespace

bool QndbWriteBlob(qndbFile* file, uint32_t* id, const void* bytes, uint32_t length) {
  const uint8_t* b = (const uint8_t*)bytes;
  if (length <= QN_DB_BLOB_PIECE) return WriteRecord(file, QN_DB_BLOB_DATA, b, length, id);
  std::string pairs;
  uint32_t count = 0;
  uint8_t pair[8];
  for (uint32_t at = 0; at < length; at += QN_DB_BLOB_PIECE) {
    if (count == QN_DB_BLOB_LIST_PAIRS) {
      uint32_t listId;
      if (!WriteRecord(file, QN_DB_BLOB_LIST, (const uint8_t*)pairs.data(),
                       (uint32_t)pairs.size(), &listId))
        return false;
      // The chaining pair's length is the number of pairs in the full list.
      qndb::Store32(pair, listId);
      qndb::Store32(pair + 4, count);
      pairs.assign((const char*)pair, 8);
      count = 1;
    }
    uint32_t n = length - at < QN_DB_BLOB_PIECE ? length - at : QN_DB_BLOB_PIECE;
    uint32_t pieceId;
    if (!WriteRecord(file, QN_DB_BLOB_DATA, b + at, n, &pieceId)) return false;
    qndb::Store32(pair, pieceId);
    qndb::Store32(pair + 4, n);
    pairs.append((const char*)pair, 8);
    count++;
  }
  return WriteRecord(file, QN_DB_BLOB_LIST, (const uint8_t*)pairs.data(), (uint32_t)pairs.size(),
                     id);
}

QN::Handle QndbReadBlob(qndbFile* file, uint32_t id) {
  std::string bytes;
  qndb::BlobFetch fetch = [file](uint32_t piece, std::string* record) {
    return FetchRecord(file, piece, record);
  };
  qndb::BlobRead read = qndb::ReadBlobChain(fetch, id, &bytes);
  if (read != qndb::BlobRead::kRead) {
    // The file's error says why, when a read failed; else the BLOB (or a
    // piece of it) is not there, or not well formed.
    if (StoreError(file).code == 0)
      qndb::Damaged(file, read == qndb::BlobRead::kMissing ? "a BLOB value is missing"
                                                            : "a BLOB value is not well formed");
    return nullptr;
  }
  QN::Handle h = QN::NewHandle((int32_t)bytes.size());
  if (h && !bytes.empty()) memcpy(*h, bytes.data(), bytes.size());
  return h;
}

bool QndbDeleteBlob(qndbFile* file, uint32_t id) {
  // A work list rather than recursion, each id at most once: a damaged
  // list that names itself or an earlier list cannot loop.
  std::vector<uint32_t> work{id};
  std::set<uint32_t> seen;
  bool first = true, foundFirst = false;
  while (!work.empty()) {
    uint32_t next = work.back();
    work.pop_back();
    if (!seen.insert(next).second) continue;
    qndbTree* tree = FindTableTree(file, string(kBlobTable), nullptr, nullptr, 0);
    if (!tree) return false;
    bool found = SeekBlob(tree, next);
    // A piece that is not there (a damaged list) leaves nothing to delete;
    // one that could not be read or deleted stays in the file, and the
    // deletion fails with the file's error rather than pass for done.
    bool failed = !found && tree->Failed();
    if (found) {
      uint32_t n;
      const uint8_t* r = tree->CurrentRecord(&n);
      qndb::BlobRecord blob;
      if (!r) failed = true;
      else if (qndb::ParseBlobRecord(r, n, &blob) && blob.kind == QN_DB_BLOB_LIST) {
        for (uint32_t i = qndb::BlobPairCount(blob); i-- > 0;) {
          uint32_t piece, length;
          qndb::BlobPair(blob, i, &piece, &length);
          work.push_back(piece);
        }
      }
      tree->ReleaseCurrent();
      failed = failed || !tree->DeleteCurrent();
    }
    delete tree;
    if (failed) return false;
    if (first) foundFirst = found;
    first = false;
  }
  return foundFirst;
}
