// The records of the BLOB table. A BLOB of up to 4000 bytes is one data
// record; a longer one is cut into data records of 4000 bytes named by a
// list record of (piece id, piece length) pairs, and a list that outgrows
// 500 pairs goes on in a new list whose first pair names the full one. The
// BLOB's id is the id of its data record or of its last list.
//
// The records come from the file: the parse checks every length, and the
// chain walk visits each record at most once, without recursion, so a
// damaged chain (a loop, a list naming itself) ends in an error.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>

namespace qndb {

struct BlobRecord {
  uint32_t id = 0;
  uint32_t kind = 0;              // QN_DB_BLOB_DATA or QN_DB_BLOB_LIST
  const uint8_t* bytes = nullptr;  // the data, or the pairs
  uint32_t length = 0;             // record length - 20
};

// False when the record is too short for a BLOB record, does not hold
// column 1 of type 14, is of another kind, or is a list of partial pairs.
bool ParseBlobRecord(const uint8_t* record, uint32_t length, BlobRecord* blob);
inline uint32_t BlobPairCount(const BlobRecord& list) { return list.length / 8; }
void BlobPair(const BlobRecord& list, uint32_t i, uint32_t* id, uint32_t* length);

// The whole record of a BLOB id, copied into *record; false when there is
// none.
typedef std::function<bool(uint32_t id, std::string* record)> BlobFetch;

enum class BlobRead { kRead, kMissing, kDamaged };

// The bytes of the BLOB, its pieces in order.
BlobRead ReadBlobChain(const BlobFetch& fetch, uint32_t id, std::string* bytes);

}  // namespace qndb
